#pragma once
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"

namespace game {

class ObjectPooler;

// Sits on every object the pool owns. It places and resets a copy when a user puts it on the
// field (SetupFromPool), and it carries the copy's generation: the pool counts one up at each
// hand-out, so anything holding a PooledObject from an earlier life can tell it is stale.
class IPoolableComponent : public engine::Behaviour {
public:
    static constexpr float kJustPooledSeconds = 2.0f;

    // True for the first kJustPooledSeconds after each SetupFromPool, and never while the
    // copy is back in the pool.
    bool justPooled = false;

    // lifecycle
    void Awake() override;
    void OnDisable() override;

    // Moves the copy to `position` (z = 0), switches its collider on, makes its body dynamic
    // and simulated, and lets every IPoolable on the object reset itself. Every user that puts
    // a pooled object on the field calls this right after ObjectPooler::GetPooledObject.
    void SetupFromPool(engine::Vector2 position);

    // Hand-outs so far; 0 for a copy never handed out.
    uint32_t generation() const { return generation_; }

private:
    friend class ObjectPooler;
    void BeginHandOut() { ++generation_; }
    engine::Routine EndJustPooled(uint32_t setup);

    uint32_t generation_ = 0;
    uint32_t setups_ = 0;
};

}  // namespace game
