#pragma once
#include "tools/artgen/sdf.h"

namespace artgen {

// The symbol that marks item colour `colour` (0..5), about `height` pixels tall, centred on
// `centre`. The shapes differ in outline and area so they stay apart in greyscale and at a
// glance on a phone screen.
Sdf ItemSymbol(int colour, Vec2 centre, float height);

}  // namespace artgen
