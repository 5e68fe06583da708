#pragma once
// Small reflected types shared by the serial tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/reflect.h"

namespace serial_test {

enum class ItemsTypes { None = -1, Color1 = 0, Color2 = 1, Flower = 10 };

struct Stripe {
    int width = 1;
    engine::Color color = engine::Color::white();
};

// One field of every kind, with defaults a test can tell apart from read values.
struct Everything {
    int count = 0;
    unsigned mask = 0;
    float speed = 0.5f;
    double precise = 0.0;
    bool enabled = false;
    std::string label;
    ItemsTypes type = ItemsTypes::None;
    engine::Color tint;
    engine::Vector2 offset;
    engine::Vector3 position;
    std::vector<int> numbers;
    std::vector<Stripe> stripes;
    Stripe main;
    std::vector<ItemsTypes> sequence;
    std::vector<std::vector<float>> grid;
    std::vector<bool> flags;
};

}  // namespace serial_test

REFLECT_ENUM(serial_test::ItemsTypes, None, Color1, Color2, Flower)
REFLECT(serial_test::Stripe, width, color)
REFLECT(serial_test::Everything, count, mask, speed, precise, enabled, label, type, tint, offset, position, numbers,
        stripes, main, sequence, grid, flags)
