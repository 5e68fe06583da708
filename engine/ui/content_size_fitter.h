#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to its layout properties (a text to its lines, a layout group to its
// children), keeping the anchors; each axis on its own.
class ContentSizeFitter : public Behaviour {
public:
    // authored
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutAlongAxis(int axis);
};

}  // namespace engine

REFLECT_ENUM(engine::FitMode, Unconstrained, MinSize, PreferredSize)
REFLECT(engine::ContentSizeFitter, horizontalFit, verticalFit)
