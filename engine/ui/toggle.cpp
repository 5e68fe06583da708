/*
 * Keeps an on/off value in step with its check mark, its listeners and an optional group. Clicks
 * and the public setters end in Set, which lets the group have its say before the graphic fades
 * and the callback runs. Group membership lasts only while the toggle is enabled.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* newGroup) {
    // Leaves the group it actually joined, which may differ from `group` if that field was
    // assigned directly.
    if (ToggleGroup* old = registeredGroup_.get()) old->UnregisterToggle(this);
    group.Reset(newGroup);
    registeredGroup_.Reset();
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(this);
        registeredGroup_.Reset(newGroup);
        if (isOn_) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    isOn_ = value;
    ToggleGroup* g = group.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that must keep one on, the last one on cannot go off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            // A refused switch-off lands here too: isOn_ returns to true, and listeners are called
            // with true.
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetGroup(group.get());
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* old = registeredGroup_.get()) old->UnregisterToggle(this);
    // `group` itself is kept, so OnEnable can join it again.
    registeredGroup_.Reset();
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

}  // namespace engine
