#pragma once
#include <memory>
#include <vector>

#include "game/anim/curve_yield.h"

namespace game {

// Waits for a group of curve waits: it counts their finish reports and stops waiting on the
// first check after the last one came in (each curve wait reports exactly once). It hears its
// members only while it lives, so a group dropped early leaves no dangling listener behind.
class WaitCurves {
public:
    // Empty entries are left out.
    explicit WaitCurves(std::vector<std::shared_ptr<CurveYield>> yields);
    ~WaitCurves();
    WaitCurves(const WaitCurves&) = delete;
    WaitCurves& operator=(const WaitCurves&) = delete;

    std::vector<std::shared_ptr<CurveYield>> actionList;  // the members, in the order given
    int finished = 0;                                     // finish reports so far

    // True until every member has reported; the check that finds them all done stops
    // listening to them.
    bool keepWaiting();

private:
    void MemberFinished() { ++finished; }
    void StopListening();

    bool listening_ = false;
};

}  // namespace game
