#pragma once
#include <vector>

#include "engine/platform/platform_event.h"

namespace engine {

// Somewhere a frame's platform events come from: the window system, an input script. The
// input system polls every source at step 1 of each frame (see InputSystem).
class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends the events that arrived by `frameStart`: the unscaled clock as the frame begins,
    // before its delta is added, so an event due at t is read in the first frame that begins
    // at or after t.
    virtual void Poll(double frameStart, std::vector<PlatformEvent>& out) = 0;
};

}  // namespace engine
