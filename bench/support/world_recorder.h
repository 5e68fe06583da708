#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "bench/support/world_schedule.h"
#include "engine/core/engine_system.h"

namespace bench_support {

// Writes the schedule of the game's world while installed: just before each world step (its
// system order is ahead of the physics), with the scene's pending moves pushed into Box2D as
// the step itself would, it notes which bodies joined or left and what the game changed on
// the others since the last step ended; just after each step it notes where every body ended.
// Every body of the world is followed, the level's walls as well as the items. A body is the
// same body while Box2D keeps it, its owner is the same component and, for pooled objects,
// the pool has not handed the object out again.
class WorldRecorder {
public:
    explicit WorldRecorder(WorldSchedule& schedule);
    ~WorldRecorder();
    WorldRecorder(const WorldRecorder&) = delete;
    WorldRecorder& operator=(const WorldRecorder&) = delete;

private:
    struct Seen {
        const void* owner;  // the Rigidbody2D, or the collider of a body of its own
        uint32_t life;      // its object's pool generation
        uint64_t shapesKey;
        int body;
        b2BodyType type;
        b2MassData mass;
        b2Vec2 position;
        float angle;
        b2Vec2 linearVelocity;
        float angularVelocity;
        bool awake;
        BodySettings settings;
    };
    class BeforeStep final : public engine::EngineSystem {
    public:
        explicit BeforeStep(WorldRecorder& recorder) : recorder_(recorder) {}
        int systemOrder() const override;
        void OnFixedStep() override { recorder_.NoteBeforeStep(); }

    private:
        WorldRecorder& recorder_;
    };
    class AfterStep final : public engine::EngineSystem {
    public:
        explicit AfterStep(WorldRecorder& recorder) : recorder_(recorder) {}
        int systemOrder() const override;
        void OnFixedStep() override { recorder_.NoteAfterStep(); }

    private:
        WorldRecorder& recorder_;
    };

    void NoteBeforeStep();
    void NoteAfterStep();
    void NoteJoin(const b2Body& body, Seen& seen, BodyEvent event, std::vector<BodyEvent>& out);
    static void NoteChange(const Seen& seen, BodyEvent& event);
    static Seen SeenNow(const b2Body& body);

    WorldSchedule& schedule_;
    BeforeStep before_{*this};
    AfterStep after_{*this};
    std::unordered_map<const b2Body*, Seen> live_;
    bool stepping_ = false;
};

}  // namespace bench_support
