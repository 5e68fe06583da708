#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/vector3.h"
#include "engine/serial/reflect.h"

namespace game {

// One direction arrow drawn on a striped item. Items roll as they fall and rest; the arrow
// keeps pointing along its line whatever the item does, so it sets its own world rotation
// each frame, after everything else has moved the item.
class StripedArrow : public engine::Behaviour {
public:
    // authored
    float angle = 0.0f;  // degrees: 0 the row, 90 the column, ±45 the diagonals
    engine::Vector3 saveRotation;

    // lifecycle
    // Shown again after the item turned while it was hidden: right from its first frame.
    void OnEnable() override { Point(); }
    void LateUpdate() override { Point(); }

private:
    void Point();
};

}  // namespace game

REFLECT(game::StripedArrow, angle, saveRotation)
