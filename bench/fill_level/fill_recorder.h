#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>

#include "bench/fill_level/fill_schedule.h"
#include "engine/core/engine_system.h"

namespace fill_bench {

// Writes the schedule of the game's run while installed: just before each world step (its
// system order is ahead of the physics), with the scene's pending moves pushed into Box2D as
// the step itself would, it notes which item bodies joined or left and what changed on the
// others since the last step ended; just after each step it notes where every body ended.
// The outline is taken at the first step.
class FillRecorder {
public:
    explicit FillRecorder(FillSchedule& schedule);
    ~FillRecorder();
    FillRecorder(const FillRecorder&) = delete;
    FillRecorder& operator=(const FillRecorder&) = delete;

private:
    struct Seen {
        const void* owner;  // the Rigidbody2D
        uint32_t life;      // its object's pool generation
        int body;
        b2BodyType type;
        b2Vec2 position;
        float angle;
        b2Vec2 linearVelocity;
        float angularVelocity;
    };
    class BeforeStep final : public engine::EngineSystem {
    public:
        explicit BeforeStep(FillRecorder& recorder) : recorder_(recorder) {}
        int systemOrder() const override;
        void OnFixedStep() override { recorder_.NoteBeforeStep(); }

    private:
        FillRecorder& recorder_;
    };
    class AfterStep final : public engine::EngineSystem {
    public:
        explicit AfterStep(FillRecorder& recorder) : recorder_(recorder) {}
        int systemOrder() const override;
        void OnFixedStep() override { recorder_.NoteAfterStep(); }

    private:
        FillRecorder& recorder_;
    };

    void NoteBeforeStep();
    void NoteAfterStep();
    void TakeOutline();

    FillSchedule& schedule_;
    BeforeStep before_{*this};
    AfterStep after_{*this};
    std::unordered_map<const b2Body*, Seen> live_;
    bool stepping_ = false;
};

}  // namespace fill_bench
