#pragma once
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"
#include "game/items/generator_settings.h"

namespace game {

// An item generator placed in a level by its layout. The rectangle hangs below `position`,
// which is also the row the items drawn by pool tag drop from, and reaches kHeadroom above
// it, so a generator at the top of the level with a rectangle down to the bottom counts (and
// caps) every item of the level, also one just dropped.
struct PlacedGenerator {
    // How far the rectangle reaches above the drop row. An item dropped onto one dropped just
    // before it is pushed up by less than an item's diameter; were it outside the rectangle
    // then, the next top-up would not count it and would drop one item more than the cap.
    static constexpr float kHeadroom = 1.0f;

    engine::Vector2 position;
    // Width, and height below the drop row, in world units; the generator cuts its width to
    // whole units, so the layout gives whole ones.
    engine::Vector2 size{8.0f, 8.0f};
    // Where items of a given kind start ("spawn_pos"), relative to `position`.
    engine::Vector2 spawn;
    // With a radius above 0, a "triggerNoGenerate" circle centred here (relative to
    // `position`): while an item lies in it the generator drops nothing, if the settings say so.
    engine::Vector2 trigger;
    float triggerRadius = 0.0f;
    GeneratorSettings settings;

    // The scene object that carries the generator: a RectTransform over the rectangle, the
    // GeneratorItems with the settings, and its children.
    nlohmann::json SceneObject(std::string name) const;
};

// What a generator must respect for the game to drop its items inside the level: a rectangle
// of whole width, a drop row and spawn point inside the (closed) outline and at least an
// item's radius from its walls, a trigger inside the rectangle when one is used, settings in
// range, and only coded items the pool can make. Each problem is one error for `file` at
// `where` (the generator's JSON path).
std::vector<engine::Error> CheckPlacedGenerator(const PlacedGenerator& generator,
                                                std::span<const engine::Vector2> outline, std::string_view file,
                                                std::string_view where);

}  // namespace game

REFLECT(game::PlacedGenerator, position, size, spawn, trigger, triggerRadius, settings)
