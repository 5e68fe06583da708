#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/reflect.h"

namespace game {

// Fits the main camera to a sprite's width: the map screen is drawn for one width, and every
// screen shape shows exactly that width, more or less of its height.
class AspectCamera : public engine::Behaviour {
public:
    // authored: the sprite whose whole width fills the screen width.
    engine::Ref<engine::SpriteRenderer> map;

    // lifecycle
    void Start() override;

    // The orthographic size (half the visible height) at which `worldWidth` units fill a
    // screen of the given pixel size: worldWidth / screenWidth x screenHeight x 0.5.
    static float OrthographicSizeFor(float worldWidth, int screenWidth, int screenHeight);
};

}  // namespace game

REFLECT(game::AspectCamera, map)
