/*
 * Holds the process-wide current platform as a plain pointer, without owning it.
 */
#include "engine/platform/platform.h"

namespace engine {
namespace {

Platform* g_current = nullptr;

}  // namespace

Platform* Platform::Current() { return g_current; }
void Platform::SetCurrent(Platform* p) { g_current = p; }

}  // namespace engine
