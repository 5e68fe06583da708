#pragma once

namespace engine::execution_order {

// Execution orders of the engine's own components (`kExecutionOrder`; default 0, lower runs
// first). They share one scale with the game's components, unlike system orders, which only
// compare engine systems with each other: so they are kept apart from system_order.h.

// The event system turns this frame's pointer into UI events in its Update, ahead of every
// game component, so their Update sees this frame's clicks already handled.
inline constexpr int kEventSystem = -1000;

}  // namespace engine::execution_order
