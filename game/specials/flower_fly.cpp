#include "game/specials/flower_fly.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/vector3.h"
#include "game/items/i_destroyable_component.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"

namespace game {
namespace {

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

bool AlreadyTargeted(const engine::Transform* candidate) {
    return std::any_of(FlowerFly::targets.begin(), FlowerFly::targets.end(),
                       [candidate](const engine::Ref<engine::Transform>& taken) { return taken.get() == candidate; });
}

template <typename T>
T* PickRandom(const std::vector<T*>& from) {
    if (from.empty()) return nullptr;
    return from[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

void FlowerFly::Launch(engine::Vector2 startPos, std::function<void()> action) {
    transform()->SetPosition({startPos.x, startPos.y, transform()->position().z});
    engine::Transform* target = targetTransform ? targetTransform.get() : GetTarget();
    if (!target) {
        gameObject()->SetActive(false);
        return;
    }
    StartCoroutine(Fly(target, std::move(action)));
}

void FlowerFly::OnDisable() {
    // Taken first: the listener may launch another flight of this flower.
    std::function<void()> ended = std::move(ended_);
    ended_ = nullptr;
    if (ended) ended();
}

engine::Transform* FlowerFly::GetTarget() const {
    auto* camera = engine::FindObjectOfType<Camera2DFollow>();
    if (!camera) return nullptr;
    std::vector<engine::GameObject*> candidates;
    for (engine::GameObject* object : camera->GetVisibleObjects())
        if (object->GetComponent<IDestroyableComponent>()) candidates.push_back(object);

    for (const std::string& tag : priorityTags) {
        std::vector<engine::Transform*> tagged;
        for (engine::GameObject* object : candidates)
            if (object->tag() == tag && !AlreadyTargeted(object->transform()) &&
                !object->GetComponent<IDestroyableComponent>()->destroyed)
                tagged.push_back(object->transform());
        if (engine::Transform* chosen = PickRandom(tagged)) {
            targets.emplace_back(chosen);
            return chosen;
        }
    }
    std::vector<engine::Transform*> items;
    for (engine::GameObject* object : candidates)
        if (object->layer() == GameLayers::kItem) items.push_back(object->transform());
    return PickRandom(items);
}

engine::Routine FlowerFly::Fly(engine::Ref<engine::Transform> target, std::function<void()> action) {
    engine::Vector2 aim = Flat(target->position());
    const float length = std::max((aim - Flat(transform()->position())).magnitude(), 1e-3f);
    // The flight is timed by the fixed steps it has made: the launch comes on the frame clock
    // and the steps on the fixed one, and the two drift apart as the game runs, so their
    // difference would send a flower of a level played late in a session another way.
    int fixedSteps = 0;
    for (bool first = true;; first = false) {
        // A target that left the field is flown to where it was last seen.
        if (target) aim = Flat(target->position());
        const engine::Vector2 here = Flat(transform()->position());
        if (!first && (aim - here).magnitude() < kArrivalDistance) {
            if (action) action();
            if (target)
                if (auto* destroyable = target->gameObject()->GetComponent<IDestroyableComponent>())
                    destroyable->Hit(aim, true, true);
            gameObject()->SetActive(false);
            co_return;
        }
        const float flown = static_cast<float>(fixedSteps) * engine::Time::fixedDeltaTime();
        const float fraction = std::min(flown * kSpeed / length, 1.0f);
        const engine::Vector2 next = here + (aim - here) * fraction;
        transform()->SetPosition({next.x, next.y, transform()->position().z});
        // Spins ever faster: each step turns it by the seconds the game has run.
        transform()->Rotate({0.0f, 0.0f, -engine::Time::realtimeSinceStartup()});
        co_await engine::WaitForFixedUpdate{};
        ++fixedSteps;
    }
}

}  // namespace game
