/*
 * Checks how the 2D physics world is driven: by the frame loop, paused, stepped by hand,
 * re-entered from a callback and reset. A Clock on a ball counts fixed updates and routine
 * resumes, and adds to the shared Calls() list, whose order shows the phases of a step. The
 * fixture empties that list before each test. Steps(n) runs n frames of 0.02 s, each being one
 * physics step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/physics/collision_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

class SimulationTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Calls().clear();
    }
};

// Counts fixed updates and the resumes of a routine waiting on WaitForFixedUpdate, and notes
// collisions, so the order within a fixed step can be read off.
class Clock : public Behaviour {
public:
    int fixedUpdates = 0;
    int fixedResumes = 0;
    void Start() override { StartCoroutine(AfterEachStep()); }
    void FixedUpdate() override {
        ++fixedUpdates;
        Calls().push_back("FixedUpdate");
    }
    void OnCollisionEnter2D(Collision2D&) override { Calls().push_back("OnCollisionEnter2D"); }
    // The loop has no end of its own: each pass suspends until the wait is served, so once Start
    // has begun the routine one step adds one resume.
    Routine AfterEachStep() {
        while (true) {
            co_await WaitForFixedUpdate{};
            ++fixedResumes;
            Calls().push_back("WaitForFixedUpdate");
        }
    }
};

TEST_F(SimulationTest, AutomaticSimulationOffFreezesBodiesButFixedUpdateGoesOn) {
    GameObject* ball = Ball("Ball", {0, 10});
    auto* clock = ball->AddComponent<Clock>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Steps(10);
    Vector2 velocity = rb->velocity();
    Vector2 position = Position(ball);
    Physics2D::SetAutoSimulation(false);
    // The ten steps above have already counted, so the checks below compare differences: 50 more
    // frames must add 50 to each counter.
    int updates = clock->fixedUpdates, resumes = clock->fixedResumes;
    Steps(50);
    EXPECT_EQ(Position(ball), position);
    EXPECT_EQ(rb->velocity(), velocity) << "bodies keep their state";
    EXPECT_EQ(clock->fixedUpdates - updates, 50);
    EXPECT_EQ(clock->fixedResumes - resumes, 50);
    Physics2D::SetAutoSimulation(true);
    Steps(1);
    EXPECT_LT(Position(ball).y, position.y);
}

TEST_F(SimulationTest, NoContactCallbacksWhileTheWorldIsStopped) {
    StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 0.95f});  // already overlapping the floor
    ball->AddComponent<Clock>();
    Physics2D::SetAutoSimulation(false);
    Steps(10);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "OnCollisionEnter2D"), 0);
    Physics2D::SetAutoSimulation(true);
    Steps(1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "OnCollisionEnter2D"), 1);
}

TEST_F(SimulationTest, SimulateStepsByHandWithItsCallbacks) {
    StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 1});
    ball->AddComponent<Clock>();
    Physics2D::SetAutoSimulation(false);
    // The floor's top is at 0.5 and the ball's lowest point at 1 - 0.5 = 0.5, so they touch from
    // the first step. No frame runs in between, so the callback has to come from within Simulate.
    EXPECT_TRUE(Physics2D::Simulate(0.02f));
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "OnCollisionEnter2D"), 1);
    EXPECT_FALSE(Physics2D::Simulate(0.0f)) << "no time, no step";
    // High above the floor, so the ten steps of 0.01 s are free fall.
    GameObject* other = Ball("Other", {5, 10});
    float y = Position(other).y;
    for (int i = 0; i < 10; ++i) Physics2D::Simulate(0.01f);
    EXPECT_LT(Position(other).y, y);
}

TEST_F(SimulationTest, SimulateFromInsideACallbackIsRefused) {
    struct Reentrant : Behaviour {
        // Starts as true, so a false afterwards shows both that the callback ran and that the
        // nested call was refused.
        bool result = true;
        void OnCollisionEnter2D(Collision2D&) override { result = Physics2D::Simulate(0.02f); }
    };
    LogCapture log;
    StaticBox("Floor", {0, 0}, {10, 1});
    auto* r = Ball("Ball", {0, 1})->AddComponent<Reentrant>();
    Steps(1);
    EXPECT_FALSE(r->result);
    EXPECT_TRUE(log.Contains("Simulate"));
}

TEST_F(SimulationTest, FixedStepRunsFixedUpdateThenPhysicsAndCallbacksThenFixedWaits) {
    StaticBox("Floor", {0, 0}, {10, 1});
    Ball("Ball", {0, 1.0f})->AddComponent<Clock>();  // resting on it: touching in the first step
    Step(1, 0.0f);                                   // Start, which begins the routine
    Calls().clear();
    Steps(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FixedUpdate", "OnCollisionEnter2D", "WaitForFixedUpdate"}));
}

TEST_F(SimulationTest, GravityCanBeChangedAndWakesSleepers) {
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
    StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 1});
    // The ball has to be asleep first; an awake one would rise under the new gravity without
    // showing any waking.
    Steps(100);
    ASSERT_TRUE(ball->GetComponent<Rigidbody2D>()->IsSleeping());
    Physics2D::SetGravity({0, 9.81f});
    // 0.6 s of upward pull lifts the ball by about 1.8, from 1 to about 2.8.
    Steps(30);
    EXPECT_GT(Position(ball).y, 2.0f);
}

TEST_F(SimulationTest, ResetLeavesAFreshWorldWithDefaultSettingsBehind) {
    for (int i = 0; i < 20; ++i) Ball("Ball", {static_cast<float>(i), 0});
    StaticBox("Floor", {0, -2}, {50, 1});
    Steps(5);
    // Each setting is moved off its default, so a reset that forgets one is caught below.
    Physics2D::SetGravity({1, 1});
    Physics2D::SetAutoSimulation(false);
    Physics2D::IgnoreLayerCollision(0, 0);
    Physics2D::queriesHitTriggers = false;
    Runtime::Get().Reset();
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
    EXPECT_TRUE(Physics2D::autoSimulation());
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 0));
    EXPECT_TRUE(Physics2D::queriesHitTriggers);
    EXPECT_EQ(Physics2D::OverlapAreaAll({-100, -100}, {100, 100}).size(), 0u);
    GameObject* ball = Ball("Again", {0, 0});
    Steps(1);
    EXPECT_LT(Position(ball).y, 0.0f);
}

}  // namespace
