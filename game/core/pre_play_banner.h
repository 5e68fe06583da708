#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"

namespace game {

// The banner shown over the level while the opening sequence waits for play ("Canvas/PrePlay"
// under the level interface). The level controller activates it on WaitForPopup; it writes
// "Level N" into the first text below it and takes itself down again after `showSeconds`,
// which is as long as the camera follower waits before moving on to the tutorial. Until the
// popups exist this is the whole pre-play popup.
class PrePlayBanner : public engine::Behaviour {
public:
    // authored
    float showSeconds = 2.0f;

    // lifecycle
    void OnEnable() override;

private:
    engine::Routine HideLater();
};

}  // namespace game

REFLECT(game::PrePlayBanner, showSeconds)
