/*
 * Turns pointer, selection and enable events into one visible state for a control. The handlers
 * set flags and then call EvaluateAndTransition, which derives the state from those flags and from
 * interactability, and hands it to DoStateTransition when it differs from the last one shown.
 * DoStateTransition then tints the target graphic or swaps its sprite. Update takes the same path,
 * so changes that come without an event are picked up too, and OnDisable clears the flags before
 * the next enable.
 */
#include "engine/ui/selectable.h"

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(transform()); }

Image* Selectable::image() const { return ComponentCast<Image>(targetGraphic.get()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of these tests is the priority. A control that is selected and still under the
    // pointer shows Selected, not Highlighted, and losing interactability hides a press without
    // clearing its flag.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A call made while the event system is already changing its selection is dropped, not queued.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!gameObject()->activeInHierarchy()) return;
    Graphic* target = targetGraphic.get();
    switch (transition) {
        case Transition::None: break;
        case Transition::ColorTint: {
            if (!target) break;
            Color tint = colors.normalColor;
            switch (state) {
                case SelectionState::Normal: tint = colors.normalColor; break;
                case SelectionState::Highlighted: tint = colors.highlightedColor; break;
                case SelectionState::Pressed: tint = colors.pressedColor; break;
                case SelectionState::Selected: tint = colors.selectedColor; break;
                case SelectionState::Disabled: tint = colors.disabledColor; break;
            }
            target->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
            break;
        }
        case Transition::SpriteSwap: {
            Image* img = image();
            if (!img) break;
            switch (state) {
                case SelectionState::Normal: img->overrideSprite = nullptr; break;
                case SelectionState::Highlighted: img->overrideSprite = spriteState.highlightedSprite; break;
                case SelectionState::Pressed: img->overrideSprite = spriteState.pressedSprite; break;
                case SelectionState::Selected: img->overrideSprite = spriteState.selectedSprite; break;
                case SelectionState::Disabled: img->overrideSprite = spriteState.disabledSprite; break;
            }
            break;
        }
    }
}

void Selectable::EvaluateAndTransition(bool instant) {
    const SelectionState state = currentSelectionState();
    // Without this early return, Update would start the same fade again each time it runs. An
    // instant call passes even when the state is unchanged.
    if (shownOnce_ && state == shown_ && !instant) return;
    shown_ = state;
    shownOnce_ = true;
    DoStateTransition(state, instant);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable())
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), eventData);
    // Set even when the control is not interactable, so one that becomes interactable during the
    // hold shows Pressed at the next evaluation.
    isPointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnEnable() {
    // OnDisable dropped hasSelection_, so it is read back here if the event system still has this
    // object selected.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        hasSelection_ = true;
    isPointerDown_ = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    // Back to the plain look, so a control shown again later does not start pressed.
    DoStateTransition(SelectionState::Normal, true);
    // shown_ still holds the state from before the reset to Normal. Clearing this flag makes the
    // next evaluation apply its state even if it equals shown_.
    shownOnce_ = false;
}

void Selectable::Update() { EvaluateAndTransition(false); }

}  // namespace engine
