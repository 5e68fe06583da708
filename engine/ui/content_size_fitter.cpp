/*
 * Sets one axis of the object's own rectangle to the minimum or preferred size that LayoutUtility
 * reports for it.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/component_cast.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::SetLayoutAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = ComponentCast<RectTransform>(transform());
    // An unconstrained axis, or an object whose transform is no RectTransform, keeps its size.
    if (!rt || fit == FitMode::Unconstrained) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
