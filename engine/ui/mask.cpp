/*
 * Reports a mask as off when its graphic is missing or disabled, even if the mask itself is
 * active.
 */
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Mask::MaskEnabled() const {
    if (!isActiveAndEnabled()) return false;
    auto* g = GetComponent<Graphic>();
    return g && g->enabled();
}

}  // namespace engine
