/*
 * Draws a flickering line between two stored points for as long as its object lives. SetLight is
 * the way in: it stores the ends, finds the renderer, starts the redraw routine and schedules
 * Kill. Flicker then calls DrawPoints once a frame, and each call rebuilds posList and the line
 * from the same two ends with new random offsets.
 */
#include "game/specials/lightning.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace game {

engine::RandomStream& Lightning::Jitter() { return engine::Random::Stream("lightning"); }

void Lightning::SetLight(engine::Vector3 position1, engine::Vector3 position2) {
    pos1 = {position1.x, position1.y};
    pos2 = {position2.x, position2.y};
    line = GetComponent<engine::LineRenderer>();
    // The ends and the line are stored first, because the routine's first step already draws from
    // them.
    StartCoroutine(Flicker());
    Invoke(&Lightning::Kill, kLifeSeconds);
}

void Lightning::Kill() { engine::Destroy(gameObject()); }

engine::Routine Lightning::Flicker() {
    while (true) {
        DrawPoints();
        co_await engine::WaitForEndOfFrame{};
    }
}

void Lightning::DrawPoints() {
    engine::LineRenderer* drawn = line.get();
    if (drawn) drawn->SetPositionCount(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // Divided by kPoints, not kPoints - 1: from x 0 to x 10 the points fall at 0, 1, 2 and so
        // on up to 9.
        engine::Vector2 p = pos1 + (pos2 - pos1) * (static_cast<float>(i) / static_cast<float>(kPoints));
        if (perlin) {
            engine::RandomStream& random = Jitter();
            const float x = random.Range(0.0f, 1.0f);
            const float y = random.Range(0.0f, 1.0f);
            const float scale = random.Range(-1.0f, 1.0f);
            p.y += engine::Mathf::PerlinNoise(x, y) * scale;
        }
        posList[static_cast<size_t>(i)] = p;
        if (drawn) drawn->SetPosition(i, {p.x, p.y, 0.0f});
    }
    // The list ends exactly at both points; the line keeps its jittered start and stops at
    // the ninth tenth of the way.
    posList.front() = pos1;
    posList.back() = pos2;
}

}  // namespace game
