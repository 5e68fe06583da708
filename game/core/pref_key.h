#pragma once
#include <string>

#include "engine/serial/reflect.h"

namespace game {

// Names one stored setting and the type of its value ("string", "int"), so lists of them can
// tell the feedback form which stored values to report. Plain data.
struct PrefKey {
    std::string key;
    std::string type;
};

}  // namespace game

REFLECT(game::PrefKey, key, type)
