#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/ui/canvas.h"

namespace app {

// Plays one animated template alone for review: the screen's canvas (which would cover the
// world) is switched off while the template's copy lives, and on again once the copy has
// removed itself. Playing another one first removes the copy still playing.
class AnimationStage : public engine::Behaviour {
public:
    // The interface hidden during a play.
    engine::Ref<engine::Canvas> canvas;

    void Update() override;

    // A copy of the template at `resourcePath`, at `position` and `scale`; false (with a log
    // line) when the template does not load.
    bool Play(const std::string& resourcePath, engine::Vector3 position, float scale);
    // The copy being played; null when none plays.
    engine::GameObject* playing() const { return playing_.get(); }

private:
    engine::Ref<engine::GameObject> playing_;
    bool hidden_ = false;
};

}  // namespace app
