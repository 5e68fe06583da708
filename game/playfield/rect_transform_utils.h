#pragma once
#include <vector>

#include "engine/core/vector3.h"
#include "engine/render/rect.h"

namespace engine {
class RectTransform;
}

namespace game {

// World rectangles of interface rectangles: the item generators are laid out as screen-space
// widgets and drop their items inside the area they cover in the world.
class RectTransformUtils {
public:
    // The four world corners read by the last GetWorldRect (bottom-left, top-left, top-right,
    // bottom-right); every call puts a new array here.
    inline static std::vector<engine::Vector3> rectV;

    // x, y: the bottom-left corner; width: bottom-right x - bottom-left x truncated towards
    // zero to a whole number; height: top-left y - bottom-left y as it is. The rectangle is
    // taken as laid out (not rotated).
    static engine::Rect GetWorldRect(const engine::RectTransform& rectTransform);
};

}  // namespace game
