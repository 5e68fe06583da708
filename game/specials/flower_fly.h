#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"

namespace game {

// The flying flower: launched from a point, it homes in on its target, faster the longer it
// flies, and destroys it on arrival. The end-of-level bonus points one at each item it turns
// striped; flower items and destroyed flower-kind items send one to a visible target of
// their choosing.
class FlowerFly : public engine::Behaviour {
public:
    static constexpr float kSpeed = 2.0f;
    static constexpr float kArrivalDistance = 0.5f;

    // authored
    // Tags of the objects a flower without a fixed target prefers, most wanted first.
    std::vector<std::string> priorityTags;
    // A fixed target; left empty, the flower picks one when launched.
    engine::Ref<engine::Transform> targetTransform;

    // The tagged objects flowers have already been sent to, so later flowers pick others.
    inline static std::vector<engine::Ref<engine::Transform>> targets;

    // Places the flower at `startPos` and starts its flight; `action` runs on arrival, before
    // the target is hit. Without a target the flower goes straight back to the pool.
    void Launch(engine::Vector2 startPos, std::function<void()> action = {});
    // Runs once when this flight is over, however it ends: at the target, without one, or cut
    // short by the flower's deactivation. Set it before Launch.
    void OnFlightEnded(std::function<void()> ended) { ended_ = std::move(ended); }

    // lifecycle
    void OnDisable() override;

    // A visible destroyable object: a random one of the first priority tag that has any
    // object not sent to yet (then remembered in `targets`), or else a random visible item;
    // null when nothing is visible.
    engine::Transform* GetTarget() const;

private:
    engine::Routine Fly(engine::Ref<engine::Transform> target, std::function<void()> action);

    std::function<void()> ended_;
};

}  // namespace game

REFLECT(game::FlowerFly, priorityTags, targetTransform)
