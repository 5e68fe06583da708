#pragma once
#include "engine/core/vector2.h"

namespace engine {

enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // it moved (see Touch::deltaPosition for what "moved" is measured against)
    Stationary,  // it is down and did not move
    Ended,       // it was lifted; reported for this one frame, then the touch is gone
    Canceled,    // the window lost focus while it was down; one frame, then gone
};

// One finger (or the mouse standing in for one) as it is this frame.
struct Touch {
    // Small number that stays the same while the finger is down: the lowest free one when it
    // went down, so the first finger (or the mouse) is 0.
    int fingerId = 0;
    Vector2 position;       // window pixels, y up
    Vector2 deltaPosition;  // finger: since last frame; mouse: since the press
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap; a tap that begins soon after and close to the last one counts up.
    int tapCount = 1;
};

}  // namespace engine
