#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace engine {

// Clips the children to this object's rectangle (geometrically: their triangles are cut at
// its edges), and keeps the pointer from reaching them outside it. It needs a graphic on the
// same object, which is drawn only with `showMaskGraphic`.
class Mask : public Behaviour {
public:
    // authored
    bool showMaskGraphic = true;

    // Enabled with a graphic beside it.
    bool MaskEnabled() const;
};

}  // namespace engine

REFLECT(engine::Mask, showMaskGraphic)
