#pragma once
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class Camera;
class EventSystem;
class GraphicRaycaster;

// The object the pointer is over, and where.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<GraphicRaycaster> module;
    Camera* eventCamera = nullptr;  // null for screen overlays; valid for the frame it was made in
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
};

// What every UI event carries. A handler may mark it used.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    void Use() { used = true; }

    EventSystem* eventSystem;
    bool used = false;
};

// One pointer (the mouse, or the finger that drives it) as the event system tracks it across
// frames. Positions are screen pixels from the bottom-left.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };
    using BaseEventData::BaseEventData;

    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // the object entered last (top of the hovered chain)
    Ref<GameObject> pointerPress;     // what took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // what was under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;      // what takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
