#pragma once
#include "engine/core/event_list.h"
#include "engine/serial/event_list_codec.h"
#include "engine/ui/selectable.h"

namespace engine {

// A clickable control: a press and release on it (no drag taking the press away in between)
// while it is interactable calls onClick, the authored calls first.
class Button : public Selectable, public IPointerClickHandler {
public:
    // authored
    EventList<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks it from code, with the same rules as the pointer.
    void Press();
};

}  // namespace engine

REFLECT_DERIVED(engine::Button, engine::Selectable, onClick)
