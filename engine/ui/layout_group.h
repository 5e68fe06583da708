#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle, in UI units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    float horizontal() const { return static_cast<float>(left + right); }
    float vertical() const { return static_cast<float>(top + bottom); }
};

// Places the active children of its object in a row (horizontal) or a column (vertical), top
// and left first, `spacing` apart inside `padding`. With childControlWidth/Height it also sizes
// them from their layout properties: between their minimum and preferred sizes as the space
// allows, and extra space shared by their flexible sizes (childForceExpand makes every child at
// least 1 flexible). Spare space left over is placed by `childAlignment`. Its own layout
// properties are its children's, so groups nest and a ContentSizeFitter can wrap one.
class HorizontalOrVerticalLayoutGroup : public Behaviour, public ILayoutElement {
public:
    // authored
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    // Places the children along one axis (LayoutRebuilder calls it, horizontal first).
    void SetLayoutAlongAxis(int axis);

    float minWidth() const override { return Calc(0).min; }
    float preferredWidth() const override { return Calc(0).preferred; }
    float flexibleWidth() const override { return Calc(0).flexible; }
    float minHeight() const override { return Calc(1).min; }
    float preferredHeight() const override { return Calc(1).preferred; }
    float flexibleHeight() const override { return Calc(1).flexible; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    struct ChildSizes {
        float min, preferred, flexible;
    };
    std::vector<RectTransform*> Children() const;
    ChildSizes SizesOf(RectTransform* child, int axis) const;
    Totals Calc(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;

    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine

REFLECT(engine::RectOffset, left, right, top, bottom)
REFLECT(engine::HorizontalOrVerticalLayoutGroup, padding, childAlignment, spacing, childForceExpandWidth,
        childForceExpandHeight, childControlWidth, childControlHeight)
REFLECT_DERIVED(engine::HorizontalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup)
REFLECT_DERIVED(engine::VerticalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup)
