#include "game/selection/tips_manager.h"

#include "engine/core/runtime.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/selection/chain_search.h"
#include "game/selection/highlight_manager.h"
#include "game/selection/selection_manager.h"
#include "game/selection/touch_blocker.h"

namespace game {

namespace {

bool LevelPlaying() { return LevelManager::THIS && LevelManager::THIS->gameStatus() == GameState::Playing; }

}  // namespace

void TipsManager::Start() {
    if (camera2DFollow) return;
    if (engine::Camera* camera = engine::Camera::main()) camera2DFollow = camera->GetComponent<Camera2DFollow>();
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
    snapshot_.clear();
    for (IColorableComponent* item : engine::FindObjectsOfType<IColorableComponent>()) snapshot_.emplace_back(item);
    while (true) {
        if (!LevelPlaying()) {
            HighlightManager::DisableOutline();
            co_await engine::WaitForSeconds{kCycleWaitSeconds};
            continue;
        }
        co_await engine::WaitForEndOfFrame{};
        co_await engine::WaitForSeconds{kCycleWaitSeconds};
        if (!FieldSettled()) continue;

        const std::vector<IColorableComponent*> found = FindHint();
        std::vector<engine::Ref<IHighlightableComponent>> hint;
        for (IColorableComponent* item : found)
            if (auto* look = item->GetComponent<IHighlightableComponent>()) hint.emplace_back(look);
        if (found.empty() && LevelManager::THIS) {
            const TouchBlocker* blocker = LevelManager::THIS->touchBlocker.get();
            if (!blocker || !blocker->blocked()) LevelManager::THIS->NoMatches();
        }

        co_await engine::WaitForSeconds{kPulseWaitSeconds};
        if (!LevelPlaying()) HighlightManager::DisableOutline();
        bool pulsed = false;
        for (const engine::Ref<IHighlightableComponent>& look : hint) {
            IHighlightableComponent* member = look.get();
            if (!member) continue;
            member->SetTip();
            pulsed = true;
        }
        if (pulsed && LevelManager::THIS) ++LevelManager::THIS->counters.hints;
    }
}

// Every item that was there when the search began has slowed down, or has gone.
bool TipsManager::FieldSettled() const {
    for (const engine::Ref<IColorableComponent>& entry : snapshot_) {
        const IColorableComponent* item = entry.get();
        if (!item) continue;
        const auto* body = item->GetComponent<engine::Rigidbody2D>();
        if (body && body->velocity().sqrMagnitude() > kSettledSpeed * kSettledSpeed) return false;
    }
    return true;
}

// The first chain a finger could drag among the visible items. A group that holds three only
// with items no chain can take (items that are not selectable) is no chain: counting it would
// leave a field without a move waiting for ever instead of regenerating it.
std::vector<IColorableComponent*> TipsManager::FindHint() {
    if (!camera2DFollow) return {};
    std::vector<ChainSearch::Items> paths = ChainSearch(camera2DFollow->GetVisibleItems()).Paths();
    if (paths.empty()) return {};
    return std::move(paths.front());
}

}  // namespace game
