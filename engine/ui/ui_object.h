#pragma once
#include <string>

#include "engine/core/vector2.h"

namespace engine {

class RectTransform;
class Transform;

// The built-in "UI" layer, where interface objects live.
constexpr int kUiLayer = 5;

// Where a new rectangle sits in its parent's; RectTransform says what each value means. The
// defaults are a new RectTransform's own: a 100 x 100 box centred on the parent's centre.
struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Stretched over the whole parent, its lower-left corner `offsetMin` from the parent's and
    // its upper-right corner `offsetMax` from the parent's (negative is inwards there).
    static RectPlacement Filling(Vector2 offsetMin = {}, Vector2 offsetMax = {});
};

// A new object named `name` under `parent` (the top of the scene when null), on `layer`, with
// a RectTransform placed as `placement` says.
RectTransform* CreateUiObject(const std::string& name, Transform* parent, const RectPlacement& placement = {},
                              int layer = kUiLayer);

}  // namespace engine
