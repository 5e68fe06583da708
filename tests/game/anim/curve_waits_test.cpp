#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/anim/curve_yield.h"
#include "game/anim/wait_curve.h"
#include "game/anim/wait_curves.h"
#include "game/anim/wait_no_curve.h"
#include "game/anim/wait_while.h"
#include "tests/support/engine_fixture.h"

namespace curve_waits_test {

// Runs a piece of test code in its first Update, the way game code starts animations from
// inside a frame, and waits on whatever it is handed in a routine of its own.
class Host : public engine::Behaviour {
public:
    std::function<void()> onFirstUpdate;
    float resumedAt = -1.0f;

    void Update() override {
        if (!onFirstUpdate) return;
        auto run = std::move(onFirstUpdate);
        onFirstUpdate = {};
        run();
    }
    engine::Routine Await(std::shared_ptr<game::CurveYield> wait) {
        co_await *wait;
        resumedAt = engine::Time::time();
    }
    engine::Routine AwaitWhile(std::function<bool()> predicate) {
        co_await game::WaitWhile(std::move(predicate));
        resumedAt = engine::Time::time();
    }
};

}  // namespace curve_waits_test

namespace {

using curve_waits_test::Host;
using engine::AnimationCurve;
using engine::Vector2;

// Frames of 1/8 s: every elapsed time and clock reading in these tests is exact in binary.
constexpr float kTick = 0.125f;

struct Update {
    Vector2 value;
    float time;  // frame clock when it came
};

class CurveWaitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = engine::GameObject::Create("LevelManager")->AddComponent<Host>();
        Step(1, kTick);  // the clock stands at one frame
    }
    void Frames(int n) { Step(n, kTick); }
    // Runs frames until the wait stops waiting; returns the clock of the frame it ended in.
    float RunUntilDone(const game::CurveYield& wait, int limit = 100) {
        for (int i = 0; i < limit && wait.keepWaiting(); ++i) Frames(1);
        EXPECT_FALSE(wait.keepWaiting()) << "the wait never ended";
        return engine::Time::time();
    }
    game::WaitCurve::Update Recorder() {
        return [this](Vector2 v) { updates.push_back({v, engine::Time::time()}); };
    }

    Host* host = nullptr;
    std::vector<Update> updates;
};

TEST_F(CurveWaitTest, ACurveWaitEndsOnTheFirstFramePastItsLastKeyWithTheEndValues) {
    // x reaches its last key at 0.5 s, y at 1 s: the run lasts 1 s and x holds from 0.5 s on.
    std::shared_ptr<game::WaitCurve> wait;
    float startedAt = 0.0f;
    host->onFirstUpdate = [&] {
        startedAt = engine::Time::time();
        wait = game::WaitCurve::Start(host, AnimationCurve::Linear(0, 0, 0.5f, 2), AnimationCurve::Linear(0, 0, 1, 4),
                                      Recorder());
        host->StartCoroutine(host->Await(wait));
    };
    Frames(1);
    ASSERT_NE(wait, nullptr);
    ASSERT_FALSE(updates.empty()) << "the first step runs when the wait is made";
    // The first value is one frame's duration in, never the value at 0.
    EXPECT_FLOAT_EQ(updates.front().value.x, 2.0f * kTick / 0.5f);
    EXPECT_FLOAT_EQ(updates.front().value.y, 4.0f * kTick);

    const float endedAt = RunUntilDone(*wait);
    EXPECT_EQ(endedAt, startedAt + 1.0f + kTick) << "the end test is on the frame clock: time > start + 1 s";
    EXPECT_EQ(updates.back().value.x, 2.0f);
    EXPECT_EQ(updates.back().value.y, 4.0f);
    // Values run on the summed frame durations: one per frame and two in the first (the wait
    // was made before that frame's end), so they run a frame ahead of the clock.
    for (size_t i = 0; i < updates.size(); ++i) {
        const float elapsed = kTick * static_cast<float>(i + 1);
        SCOPED_TRACE(elapsed);
        EXPECT_FLOAT_EQ(updates[i].value.x, elapsed >= 0.5f ? 2.0f : 4.0f * elapsed);
    }
    EXPECT_EQ(host->resumedAt, -1.0f) << "the waiting routine resumes in the routine step of the next frame";
    Frames(1);
    EXPECT_EQ(host->resumedAt, endedAt + kTick);
}

TEST_F(CurveWaitTest, TheStepCallbackRunsOnceOnTheFirstFrameWhoseElapsedTimeMeetsTheCondition) {
    struct Case {
        const char* name;
        std::function<bool(float)> condition;
        std::vector<float> callbacksAt;  // the elapsed time each run of the callback saw
        float lastStep;
    };
    const Case cases[] = {
        {"half way through", [](float elapsed) { return elapsed >= 0.5f; }, {0.5f}, 0.5f},
        // At elapsed 0 the condition holds, but lastStep stays 0, so it is asked again once.
        {"from the start", [](float) { return true; }, {0.0f, kTick}, kTick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        updates.clear();
        std::vector<float> callbacksAt;
        float lastSeen = 0.0f;  // what the condition was last asked with
        std::shared_ptr<game::WaitCurve> wait;
        host->onFirstUpdate = [&] {
            wait = game::WaitCurve::Start(
                host, AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 0, 1, 1), Recorder(),
                [&](float elapsed) {
                    lastSeen = elapsed;
                    return c.condition(elapsed);
                },
                [&] { callbacksAt.push_back(lastSeen); });
        };
        Frames(1);
        ASSERT_NE(wait, nullptr);
        RunUntilDone(*wait);
        EXPECT_EQ(callbacksAt, c.callbacksAt);
        EXPECT_EQ(wait->lastStep, c.lastStep);
        // The condition sees the time before the frame's advance; the updates come after it.
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates.front().value.x, kTick);
    }
}

TEST_F(CurveWaitTest, TheFinishCallbackRunsBeforeTheFinishEventAndBothRunOnce) {
    std::vector<std::string> order;
    std::shared_ptr<game::WaitCurve> wait;
    host->onFirstUpdate = [&] {
        wait = game::WaitCurve::Start(
            host, AnimationCurve::Linear(0, 0, 0.25f, 1), AnimationCurve::Linear(0, 0, 0.25f, 1), [](Vector2) {}, {},
            {}, [&] { order.push_back(wait->keepWaiting() ? "callback while waiting" : "callback"); });
        wait->OnFinished.AddListener([&] { order.push_back("event"); });
    };
    Frames(1);
    RunUntilDone(*wait);
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "event"}));
}

TEST_F(CurveWaitTest, AnEasedWaitPassesTheMidpointHalfWayAndEndsTheFrameAfterItsCurves) {
    std::shared_ptr<game::WaitNoCurve> wait;
    float startedAt = 0.0f;
    host->onFirstUpdate = [&] {
        startedAt = engine::Time::time();
        wait = game::WaitNoCurve::Start(host, {0, 0}, {2, 4}, 0.75f, Recorder());
    };
    Frames(1);
    ASSERT_NE(wait, nullptr);
    const float endedAt = RunUntilDone(*wait);
    // The inner curve wait ends on the first frame past 0.75 s; this one hears of it the frame after.
    EXPECT_EQ(endedAt, startedAt + 0.75f + 2 * kTick);
    ASSERT_GE(updates.size(), 6u);
    // Elapsed 0.375 s, half of 0.75 s, is the third update.
    EXPECT_NEAR(updates[2].value.x, 1.0f, 1e-5f);
    EXPECT_NEAR(updates[2].value.y, 2.0f, 1e-5f);
    // Eased in and out: a quarter of the way in the value has gone less than a quarter.
    const float s = 0.125f / 0.75f;
    EXPECT_NEAR(updates[0].value.x, 2.0f * (3 * s * s - 2 * s * s * s), 1e-5f);
    EXPECT_EQ(updates.back().value.x, 2.0f);
    EXPECT_EQ(updates.back().value.y, 4.0f);
}

TEST_F(CurveWaitTest, AnEasedWaitOfNoDurationGoesStraightToItsEndValue) {
    std::shared_ptr<game::WaitNoCurve> wait;
    host->onFirstUpdate = [&] { wait = game::WaitNoCurve::Start(host, {1, 1}, {3, -2}, 0.0f, Recorder()); };
    Frames(1);
    RunUntilDone(*wait);
    ASSERT_FALSE(updates.empty());
    for (const Update& u : updates) {
        EXPECT_EQ(u.value.x, 3.0f);
        EXPECT_EQ(u.value.y, -2.0f);
    }
}

TEST_F(CurveWaitTest, ACurveWaitLastsAsManyFramesLateInAGameAsAtItsStart) {
    // The game's own frames of 1/60 s, whose sums land a hair past whole durations: whether a
    // frame is past the end must not depend on how far the clock has run, or a level played
    // again in the same process would fall differently.
    constexpr float kGameFrame = 1.0f / 60.0f;
    const auto framesOfWait = [&](double clockAt, float seconds) {
        engine::Time::state().scaledTime = clockAt;
        std::shared_ptr<game::WaitCurve> wait;
        host->onFirstUpdate = [&] {
            wait = game::WaitCurve::Start(host, AnimationCurve::Linear(0, 0, seconds, 1),
                                          AnimationCurve::Linear(0, 0, seconds, 1), [](Vector2) {});
        };
        Step(1, kGameFrame);
        int frames = 0;
        for (; frames < 600 && wait && wait->keepWaiting(); ++frames) Step(1, kGameFrame);
        return frames;
    };
    for (const float seconds : {0.2f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(seconds);
        const int early = framesOfWait(0.0, seconds);
        EXPECT_GE(static_cast<float>(early) * kGameFrame, seconds);
        for (const double clockAt : {7.0, 30.0, 600.0, 36000.0}) {
            SCOPED_TRACE(clockAt);
            EXPECT_EQ(framesOfWait(clockAt, seconds), early);
        }
    }
}

TEST_F(CurveWaitTest, AGroupWaitKeepsWaitingUntilItsLastMemberEndsAndThenLetsGoOfThem) {
    std::shared_ptr<game::WaitCurve> shortWait;
    std::shared_ptr<game::WaitCurve> longWait;
    host->onFirstUpdate = [&] {
        shortWait = game::WaitCurve::Start(host, AnimationCurve::Linear(0, 0, 0.5f, 1),
                                           AnimationCurve::Linear(0, 0, 0.5f, 1), [](Vector2) {});
        longWait = game::WaitCurve::Start(host, AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 0, 1, 1),
                                          [](Vector2) {});
    };
    Frames(1);
    game::WaitCurves group({shortWait, longWait});
    EXPECT_EQ(shortWait->OnFinished.count(), 1);

    RunUntilDone(*shortWait);
    EXPECT_EQ(group.finished, 1);
    EXPECT_TRUE(group.keepWaiting()) << "one member is still running";

    RunUntilDone(*longWait);
    EXPECT_EQ(group.finished, 2);
    EXPECT_FALSE(group.keepWaiting()) << "the first check after the last member ends";
    EXPECT_EQ(shortWait->OnFinished.count(), 0) << "the group no longer listens";
    EXPECT_EQ(longWait->OnFinished.count(), 0);
}

TEST_F(CurveWaitTest, AGroupWaitDroppedEarlyIsNotCalledByItsMembersAfterwards) {
    std::shared_ptr<game::WaitCurve> member;
    host->onFirstUpdate = [&] {
        member = game::WaitCurve::Start(host, AnimationCurve::Linear(0, 0, 0.25f, 1),
                                        AnimationCurve::Linear(0, 0, 0.25f, 1), [](Vector2) {});
    };
    Frames(1);
    { game::WaitCurves group({member, nullptr}); }
    EXPECT_EQ(member->OnFinished.count(), 0);
    RunUntilDone(*member);  // reports to no one; a dangling group would be called here
}

TEST_F(CurveWaitTest, ACurveWaitOnAnInactiveObjectJumpsToItsEnd) {
    host->gameObject()->SetActive(false);
    const auto wait = game::WaitCurve::Start(host, AnimationCurve::Linear(0, 0, 1, 5),
                                             AnimationCurve::Linear(0, 0, 2, 7), Recorder());
    EXPECT_FALSE(wait->keepWaiting());
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].value.x, 5.0f);
    EXPECT_EQ(updates[0].value.y, 7.0f);
}

TEST_F(CurveWaitTest, AConditionWaitResumesOnTheFirstFrameItsPredicateIsFalse) {
    bool holding = true;
    host->StartCoroutine(host->AwaitWhile([&] { return holding; }));
    Frames(3);
    EXPECT_EQ(host->resumedAt, -1.0f);
    holding = false;
    Frames(1);
    EXPECT_EQ(host->resumedAt, engine::Time::time());
}

}  // namespace
