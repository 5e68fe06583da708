/*
 * Measures and places a group's children, one axis per call. SetLayoutAlongAxis collects the
 * children, gets each one's sizes from SizesOf, then either fits every child on its own (across
 * the group's direction) or shares the room out using the totals from Calc. The size getters run
 * the same Calc, so a group nested in another is measured recursively. Nothing is cached between
 * calls, so heights measured after the widths are placed see those widths.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Hierarchy order is placement order. A child skipped here takes no room and no spacing.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = ComponentCast<RectTransform>(t);
        if (!rt || !rt->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(RectTransform* child,
                                                                                     int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s{};
    // An uncontrolled child reports its sizeDelta, which is its real size only while its anchors
    // coincide on this axis; placing it makes them coincide.
    if (!control) {
        s.min = s.preferred = Along(child->sizeDelta(), axis);
        s.flexible = 0.0f;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This applies to uncontrolled children too: their slot grows, while they keep their size and
    // are aligned inside it.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Calc(int axis) const {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // True when the axis runs across the group: widths in a column, heights in a row.
    const bool across = vertical_ != (axis == 1);
    // Starting from the padding makes an empty group report just its padding.
    Totals t{pad, pad, 0.0f};
    const auto children = Children();
    for (RectTransform* child : children) {
        const ChildSizes s = SizesOf(child, axis);
        if (across) {
            // Across, the largest child decides: 80 and 120 with 20 of padding give 140.
            t.min = std::max(s.min + pad, t.min);
            t.preferred = std::max(s.preferred + pad, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    // The loop added one gap too many: three children of 10 with spacing 5 sum to 45, and the
    // result is 40. An empty group has no gap to take back.
    if (!across && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    auto* rt = ComponentCast<RectTransform>(transform());
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    const float available = Along(rt->rect().size(), axis);
    // With 200 available, 100 required and padding of 10 on each side, the surplus is 80; an
    // alignment of 0.5 starts at 10 + 40 = 50. A negative surplus moves the start the other way.
    const float surplus = available - (requiredWithoutPadding + pad);
    const float alignment = axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAlongAxis(int axis) {
    auto* rt = ComponentCast<RectTransform>(transform());
    if (!rt) return;
    const float size = Along(rt->rect().size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
    const bool across = vertical_ != (axis == 1);
    const auto edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    const auto children = Children();

    auto place = [&](RectTransform* child, float pos, float childSize, const ChildSizes&) {
        if (control) {
            child->SetInsetAndSizeFromParentEdge(edge, pos, childSize);
        } else {
            const float own = Along(child->sizeDelta(), axis);
            // The child keeps its own size within the slot: 60 in a slot of 100 at alignment 0.5
            // moves in by 20.
            child->SetInsetAndSizeFromParentEdge(edge, pos + (childSize - own) * alignment, own);
        }
    };

    if (across) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            const ChildSizes s = SizesOf(child, axis);
            // With 180 inside the padding, a minimum of 50 and a preferred size of 100, a rigid
            // child gets 100 and a flexible one 180.
            const float required = Mathf::Clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            place(child, StartOffset(axis, required), required, s);
        }
        return;
    }
    const Totals totals = Calc(axis);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totals.preferred;
    if (surplus > 0.0f) {
        // With nothing flexible, the children move as one block. StartOffset adds the padding
        // itself, so it is taken off here.
        if (totals.flexible == 0.0f)
            pos = StartOffset(axis, totals.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totals.flexible > 0.0f)
            flexibleMultiplier = surplus / totals.flexible;
    }
    float minMaxLerp = 0.0f;
    // The test avoids dividing by zero. A size of 150 between totals of 100 and 200 gives 0.5, so
    // each child lands halfway between its own minimum and preferred size; below the total minimum
    // the children overflow.
    if (totals.min != totals.preferred) minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
    for (RectTransform* child : children) {
        const ChildSizes s = SizesOf(child, axis);
        // The multiplier is nonzero only with surplus room: 60 spare over a flexible total of 3
        // gives 20 per unit.
        const float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        place(child, pos, childSize, s);
        pos += childSize + spacing;
    }
}

}  // namespace engine
