#pragma once
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/input/touch.h"
#include "engine/serial/reflect.h"
#include "game/items/pooled_object.h"
#include "game/selection/line_manager.h"

namespace engine {
class Camera;
}

namespace game {

class Camera2DFollow;
class IColorableComponent;
class IExplodable;
class IHighlightableComponent;
class LevelManager;
class TouchBlocker;
class TouchCounter;

// Turns the player's finger (or the mouse, which the engine's input presents as a finger)
// into a chain. A press on a selectable item offers its group of touching same-coloured
// items; dragging adds those the finger passes, joined by line segments, with the touch
// counter above the finger; moving back over the chain only moves the last dragged item and
// the preview of what the chain's special items would destroy. Releasing a chain of
// kMinChain or more hands it to the level controller, which resolves it as one move; a
// shorter chain, a canceled touch, or a finger that strays kCancelDistance from the chain
// drops it and costs nothing.
class SelectionManager : public engine::Behaviour {
public:
    static constexpr int kMinChain = 3;
    static constexpr float kCancelDistance = 5.0f;
    // How far ahead of the finger the probe line reaches, in the direction it moves.
    static constexpr float kProbeReach = 0.7f;
    static constexpr float kCounterHeight = 3.5f;
    static constexpr const char* kTouchCounterTag = "touch_counter";
    // The greying of preview items that fell out of the candidate group.
    static constexpr engine::Color kOutOfGroupColor{0.5f, 0.5f, 0.5f, 1.0f};

    // input, screen pixels
    engine::Vector2 startPosTouch;  // where the current touch began
    bool touchBegin = false;        // a touch is in progress (after the last input poll)
    engine::Vector2 directionTouch; // the touch's last movement
    engine::Vector2 currentPos;
    // world units
    engine::Vector2 inputPos;   // the touch in the world, as of the last drag step
    engine::Vector2 directPos;  // end of the probe line

    engine::Ref<engine::Camera> _camera;
    engine::Ref<Camera2DFollow> camera2dFollow;

    // The chain, in the order its items joined.
    std::vector<engine::Ref<IHighlightableComponent>> highlightedList;
    // The candidate group: every item the press can reach through touching same-coloured items.
    std::vector<engine::Ref<IHighlightableComponent>> preSelectedList;
    LineManager lineManager;
    // The chain's special items whose blast is previewed.
    std::vector<engine::Ref<IExplodable>> specialItems;
    // The items the preview shows caught by those blasts.
    std::vector<engine::Ref<IHighlightableComponent>> specialHighlighed;
    engine::Ref<TouchCounter> touch_counter;
    // The chain's colour; -1 while a chain begun on a multicolour item has no colour yet.
    int selectedColor = -1;
    // This manager's own input lock, added next to it when it starts.
    engine::Ref<TouchBlocker> touchBlocker;

    // A selection began on a selectable item; a selection was cleared.
    inline static engine::Event<> OnSelectionStarted;
    inline static engine::Event<> OnSelectionEnded;

    // lifecycle
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // A press is being turned into a chain (from the press on a selectable item until release
    // or cancel).
    bool selecting() const { return selecting_; }

private:
    bool InputAllowed(const LevelManager& level) const;
    void ReadInput(LevelManager& level);
    void BeginTouch(const engine::Touch& touch, LevelManager& level);
    static bool OverInterface(int fingerId);

    void StartSelection(engine::Vector2 screen, LevelManager& level);
    void ShowTouchCounter(engine::Vector2 at);
    void FillCandidates(IColorableComponent& from);
    void Drag(LevelManager& level);
    void AddToChain(IHighlightableComponent& item);
    void MoveOverChain(IHighlightableComponent& item, LevelManager& level);
    void PreviewExplosions(engine::Vector2 at);
    void EndSelection(LevelManager& level);
    // Clears a selection no resolution takes over: the controller forgets its last dragged item.
    void DropSelection();
    void ClearSelection();

    engine::Camera* Camera();
    std::optional<engine::Vector2> ToWorld(engine::Vector2 screen);

    bool selecting_ = false;
    // The finger of the touch being followed; -1 for none. A touch that began over the
    // interface or while input was refused is never followed.
    int trackedFinger_ = -1;
    PooledObject touchCounterObject_;
};

}  // namespace game

REFLECT(game::SelectionManager)
