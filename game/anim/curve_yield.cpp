/*
 * Reports a wait's end to its listeners; the waits clear stopWait before calling it.
 */
#include "game/anim/curve_yield.h"

namespace game {

void CurveYield::Finished() {
    if (OnFinished.count() > 0) OnFinished.Invoke();
}

}  // namespace game
