#pragma once
#include "engine/core/behaviour.h"

namespace engine {

// Clips the children to this object's rectangle, like a Mask that needs no graphic: the
// children's triangles are cut at its edges and the pointer reaches them only inside it.
class RectMask2D : public Behaviour {};

}  // namespace engine
