/*
 * Subscribes to every member's OnFinished and compares the number of reports with the size of the
 * list.
 */
#include "game/anim/wait_curves.h"

#include <algorithm>

namespace game {

WaitCurves::WaitCurves(std::vector<std::shared_ptr<CurveYield>> yields) : actionList(std::move(yields)) {
    // Comes before the subscriptions: a null entry could not be subscribed to, yet would count
    // towards the total. An empty group is done at its first check.
    std::erase(actionList, nullptr);
    for (const auto& member : actionList) member->OnFinished.Add(this, &WaitCurves::MemberFinished);
    listening_ = true;
}

WaitCurves::~WaitCurves() { StopListening(); }

bool WaitCurves::keepWaiting() {
    if (finished < static_cast<int>(actionList.size())) return true;
    StopListening();
    return false;
}

void WaitCurves::StopListening() {
    if (!listening_) return;
    listening_ = false;
    for (const auto& member : actionList) member->OnFinished.Remove(this, &WaitCurves::MemberFinished);
}

}  // namespace game
