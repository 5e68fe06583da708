/*
 * Asks the predicate afresh at each check, without remembering earlier answers.
 */
#include "game/anim/wait_while.h"

namespace game {

bool WaitWhile::keepWaiting() const { return m_Predicate && m_Predicate(); }

}  // namespace game
