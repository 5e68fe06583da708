#pragma once
#include "engine/core/event.h"

namespace game {

// The base of the curve waits: a routine that awaits one keeps waiting while `stopWait` is
// set, and OnFinished tells anyone else (a group wait) when the animation is over. A wait
// ends once and is never reused; its running routine shares ownership of it, so it stays
// valid for every holder until the last one lets go.
class CurveYield {
public:
    using DelegateEvent = engine::Event<>;

    virtual ~CurveYield() = default;
    CurveYield(const CurveYield&) = delete;
    CurveYield& operator=(const CurveYield&) = delete;

    DelegateEvent OnFinished;
    bool stopWait = true;  // true while the animation runs

    bool keepWaiting() const { return stopWait; }
    // Raises OnFinished when anyone listens.
    void Finished();

protected:
    CurveYield() = default;
};

}  // namespace game
