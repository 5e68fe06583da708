/*
 * Polls the platform into a reused buffer and appends the result after earlier sources' events.
 */
#include "engine/input/platform_event_source.h"

#include "engine/platform/platform.h"

namespace engine {

void PlatformEventSource::Poll(double /*frameStart*/, std::vector<PlatformEvent>& out) {
    platform_.PollEvents(pending_);
    out.insert(out.end(), pending_.begin(), pending_.end());
}

}  // namespace engine
