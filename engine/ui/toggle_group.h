#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on; without allowSwitchOff exactly one (the first, if none
// was on when it started).
class ToggleGroup : public Behaviour {
public:
    // authored
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // `toggle` just went on: the others go off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

REFLECT(engine::ToggleGroup, allowSwitchOff)
