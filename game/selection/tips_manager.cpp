#include "game/selection/tips_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/selection/chain_search.h"
#include "game/selection/highlight_manager.h"
#include "game/selection/selection_manager.h"
#include "game/selection/touch_blocker.h"

namespace game {

namespace {

bool LevelPlaying() { return LevelManager::THIS && LevelManager::THIS->gameStatus() == GameState::Playing; }

bool ControllerBlocked() {
    const TouchBlocker* blocker = LevelManager::THIS ? LevelManager::THIS->touchBlocker.get() : nullptr;
    return blocker && blocker->blocked();
}

// The pool hand-out an object is in; 0 for one the pool does not own.
uint32_t LifeOf(const engine::GameObject& object) {
    const auto* stamp = object.GetComponent<IPoolableComponent>();
    return stamp ? stamp->generation() : 0;
}

}  // namespace

void TipsManager::Start() {
    if (camera2DFollow) return;
    if (engine::Camera* camera = engine::Camera::main()) camera2DFollow = camera->GetComponent<Camera2DFollow>();
}

void TipsManager::Update() {
    if (played_ || !LevelPlaying()) return;
    CheckItems();
}

void TipsManager::OnEnable() {
    LevelManager::OnNextMove.Add(this, &TipsManager::CheckItems);
    SelectionManager::OnSelectionStarted.Add(this, &TipsManager::StopTips);
    SelectionManager::OnSelectionEnded.Add(this, &TipsManager::SelectionEnded);
}

void TipsManager::OnDisable() {
    LevelManager::OnNextMove.Remove(this, &TipsManager::CheckItems);
    SelectionManager::OnSelectionStarted.Remove(this, &TipsManager::StopTips);
    SelectionManager::OnSelectionEnded.Remove(this, &TipsManager::SelectionEnded);
    StopTips();
}

void TipsManager::CheckItems() {
    played_ = true;
    StopTips();
    hints_ = StartCoroutine(Hints());
}

void TipsManager::StopTips() {
    if (hints_) StopCoroutine(hints_);
    hints_ = {};
}

// A selection that ends without handing a chain over (too short, let go, cancelled) brings no
// move and so no OnNextMove: the search its start called off begins again here, or a field
// whose only near-chain was just tried would never be pulsed nor regenerated. A released chain
// leaves its resolution under way, whose OnNextMove starts the search.
void TipsManager::SelectionEnded() {
    if (LevelManager::THIS && !LevelManager::THIS->chainInputBlocked) CheckItems();
}

engine::Routine TipsManager::Hints() {
    co_await engine::WaitForSeconds{kFirstWaitSeconds};
    while (true) {
        if (!LevelPlaying()) {
            HighlightManager::DisableOutline();
            co_await engine::WaitForSeconds{kCycleWaitSeconds};
            continue;
        }
        co_await engine::WaitForEndOfFrame{};
        co_await engine::WaitForSeconds{kCycleWaitSeconds};
        if (!FieldSettled()) continue;

        std::vector<IColorableComponent*> visible;
        if (camera2DFollow) visible = camera2DFollow->GetVisibleItems();
        const std::vector<Member> hint = FindHint(visible);
        // The regeneration only recolours items: with nothing in view (or no follower to say
        // what is) it could never make a chain there, and would only halt play for nothing.
        if (hint.empty() && !visible.empty() && LevelManager::THIS && !ControllerBlocked())
            LevelManager::THIS->NoMatches();

        co_await engine::WaitForSeconds{kPulseWaitSeconds};
        // A level won, lost or stopped meanwhile shows no hint over its ending.
        if (!LevelPlaying()) {
            HighlightManager::DisableOutline();
            continue;
        }
        Pulse(hint);
    }
}

bool TipsManager::FieldSettled() {
    for (IColorableComponent* item : engine::FindObjectsOfType<IColorableComponent>()) {
        const auto* body = item->GetComponent<engine::Rigidbody2D>();
        if (!body || !body->simulated || !body->inWorld()) continue;
        if (body->velocity().sqrMagnitude() > kSettledSpeed * kSettledSpeed) return false;
    }
    return true;
}

// A chain the finger can drag, not merely a group of three: a group that holds three only
// through items out of view, items in flight or items no chain can take (items that are
// not selectable) would point at a move nobody can make, and would keep such a field from
// being regenerated for ever. The search takes the visible items in the follower's order, a
// cluster of touching ones at a time, so the hint lies in the first cluster that holds a chain.
std::vector<TipsManager::Member> TipsManager::FindHint(std::vector<IColorableComponent*> visible) {
    ChainSearch search(std::move(visible));
    ChainSearch::Items first;
    search.ForEachPath(ChainSearch::kDefaultBudget, [&first](ChainSearch::Path path) {
        if (first.empty()) first.assign(path.begin(), path.end());
    });
    std::vector<Member> hint;
    for (IColorableComponent* item : first) hint.push_back({item, LifeOf(*item->gameObject())});
    return hint;
}

void TipsManager::Pulse(const std::vector<Member>& hint) {
    bool pulsed = false;
    for (const Member& member : hint) {
        IColorableComponent* item = member.item.get();
        if (!item || !item->gameObject()->activeInHierarchy() || LifeOf(*item->gameObject()) != member.life) continue;
        auto* look = item->GetComponent<IHighlightableComponent>();
        if (!look) continue;
        look->SetTip();
        pulsed = pulsed || look->tip;
    }
    if (pulsed && LevelManager::THIS) ++LevelManager::THIS->counters.hints;
}

}  // namespace game
