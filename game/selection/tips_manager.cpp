#include "game/selection/tips_manager.h"

#include "engine/core/reserve_room.h"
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
}

void TipsManager::OnDisable() {
    LevelManager::OnNextMove.Remove(this, &TipsManager::CheckItems);
    SelectionManager::OnSelectionStarted.Remove(this, &TipsManager::StopTips);
    StopTips();
}

void TipsManager::CheckItems() {
    StopTips();
    // The snapshot's room is made as the move ends, not while the player looks at the field;
    // a refill in between does not double the field.
    engine::FindObjectsOfType(found_);
    engine::ReserveRoom(found_, 2 * found_.size());
    engine::ReserveRoom(snapshot_, found_.capacity());
    hints_ = StartCoroutine(Hints());
}

void TipsManager::StopTips() {
    if (hints_) StopCoroutine(hints_);
    hints_ = {};
}

engine::Routine TipsManager::Hints() {
    co_await engine::WaitForSeconds{kFirstWaitSeconds};
    snapshot_.clear();
    engine::FindObjectsOfType(found_);
    for (IColorableComponent* item : found_) snapshot_.emplace_back(item);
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
        for (const engine::Ref<IHighlightableComponent>& look : hint)
            if (IHighlightableComponent* member = look.get()) member->SetTip();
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
// with items no chain can take (a multicolour item is not selectable) is no chain: counting
// it would leave a field without a move waiting for ever instead of regenerating it.
std::vector<IColorableComponent*> TipsManager::FindHint() {
    if (!camera2DFollow) return {};
    std::vector<ChainSearch::Items> paths = ChainSearch(camera2DFollow->GetVisibleItems()).Paths();
    if (paths.empty()) return {};
    return std::move(paths.front());
}

}  // namespace game
