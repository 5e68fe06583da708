#pragma once
#include <functional>

namespace engine {
class Transform;
}

namespace app {

// A still scene that shows what the renderer does, for `chainfall --scene demo` and for
// looking at headless screenshots: items on several sorting layers, a level outline drawn as
// a sprite shape, water clipped by a mask that follows the outline, a chain line between
// items, and particles.
void BuildDemoScene();

// The UI layer adds its part of the demo (a button with text, a filled image) here: it is
// called with the demo's root once the world part is built. Unset, the demo has no UI.
void SetDemoUserInterface(std::function<void(engine::Transform* demoRoot)> addUserInterface);

}  // namespace app
