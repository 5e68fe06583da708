/*
 * Turns one finger's touch into a chain of items and hands the finished chain to the level. Each
 * Update reads the tracked finger and then drags: a press picks the colour and the candidate
 * group, a line probe from the press to the finger adds items or moves the last dragged one, and
 * the release either passes the chain on or drops it. The finger and the selection are tracked
 * apart, so a selection can be dropped while its finger is still down. However a selection ends,
 * it goes through ClearSelection, which empties the shared lists and gives back the counter and
 * the line segments.
 */
#include "game/selection/selection_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_explodable.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item_sound.h"
#include "game/items/item_type.h"
#include "game/items/object_pooler.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "game/selection/highlight_manager.h"
#include "game/selection/touch_blocker.h"
#include "game/specials/touch_counter.h"

namespace game {
namespace {

// Layer masks, one bit per layer. A press also tests the gift box layer, while the drag's probe
// sees the item layer alone.
constexpr int kPressLayers = (1 << GameLayers::kItem) | (1 << GameLayers::kGiftBox);
constexpr int kProbeLayers = 1 << GameLayers::kItem;

template <typename T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    // Compares by address, so an entry whose item is gone yields null and does not match a live
    // item.
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& entry) { return entry.get() == item; });
}

engine::Vector2 PositionOf(const engine::Component& c) { return c.transform()->position(); }

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

void SelectionManager::Start() {
    // References already set are kept. The camera has to be settled first, because the follower is
    // looked up on it.
    if (!_camera) _camera = engine::Camera::main();
    if (_camera && !camera2dFollow) camera2dFollow = _camera->GetComponent<Camera2DFollow>();
    if (!touchBlocker) touchBlocker = gameObject()->AddComponent<TouchBlocker>();
}

void SelectionManager::OnDisable() {
    // The finger is forgotten along with the selection. After enabling again, a finger still held
    // down starts nothing, since a new selection needs a touch in its Began phase.
    trackedFinger_ = -1;
    touchBegin = false;
    if (selecting_) DropSelection();
}

void SelectionManager::Update() {
    LevelManager* level = LevelManager::THIS.get();
    if (!level) return;
    if (level->gameStatus() != GameState::Playing) {
        if (selecting_) DropSelection();
        return;
    }
    if (InputAllowed(*level)) ReadInput(*level);
    // Stands outside the input test: a selection in progress is still dragged while input is
    // blocked, using the last position read.
    if (touchBegin && selecting_) Drag(*level);
}

// --- input ----------------------------------------------------------------------------------

bool SelectionManager::InputAllowed(const LevelManager& level) const {
    if (touchBlocker && touchBlocker->blocked()) return false;
    // A released chain is still being resolved: a second release now would take its place.
    return !level.chainInputBlocked;
}

// Only touches are read: the engine's input turns a held left mouse button into a touch of
// its own, so reading the mouse as well would take every press twice.
void SelectionManager::ReadInput(LevelManager& level) {
    if (trackedFinger_ < 0) {
        // The first touch in its Began phase is the one considered, even if BeginTouch then turns
        // it down. A press made while input was blocked has passed that phase by the time input is
        // read again, so it starts nothing.
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.phase != engine::TouchPhase::Began) continue;
            BeginTouch(touch, level);
            return;
        }
        return;
    }
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.fingerId != trackedFinger_) continue;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                break;
            case engine::TouchPhase::Moved:
                // A stationary finger leaves this value alone, so the probe keeps reaching in the
                // direction of the last movement.
                directionTouch = touch.deltaPosition;
                currentPos = touch.position;
                break;
            case engine::TouchPhase::Stationary:
                currentPos = touch.position;
                break;
            case engine::TouchPhase::Ended:
                directionTouch = {};
                // The finger is released before the chain is resolved, and with touchBegin false
                // Update does not drag again in this frame.
                trackedFinger_ = -1;
                touchBegin = false;
                EndSelection(level);
                break;
            case engine::TouchPhase::Canceled:
                // The window lost the touch (focus went elsewhere): the player did not let go,
                // so nothing is released and no move is spent.
                directionTouch = {};
                trackedFinger_ = -1;
                touchBegin = false;
                if (selecting_) DropSelection();
                break;
        }
        return;
    }
    // The touch ended while input was not read: its release was never seen.
    directionTouch = {};
    trackedFinger_ = -1;
    touchBegin = false;
    if (selecting_) DropSelection();
}

void SelectionManager::BeginTouch(const engine::Touch& touch, LevelManager& level) {
    if (OverInterface(touch.fingerId)) return;
    // Tracked even when StartSelection finds nothing to select, so other fingers are ignored until
    // this one lifts.
    trackedFinger_ = touch.fingerId;
    touchBegin = true;
    startPosTouch = currentPos = touch.position;
    directionTouch = {};
    StartSelection(touch.position, level);
}

bool SelectionManager::OverInterface(int fingerId) {
    engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject(fingerId);
}

// --- start ----------------------------------------------------------------------------------

void SelectionManager::StartSelection(engine::Vector2 screen, LevelManager& level) {
    // Input comes back while the last move's chain still falls, before the level is decided:
    // a chain then would be a move the level does not have.
    if (level.Limit < 1) return;
    const std::optional<engine::Vector2> w = ToWorld(screen);
    if (!w) return;
    highlightedList.clear();
    preSelectedList.clear();
    engine::Collider2D* pressed = engine::Physics2D::OverlapPoint(*w, kPressLayers);
    if (!pressed) return;
    auto* look = pressed->GetComponent<IHighlightableComponent>();
    if (!look || !look->selectable) return;
    // Secret items can be part of a chain but never begin one.
    if (auto* physics = pressed->GetComponent<ItemPhysicsManger>(); physics && physics->IsSecret()) return;
    auto* colour = pressed->GetComponent<IColorableComponent>();
    if (!colour) return;

    // Reached after all the checks have passed; each earlier return leaves the finger tracked with
    // nothing to drag. The pressed item is not in the chain yet: the first Drag adds it when the
    // probe hits it.
    selecting_ = true;
    // The chain has no last dragged item yet; one left from the move before belongs to a
    // chain that is gone and would cancel this one at its first step.
    level.lastDraggedItem.Reset();
    // Listeners run before the colour, the counter and the candidates of the new selection are
    // set.
    OnSelectionStarted.Invoke();
    selectedColor = colour->color;
    ShowTouchCounter(*w);
    FillCandidates(*colour);
}

void SelectionManager::ShowTouchCounter(engine::Vector2 at) {
    // Reset first, so that without a pool or a free counter object the null checks on
    // touch_counter skip the counter and the selection works without it.
    touch_counter.Reset();
    touchCounterObject_ = ObjectPooler::Instance
                              ? ObjectPooler::Instance->GetPooledObject(kTouchCounterTag, true, true)
                              : PooledObject{};
    if (!touchCounterObject_) return;
    touchCounterObject_->transform()->SetPosition(at + engine::Vector2{0.0f, kCounterHeight});
    touch_counter = touchCounterObject_->GetComponent<TouchCounter>();
    if (touch_counter) touch_counter->UpdateCount(0);
}

// Adds to the candidates already there instead of replacing them. A chain begun on a multicolour
// item calls this a second time for its first coloured item, and the duplicate check keeps items
// found both times listed once.
void SelectionManager::FillCandidates(IColorableComponent& from) {
    for (IColorableComponent* member : HighlightManager::GetNearMatches(from)) {
        IHighlightableComponent* look = member->highlightable();
        if (!look) continue;
        look->preSelected = true;
        if (!Contains(preSelectedList, look)) preSelectedList.emplace_back(look);
    }
    if (!preSelectedList.empty()) HighlightManager::WhiteOtherObjects(preSelectedList, engine::Color::white());
}

// --- dragging -------------------------------------------------------------------------------

void SelectionManager::Drag(LevelManager& level) {
    const std::optional<engine::Vector2> w = ToWorld(currentPos);
    // Nothing is probed again until the world point changes. It is worked out from the screen
    // position each time, so a moving camera can change it under a still finger.
    if (!w || *w == inputPos) return;
    inputPos = *w;
    // The distance is measured from the item last under the finger, not from the end of the chain.
    // Until MoveOverChain has set one, a drag cannot be cancelled this way.
    if (IColorableComponent* last = level.lastDraggedItem.get();
        last && engine::Vector2::Distance(*w, PositionOf(*last)) > kCancelDistance) {
        DropSelection();
        return;
    }
    // Normalising keeps just the direction of the screen movement, so a fast swipe probes no
    // further ahead than a slow one.
    directPos = *w + directionTouch.normalized() * kProbeReach;
    const std::optional<engine::Vector2> start = ToWorld(startPosTouch);
    if (!start) return;
    // The line runs from the press to beyond the finger, not just along the latest movement, so
    // items passed earlier are hit again; MoveOverChain sorts those out.
    for (const engine::RaycastHit2D& hit : engine::Physics2D::LinecastAll(*start, directPos, kProbeLayers)) {
        auto* item = hit.collider->GetComponent<IHighlightableComponent>();
        if (!item || !item->selectable) continue;
        // Once the chain has a colour, only candidates pass. While selectedColor is negative, any
        // selectable item does.
        if (!item->preSelected && selectedColor >= 0) continue;
        // Each hit takes one branch: an item added here becomes the last dragged one on a later
        // hit at the earliest.
        if (!item->highlighted)
            AddToChain(*item);
        else
            MoveOverChain(*item, level);
    }
}

void SelectionManager::AddToChain(IHighlightableComponent& item) {
    auto* colour = item.GetComponent<IColorableComponent>();
    const int itemColor = colour ? colour->color : kNoColor;
    // The size is read before the item joins, so the first item plays sound 0, the second sound 1.
    if (auto* sound = item.GetComponent<ItemSound>()) sound->SelectionSound(static_cast<int>(highlightedList.size()));
    // A chain begun on a multicolour item takes the colour of its first coloured item, and
    // offers that item's group from then on.
    if (selectedColor == kNoColor && itemColor >= 0) {
        FillCandidates(*colour);
        selectedColor = itemColor;
    }
    if (itemColor >= 0 && touch_counter) touch_counter->SetColor(itemColor);

    // Stays empty for the first item, and also when the last entry is gone; the item then joins
    // with no gap test and no segment.
    std::optional<engine::Vector3> lastPos;
    if (!highlightedList.empty())
        if (IHighlightableComponent* last = highlightedList.back().get()) lastPos = last->transform()->position();
    lineManager.AddPoint(item, lastPos, highlightedList);

    // Read after AddPoint, which may have added a bridge in place of the item. With 2 items in the
    // chain, a jump with a bridge shows 3 although the touched item is still outside.
    const int count = static_cast<int>(highlightedList.size());
    if (touch_counter) {
        touch_counter->NextType(count, false);
        touch_counter->UpdateCount(count);
    }
    // Only an item that joined (not one the finger jumped to) has a blast to preview.
    auto* explodable = item.GetComponent<IExplodable>();
    if (explodable && item.highlighted && !Contains(specialItems, explodable)) specialItems.emplace_back(explodable);
}

// Of all the chain items the probe crosses, just the one under the finger itself goes on.
// Returning to the same item does nothing, so the preview is rebuilt once per change. Moving back
// to an earlier item makes it the last dragged one but takes nothing off the chain.
void SelectionManager::MoveOverChain(IHighlightableComponent& item, LevelManager& level) {
    auto* collider = item.GetComponent<engine::Collider2D>();
    if (!collider || !collider->OverlapPoint(inputPos)) return;
    auto* colour = item.GetComponent<IColorableComponent>();
    if (!colour || level.lastDraggedItem == colour) return;

    PreviewExplosions(PositionOf(item));
    if (engine::GameObject* counter = touchCounterObject_.current())
        counter->transform()->SetPosition(PositionOf(item) + engine::Vector2{0.0f, kCounterHeight});
    // The previous item has to lose its selected look before the reference to it is overwritten
    // below.
    if (IColorableComponent* previous = level.lastDraggedItem.get())
        if (IHighlightableComponent* previousLook = previous->highlightable()) previousLook->SetSelected(false);
    level.lastDraggedItem = colour;
    item.SetSelected(true);
}

// Takes back the previous preview before building the next. Items that are candidates keep their
// tint and items in the chain keep their outline, since those belong to the selection and not to
// the blast.
void SelectionManager::PreviewExplosions(engine::Vector2 at) {
    for (const auto& entry : specialHighlighed) {
        IHighlightableComponent* previewed = entry.get();
        if (!previewed) continue;
        if (!Contains(preSelectedList, previewed)) HighlightManager::WhiteOtherObjects({entry}, kOutOfGroupColor);
        if (!Contains(highlightedList, previewed)) previewed->SetOutline(false);
    }
    specialHighlighed.clear();
    for (const auto& special : specialItems) {
        IExplodable* explodable = special.get();
        if (!explodable) continue;
        // Blasts can overlap, so an item caught by several specials is kept once.
        for (IHighlightableComponent* caught : explodable->GetDestroyItems(at))
            if (caught && !Contains(specialHighlighed, caught)) specialHighlighed.emplace_back(caught);
    }
    for (const auto& entry : specialHighlighed) entry->SetOutline(true);
    HighlightManager::WhiteOtherObjects(specialHighlighed, engine::Color::white());
}

// --- end ------------------------------------------------------------------------------------

void SelectionManager::EndSelection(LevelManager& level) {
    if (!selecting_) return;
    // An item that left the field during the selection (back in the pool) is not released.
    std::vector<IHighlightableComponent*> chain;
    for (const auto& entry : highlightedList)
        if (IHighlightableComponent* item = entry.get(); item && item->gameObject()->activeInHierarchy())
            chain.push_back(item);
    // The count is taken after items that left the field are filtered out: a chain of exactly
    // kMinChain items that lost one is dropped, and the level is not told of a release.
    if (static_cast<int>(chain.size()) < kMinChain) {
        DropSelection();
        return;
    }

    std::vector<engine::Ref<IDestroyableComponent>> destroyables;
    float lowest = std::numeric_limits<float>::infinity();
    engine::Vector2 lowestPoint;
    // Keeps the point with the smallest y; on a tie the first one stays. Starting from infinity,
    // the first item of the chain always sets it.
    const auto consider = [&](const engine::Component& item) {
        const engine::Vector2 at = PositionOf(item);
        if (at.y < lowest) {
            lowest = at.y;
            lowestPoint = at;
        }
    };
    for (IHighlightableComponent* item : chain) {
        if (auto* destroyable = item->GetComponent<IDestroyableComponent>()) destroyables.emplace_back(destroyable);
        consider(*item);
    }
    // Items in the blast preview count towards the lowest point but are not among the destroyables
    // handed to the level.
    for (const auto& entry : specialHighlighed)
        if (entry) consider(*entry.get());
    // Items that were asleep below the chain wake once it is gone.
    ItemPhysicsManger::LowerDinamicTreshold = lowestPoint + engine::Vector2{0.0f, -3.0f * Camera2DFollow::direction};
    // Unlike DropSelection, this path does not reset the level's last dragged item.
    level.ReleaseChain(std::move(destroyables));
    ClearSelection();
}

// Leaves trackedFinger_ as it is: after a cancel in mid-drag the finger has to lift and press
// again before a new chain can begin. The level may be gone already when this comes from
// OnDisable, hence the check.
void SelectionManager::DropSelection() {
    if (LevelManager* level = LevelManager::THIS.get()) level->lastDraggedItem.Reset();
    ClearSelection();
}

void SelectionManager::ClearSelection() {
    // The looks are taken off through the list, so this has to come before the list is emptied.
    for (const auto& entry : highlightedList) {
        if (IHighlightableComponent* item = entry.get()) {
            item->SetOutline(false);
            item->SetSelected(false);
        }
    }
    // Cleared before the listeners run, so one that disables this component does not drop the
    // selection a second time through OnDisable. The lists are still filled at that moment.
    selecting_ = false;
    OnSelectionEnded.Invoke();
    specialHighlighed.clear();
    highlightedList.clear();
    preSelectedList.clear();
    lineManager.Clear();
    specialItems.clear();
    if (engine::GameObject* counter = touchCounterObject_.current()) counter->SetActive(false);
    touchCounterObject_ = {};
    touch_counter.Reset();
}

// --- screen and world -----------------------------------------------------------------------

engine::Camera* SelectionManager::Camera() {
    if (!_camera) _camera = engine::Camera::main();
    return _camera.get();
}

// Without a camera there is no point to give, and the callers then skip the press or the drag
// step. The depth of the converted point is discarded.
std::optional<engine::Vector2> SelectionManager::ToWorld(engine::Vector2 screen) {
    engine::Camera* camera = Camera();
    if (!camera) return std::nullopt;
    return engine::Vector2(camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}));
}

}  // namespace game
