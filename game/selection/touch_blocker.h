#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"

namespace game {

// An input lock that cannot stay on by mistake: set, it lets go by itself a second later
// (and says so); cleared, it lets go at once. The selection manager and the level controller
// each keep one, and each reads only its own.
class TouchBlocker : public engine::Behaviour {
public:
    static constexpr float kSelfClearSeconds = 1.0f;

    bool dragBlocker = false;

    // Raised when a blocker lets go by itself.
    inline static engine::Event<> OnUnblocked;

    bool blocked() const { return dragBlocker; }
    // True blocks for kSelfClearSeconds from this call (a later block restarts the second);
    // false unblocks now, without OnUnblocked.
    void SetBlocked(bool block);

private:
    engine::Routine ClearLater();

    engine::Coroutine clear_;
};

}  // namespace game

REFLECT(game::TouchBlocker)
