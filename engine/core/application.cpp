/*
 * CHAINFALL_RELEASE decides the answer at compile time, not at run time.
 */
#include "engine/core/application.h"

namespace engine {

bool Application::isDevelopmentBuild() {
#ifdef CHAINFALL_RELEASE
    return false;
#else
    return true;
#endif
}

}  // namespace engine
