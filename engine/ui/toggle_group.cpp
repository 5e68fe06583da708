/*
 * Holds weak references to toggles and switches them through their own setters. Registration fills
 * the list, NotifyToggleOn and SetAllTogglesOff walk a copy of it, and Start enforces the rule
 * that one toggle is on. Dead references can stay in the list for a while, so each walk tests for
 * null.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (const auto& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A copy, because a callback that registers or unregisters a toggle would change toggles_ and
    // invalidate the loop's iterators.
    const auto list = toggles_;
    for (const auto& ref : list)
        if (Toggle* t = ref.get(); t && t != toggle) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff;
    // Code that reads the flag during the loop finds switching off allowed; the authored value
    // returns afterwards.
    allowSwitchOff = true;
    const auto list = toggles_;
    for (const auto& ref : list)
        if (Toggle* t = ref.get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = keep;
}

void ToggleGroup::Start() {
    // Dead references go first, since front() is dereferenced below.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
}

}  // namespace engine
