#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"

namespace game {

// The icon beside the moves left: the first sprite in levels counted in moves, the second in
// levels counted in seconds. It looks a frame after it is enabled, once the level controller
// has read its level.
class MovesTime : public engine::Behaviour {
public:
    // authored
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    // lifecycle
    void OnEnable() override;

private:
    engine::Routine ShowAfterAFrame();
};

}  // namespace game

REFLECT(game::MovesTime, sprites)
