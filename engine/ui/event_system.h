#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/execution_order.h"
#include "engine/serial/reflect.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

// Turns the pointer into UI events, once per frame in Update (it runs before game components,
// so their Update sees this frame's clicks handled). The pointer is the mouse, which a finger
// drives on touch screens. It finds the graphics under the pointer over every canvas with a
// GraphicRaycaster, top first (overlays over world canvases, then by order, later siblings over
// earlier ones), and sends enter/exit along the hovered chain of objects, down/up/click to the
// nearest handler above the hit, drags once the pointer moved `pixelDragThreshold` pixels, and
// scroll wheel movement. A press selects what it lands on (or clears the selection); the
// selected object hears OnUpdateSelected every frame.
class EventSystem : public Behaviour {
public:
    static constexpr int kExecutionOrder = execution_order::kEventSystem;

    ~EventSystem() override;

    // authored
    Ref<GameObject> firstSelectedGameObject;
    int pixelDragThreshold = 10;

    // The first enabled event system, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // True while a selection change is running its select/deselect handlers.
    bool alreadySelecting() const { return selecting_; }
    void SetSelectedGameObject(GameObject* selected);
    void SetSelectedGameObject(GameObject* selected, BaseEventData& data);

    // Whether the pointer (-1 the mouse, else the finger with that id) is over a UI element that
    // takes hits. Asked before the event system ran this frame, it looks now.
    bool IsPointerOverGameObject(int pointerId = -1);
    // Everything under a screen point, top first.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& out) const;

    // The mouse pointer as of the last processed frame.
    const PointerEventData& pointer() const { return pointer_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ProcessPointer();
    void ProcessPress(GameObject* over, bool pressed, bool released);
    void ProcessDrag();
    void HandleEnterExit(GameObject* target);
    void DeselectIfSelectionChanged(GameObject* over, BaseEventData& data);

    PointerEventData pointer_{this};
    bool hasPosition_ = false;
    int processedFrame_ = -1;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::vector<RaycastResult> results_;
};

}  // namespace engine

REFLECT(engine::EventSystem, firstSelectedGameObject, pixelDragThreshold)
