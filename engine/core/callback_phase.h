#pragma once
#include <cstdint>

namespace engine {

// The per-frame callbacks the runtime calls on every enabled behaviour that overrides them,
// each from its own list kept in (execution order, creation order).
enum class CallbackPhase : uint8_t {
    Update,       // step 4
    FixedUpdate,  // step 3, once per fixed step
    LateUpdate,   // step 7
};

}  // namespace engine
