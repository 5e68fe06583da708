#pragma once
#include <vector>

#include "engine/input/event_source.h"

namespace engine {

class Platform;

// The window system's events (or the headless platform's) as an event source: everything
// pending when the frame begins, in the order the platform reported it.
class PlatformEventSource final : public EventSource {
public:
    explicit PlatformEventSource(Platform& platform) : platform_(platform) {}
    void Poll(double frameStart, std::vector<PlatformEvent>& out) override;

private:
    Platform& platform_;
    std::vector<PlatformEvent> pending_;  // kept, so a steady frame allocates nothing
};

}  // namespace engine
