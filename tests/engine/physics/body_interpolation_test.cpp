/*
 * Checks that drawing a body between physics steps changes what is seen and nothing else. A probe
 * system at render order compares the transform being drawn with a pose worked out from the body
 * and the fixed-step fraction, while behaviours on the ball sample or move the same transform from
 * game callbacks. Scenes run at 60 frames a second, so with 0.02 s steps the fraction changes from
 * frame to frame. The probe stays registered for the whole test, and whatever its onDraw callback
 * captures must be alive whenever a frame runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine_system.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/physics/body_interpolation.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

constexpr float kFrame60 = 1.0f / 60.0f;

// Runs while the frame is drawn, between the drawn poses going in and coming out.
class DrawProbe final : public EngineSystem {
public:
    std::function<void()> onDraw;
    int systemOrder() const override { return system_order::kRender; }
    void OnRender() override {
        if (onDraw) onDraw();
    }
};

// Checks, wherever game code runs, that the transform holds the body's step pose, and keeps
// the pose the body had before the frame's last step.
class StepPoseChecker : public Behaviour {
public:
    // FixedUpdate runs ahead of the physics step, so the last value stored in a frame is the pose
    // that frame's last step started from; a frame without a step leaves it as it was, which is
    // what the blend needs.
    Vector2 stepStart;
    int steps = 0;
    int mismatches = 0;
    int checks = 0;

    void Start() override { StartCoroutine(EndOfFrames()); }
    void FixedUpdate() override {
        stepStart = Body()->position();
        ++steps;
    }
    void Update() override { Check(); }
    void LateUpdate() override { Check(); }

private:
    Rigidbody2D* Body() const { return GetComponent<Rigidbody2D>(); }
    void Check() {
        ++checks;
        Vector2 shown = Position(gameObject());
        Vector2 body = Body()->position();
        if (shown.x != body.x || shown.y != body.y) ++mismatches;
    }
    // Resumes after the frame has been drawn, so it catches a drawn pose that was not taken out
    // again.
    Routine EndOfFrames() {
        while (true) {
            co_await WaitForEndOfFrame{};
            Check();
        }
    }
};

class BodyInterpolationTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Runtime::Get().AddSystem(&probe_);
    }
    void TearDown() override {
        // Taken out before the base teardown, because onDraw may still refer to locals of a test
        // body that has already returned.
        Runtime::Get().RemoveSystem(&probe_);
        PhysicsTest::TearDown();
    }
    static GameObject* FallingBall(RigidbodyInterpolation2D mode) {
        GameObject* ball = Ball("Ball", {0, 20});
        ball->GetComponent<Rigidbody2D>()->SetInterpolation(mode);
        return ball;
    }

    DrawProbe probe_;
};

TEST_F(BodyInterpolationTest, DrawingShowsTheBlendOfTheLastTwoStepsWhileGameCodeReadsTheStepPose) {
    GameObject* ball = FallingBall(RigidbodyInterpolation2D::Interpolate);
    auto* checker = ball->AddComponent<StepPoseChecker>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    int blended = 0, draws = 0;
    float worst = 0.0f;
    probe_.onDraw = [&] {
        // The first frame's 0.0167 s is shorter than a step, so there is no pair of poses to blend
        // yet; that leaves 59 of the 60 draws.
        if (checker->steps == 0) return;
        ++draws;
        // After the second frame 0.0333 s have gone by and one step has used 0.02, so the fraction
        // is 0.0133 / 0.02 = 0.667 and the ball is drawn two thirds of the way from stepStart to
        // the body's position.
        const float f = static_cast<float>(Runtime::Get().fixedStepFraction());
        const Vector2 from = checker->stepStart, to = rb->position();
        const Vector2 expected{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        const Vector2 drawn = Position(ball);
        worst = std::max(worst, (drawn - expected).magnitude());
        if ((drawn - to).magnitude() > 1e-3f) ++blended;
    };
    Step(60, kFrame60);
    EXPECT_EQ(draws, 59) << "every frame after the first step";
    EXPECT_LT(worst, 1e-4f) << "drawn on the way from the step before to the last one";
    EXPECT_GT(blended, 40) << "most frames fall between steps";
    EXPECT_GT(checker->checks, 170);
    EXPECT_EQ(checker->mismatches, 0) << "Update, LateUpdate and end-of-frame routines read the step pose";
}

// Runs an action in every Update: after the frame's steps, before it is drawn.
class EveryUpdate : public Behaviour {
public:
    std::function<void()> act;
    void Update() override {
        if (act) act();
    }
};

TEST_F(BodyInterpolationTest, TheDrawnPoseFollowsTheModeAndWhatCodeDid) {
    struct Case {
        const char* what;
        RigidbodyInterpolation2D mode;
        std::function<void(GameObject* ball)> once;
        std::function<void(GameObject* ball)> everyUpdate;
        // Where the frame is drawn, from the body's pose and velocity and the fraction.
        std::function<Vector2(Vector2 body, Vector2 velocity, float fraction)> expected;
    };
    // Extrapolation runs ahead of the body by the unspent part of a step: at a fraction of 0.5 and
    // 4 m/s that is 4 * 0.01 = 0.04. The other rows expect the body's pose or the place code
    // chose, without a blend.
    const Case cases[] = {
        {"no interpolation", RigidbodyInterpolation2D::None, nullptr, nullptr,
         [](Vector2 body, Vector2, float) { return body; }},
        {"extrapolation", RigidbodyInterpolation2D::Extrapolate, nullptr, nullptr,
         [](Vector2 body, Vector2 v, float f) { return body + v * (f * 0.02f); }},
        {"moved by code after the step", RigidbodyInterpolation2D::Interpolate, nullptr,
         [](GameObject* ball) { ball->transform()->SetPosition({3, 4, 0}); },
         [](Vector2, Vector2, float) { return Vector2{3, 4}; }},
        {"simulation off", RigidbodyInterpolation2D::Interpolate,
         [](GameObject*) { Physics2D::SetAutoSimulation(false); }, nullptr,
         [](Vector2 body, Vector2, float) { return body; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime::Get().Reset();
        GameObject* ball = FallingBall(c.mode);
        auto* rb = ball->GetComponent<Rigidbody2D>();
        Step(20, kFrame60);
        if (c.once) c.once(ball);
        // Repeated in every Update so that each checked frame has a move after its steps.
        if (c.everyUpdate) ball->AddComponent<EveryUpdate>()->act = [&c, ball] { c.everyUpdate(ball); };
        int checked = 0;
        probe_.onDraw = [&] {
            const float f = static_cast<float>(Runtime::Get().fixedStepFraction());
            // Close to a fraction of 0 the extrapolated pose and the body's pose nearly coincide,
            // so such a draw tells the modes apart poorly. Over six frames the fraction passes
            // through 0.833, 0.667, 0.5, 0.333, 0.167 and 0, which leaves enough draws to check.
            if (f < 0.1f) return;
            ++checked;
            const Vector2 expected = c.expected(rb->position(), rb->velocity(), f);
            EXPECT_LT((Position(ball) - expected).magnitude(), 1e-4f) << "fraction " << f;
        };
        Step(6, kFrame60);
        probe_.onDraw = nullptr;
        EXPECT_GT(checked, 2);
    }
}

// Works on the bits of the float, so even a last-digit difference or a changed sign of zero
// counts. The multiplier is odd, which makes the step reversible modulo 2^64: once two runs have
// differed in a value, equal values after it cannot bring the hashes together again.
uint64_t Mix(uint64_t hash, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    hash ^= bits;
    return hash * 1099511628211ull;
}

struct RunResult {
    uint64_t hash = 1469598103934665603ull;  // every frame's poses and velocities
    int asleep = 0;
    int drawnAway = 0;  // draws in which a body was shown off its step pose
};

// A box of mixed bodies stepped at 60 frames a second, with code moves, deactivation and
// settling, as the game's levels do.
constexpr int kPileFrames = 900;

RunResult RunPile(RigidbodyInterpolation2D mode, DrawProbe& probe) {
    Runtime::Get().Reset();
    Edges("Box", {{-4, 12}, {-4, 0}, {4, 0}, {4, 12}});
    std::vector<GameObject*> movers;
    for (int i = 0; i < 40; ++i) {
        // Nine columns from x = -3.2 to 3.2, filled row by row: body 13 falls in column 4 of row
        // 1, at (0, 1.9).
        const Vector2 at{-3.2f + 0.8f * static_cast<float>(i % 9), 1.0f + 0.9f * static_cast<float>(i / 9)};
        GameObject* go = i % 2 ? Ball("Ball", at, 0.35f) : StaticBox("Crate", at, {0.6f, 0.6f});
        // Ball brings its own body and StaticBox does not, so the crates become dynamic here.
        if (!go->GetComponent<Rigidbody2D>()) go->AddComponent<Rigidbody2D>();
        go->transform()->SetEulerAngles({0, 0, 7.0f * static_cast<float>(i)});
        go->GetComponent<Rigidbody2D>()->SetInterpolation(mode);
        movers.push_back(go);
    }
    RunResult result;
    probe.onDraw = [&] {
        for (GameObject* go : movers) {
            if (!go->activeInHierarchy()) continue;
            Vector2 body = go->GetComponent<Rigidbody2D>()->position();
            if ((Position(go) - body).magnitude() > 1e-4f) {
                ++result.drawnAway;
                break;
            }
        }
    };
    for (int frame = 0; frame < kPileFrames; ++frame) {
        if (frame == 150) movers[7]->transform()->SetPosition({0, 10, 0});
        if (frame == 200) movers[12]->SetActive(false);
        if (frame == 260) movers[12]->SetActive(true);
        Runtime::Get().Frame(kFrame60);
        for (GameObject* go : movers) {
            auto* rb = go->GetComponent<Rigidbody2D>();
            // Read after Frame has returned, when the transform should be back on the step pose. A
            // drawn pose left behind would get into the hash and set the modes apart.
            Vector3 p = go->transform()->position();
            result.hash =
                Mix(Mix(Mix(Mix(Mix(result.hash, p.x), p.y), rb->rotation()), rb->velocity().x), rb->velocity().y);
        }
    }
    // The callback refers to movers and result, which end with this function, while the probe
    // lives on.
    probe.onDraw = nullptr;
    for (GameObject* go : movers) result.asleep += go->GetComponent<Rigidbody2D>()->IsSleeping() ? 1 : 0;
    return result;
}

TEST_F(BodyInterpolationTest, TheSameSceneStepsToTheSameBitsWhateverTheBodiesAreDrawnWith) {
    const RunResult plain = RunPile(RigidbodyInterpolation2D::None, probe_);
    EXPECT_GT(plain.asleep, 20) << "the pile settles and sleeps";
    for (auto mode : {RigidbodyInterpolation2D::Interpolate, RigidbodyInterpolation2D::Extrapolate}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const RunResult drawn = RunPile(mode, probe_);
        EXPECT_GT(drawn.drawnAway, plain.drawnAway + 100) << "frames were drawn off the step poses";
        EXPECT_EQ(drawn.hash, plain.hash);
        EXPECT_EQ(drawn.asleep, plain.asleep) << "drawing wakes nothing";
    }
}

TEST_F(BodyInterpolationTest, WorkDoneWhileDrawingSeesTheStepPosesAndKeepsItsOwnMoves) {
    struct Case {
        const char* what;
        // Runs while the frame is drawn; returns what to check once the frame is over.
        std::function<std::function<void()>(GameObject* ball)> duringDraw;
    };
    const Case cases[] = {
        {"a query",
         [](GameObject* ball) -> std::function<void()> {
             auto* rb = ball->GetComponent<Rigidbody2D>();
             const Vector2 body = rb->position();
             // Has to come before the query, which puts the step pose back into the transform.
             EXPECT_GT((Position(ball) - body).magnitude(), 1e-3f) << "drawn off the step pose";
             EXPECT_EQ(Physics2D::OverlapPoint(body), ball->GetComponent<Collider2D>());
             EXPECT_EQ(Position(ball), body) << "the step pose is back";
             EXPECT_EQ(rb->position(), body) << "the body was not moved to the drawn pose";
             return nullptr;
         }},
        {"a move",
         [](GameObject* ball) -> std::function<void()> {
             ball->transform()->SetPosition({5, 5, 0});
             return [ball] { EXPECT_EQ(Position(ball), (Vector2{5, 5})) << "the move stays"; };
         }},
        {"a deactivation",
         [](GameObject* ball) -> std::function<void()> {
             Vector2 body = ball->GetComponent<Rigidbody2D>()->position();
             ball->SetActive(false);
             EXPECT_EQ(Position(ball), body);
             return nullptr;
         }},
        {"an immediate destruction",
         [](GameObject* ball) -> std::function<void()> {
             DestroyImmediate(ball);
             return nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime::Get().Reset();
        GameObject* ball = FallingBall(RigidbodyInterpolation2D::Interpolate);
        // Twenty frames are 0.333 s or 16.67 steps, a fraction of 0.667, so the loop below goes
        // on. The draw under test comes one frame later: from 0.5 the fraction moves to 0.5 +
        // 0.833 - 1 = 0.333, well short of the step pose.
        Step(20, kFrame60);
        // A frame that falls between steps.
        while (Runtime::Get().fixedStepFraction() > 0.5) Step(1, kFrame60);
        std::function<void()> afterwards;
        bool drawn = false;
        probe_.onDraw = [&] {
            if (drawn) return;
            drawn = true;
            afterwards = c.duringDraw(ball);
        };
        Step(1, kFrame60);
        probe_.onDraw = nullptr;
        ASSERT_TRUE(drawn);
        if (afterwards) afterwards();
        Step(3, kFrame60);
    }
}

TEST_F(BodyInterpolationTest, ATeleportedBodyIsDrawnFromWhereItWasPutNotSweptThere) {
    GameObject* ball = FallingBall(RigidbodyInterpolation2D::Interpolate);
    Step(20, kFrame60);
    ball->transform()->SetPosition({-30, 40, 0});
    float farthest = 0.0f;
    // Six frames of ordinary falling from about 3 m/s cover under 0.4, whereas a blend with the
    // old pose near y = 19 would show the ball tens of units away.
    probe_.onDraw = [&] { farthest = std::max(farthest, (Position(ball) - Vector2{-30, 40}).magnitude()); };
    Step(6, kFrame60);
    EXPECT_LT(farthest, 0.5f);
}

}  // namespace
