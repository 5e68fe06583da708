#pragma once

namespace engine {

class RectTransform;

// What an element says about its size to layout groups and size fitters. A negative value
// means "no opinion"; the element with the highest priority that has one wins, the largest
// value among equals. Images and texts report their content; LayoutElement overrides.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Reads the layout properties of an object (axis 0 horizontal, 1 vertical).
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // An enabled LayoutElement with ignoreLayout takes the object out of its parent's group.
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
