#pragma once
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/line_renderer.h"
#include "engine/serial/reflect.h"

namespace engine {
class RandomStream;
}

namespace game {

// A short bolt of lightning between two points: a line of kPoints points redrawn every frame
// with a fresh vertical jitter, so it flickers, until it removes itself kLifeSeconds after it
// was struck. It ends at the ninth tenth of the way and so never quite reaches its target.
class Lightning : public engine::Behaviour {
public:
    static constexpr int kPoints = 10;
    static constexpr float kLifeSeconds = 0.5f;

    // authored
    float amplitude = 5.0f;  // kept with the template; the jitter is PerlinNoise in [0, 1] times [-1, 1]
    bool perlin = true;      // jitter the points

    // state
    std::array<engine::Vector2, kPoints> posList{};
    engine::Ref<engine::LineRenderer> line;  // the object's own, looked up when the bolt starts
    engine::Vector2 pos1;
    engine::Vector2 pos2;

    // Strikes from position1 to position2 (their z is dropped): the bolt starts flickering and
    // goes kLifeSeconds later.
    void SetLight(engine::Vector3 position1, engine::Vector3 position2);
    // Removes the bolt's object.
    void Kill();

private:
    engine::Routine Flicker();
    void DrawPoints();
    // Bolts are looks, not play: their jitter draws from a stream of its own, so a seeded run
    // plays the same whether or not a bolt is on screen.
    static engine::RandomStream& Jitter();
};

}  // namespace game

REFLECT(game::Lightning, amplitude, perlin)
