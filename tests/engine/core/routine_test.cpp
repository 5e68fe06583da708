/*
 * Exercises coroutines owned by behaviours, from the first wait to the freeing of their frames.
 * Tests start a routine on a behaviour, step whole frames by hand, then compare a trace of frame
 * numbers or the scheduler's live count. The live count matters as much as the trace: a routine
 * that never resumes but is still held would otherwise go unnoticed. Later tests cover routines
 * that are stopped, fail, or lose their owner midway, and timed calls that share the scaled clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Keeps a trace of which frame each routine step ran in.
class Runner : public Behaviour {
public:
    // Entries read "what@frame". The count is 0 until the first Step, so "a@0" ran inside
    // StartCoroutine and "b@1" in the first stepped frame.
    std::vector<std::string> trace;
    bool flag = false;
    // Kept on the Runner because a Guard dies together with the routine frame that holds it.
    int destructed = 0;

    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine Seconds(float s) {
        Mark("begin");
        co_await WaitForSeconds{s};
        Mark("end");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        Mark("end");
    }
    Routine Frames() {
        Mark("a");
        co_await NextFrame{};
        Mark("b");
        co_await NextFrame{};
        Mark("c");
    }
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        Mark("until");
        co_await WaitWhile{[this] { return flag; }};
        Mark("while");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate{};
        // The label depends on where the routine is resumed, so a resume in the ordinary update
        // shows up as "fixed-outside".
        Mark(Time::inFixedTimeStep() ? "fixed-in-step" : "fixed-outside");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Mark("eof1");
        co_await WaitForEndOfFrame{};
        Mark("eof2");
    }
    Routine Child() {
        Mark("child-begin");
        co_await NextFrame{};
        Mark("child-end");
    }
    Routine Parent() {
        co_await Child();
        Mark("parent-after");
    }
    // The loop in Guarded never ends, so this destructor can run only when the suspended routine's
    // frame is destroyed from outside.
    struct Guard {
        Runner* r;
        ~Guard() { ++r->destructed; }
    };
    Routine Guarded() {
        Guard g{this};
        while (true) co_await NextFrame{};
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

// Any object with keepWaiting() can be awaited. Each call counts down, so the number of calls
// matters: from 3, the first two calls return true (2 and 1 left) and the third returns false.
struct Countdown {
    int left;
    bool keepWaiting() { return --left > 0; }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        runner = GameObject::Create("R")->AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, WaitForSecondsLastsAtLeastOneFrameAndUsesScaledTime) {
    struct Case {
        float seconds;
        float timeScale;
        int frames;  // frames stepped at 0.1 s
        bool ended;
    };
    // With 0.1 s frames, a wait of 0.25 s is still short after two frames (0.2) and over after
    // three (0.3). At scale 0.5 each frame adds 0.05, so 0.1 s takes two; at scale 0 no number of
    // frames is enough. A wait of 0 still lasts until the next frame.
    const Case cases[] = {
        {0.0f, 1.0f, 0, false}, {0.0f, 1.0f, 1, true}, {0.25f, 1.0f, 2, false},
        {0.25f, 1.0f, 3, true}, {0.1f, 0.0f, 20, false}, {0.1f, 0.5f, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << "s scale " << c.timeScale << " frames " << c.frames);
        // Reset removes the objects, so the runner from SetUp is gone and a new one is needed for
        // each case. The time scale is set after it, to hold for the steps below.
        Runtime::Get().Reset();
        runner = GameObject::Create("R")->AddComponent<Runner>();
        Time::SetTimeScale(c.timeScale);
        runner->StartCoroutine(runner->Seconds(c.seconds));
        Step(c.frames, 0.1f);
        // "begin" is recorded as soon as the routine starts, so two entries mean that the wait has
        // ended.
        EXPECT_EQ(runner->trace.size() == 2, c.ended);
    }
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    runner->StartCoroutine(runner->Realtime(0.15f));
    // One frame gives 0.1 s of the 0.15 s, two give 0.2 s, though scaled time stands still.
    Step(1, 0.1f);
    EXPECT_TRUE(runner->trace.empty());
    Step(1, 0.1f);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"end@2"}));
}

TEST_F(RoutineTest, StartCoroutineRunsToTheFirstWaitAndNextFrameResumesOncePerFrame) {
    runner->StartCoroutine(runner->Frames());
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"a@0"}));
    Step(2);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
}

TEST_F(RoutineTest, ConditionsAreCheckedFromTheFrameAfterTheWaitBegan) {
    runner->flag = true;
    runner->StartCoroutine(runner->Until());
    // The flag is already true, yet starting the routine does not look at it; the first check
    // comes in frame 1.
    EXPECT_TRUE(runner->trace.empty());
    Step();
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"until@1"}));
    Step(3);
    EXPECT_EQ(runner->trace.size(), 1u);
    runner->flag = false;
    // Frames 2 to 4 kept waiting on the true flag, so this is frame 5.
    Step();
    EXPECT_EQ(runner->trace.back(), "while@5");
}

TEST_F(RoutineTest, KeepWaitingObjectsAreAskedOncePerFrame) {
    struct Holder : Behaviour {
        bool done = false;
        Routine Wait() {
            co_await Countdown{3};
            done = true;
        }
    };
    auto* h = GameObject::Create("H")->AddComponent<Holder>();
    h->StartCoroutine(h->Wait());
    Step(2);
    EXPECT_FALSE(h->done);
    Step(1);
    EXPECT_TRUE(h->done);
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesInsideTheFixedStep) {
    runner->StartCoroutine(runner->Fixed());
    // This frame is too short to reach a fixed step; the second 0.01 s frame brings one.
    Step(1, 0.01f);
    EXPECT_TRUE(runner->trace.empty());
    Step(1, 0.01f);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"fixed-in-step@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesThisFrameAndAgainAtTheNextFramesEnd) {
    runner->StartCoroutine(runner->EndOfFrame());
    Step();
    // The second wait begins during the end-of-frame pass itself and must not be served by that
    // same pass, or "eof2@1" would appear here.
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"eof1@1"}));
    Step();
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"eof1@1", "eof2@2"}));
}

TEST_F(RoutineTest, ANestedRoutineResumesItsCallerInTheStepItEnds) {
    runner->StartCoroutine(runner->Parent());
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"child-begin@0"}));
    Step();
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"child-begin@0", "child-end@1", "parent-after@1"}));
}

TEST_F(RoutineTest, DeactivatingTheOwnerMidWaitDropsTheRoutineAndRunsItsDestructors) {
    runner->StartCoroutine(runner->Seconds(0.5f));
    runner->StartCoroutine(runner->Guarded());
    Step(2);
    runner->gameObject()->SetActive(false);
    // Checked before any further step: deactivation frees the routine frames at once, not at the
    // next frame.
    EXPECT_EQ(runner->destructed, 1);
    runner->gameObject()->SetActive(true);
    // Reactivating the object does not bring its routines back, however many frames follow.
    Step(60);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"begin@0"}));
    EXPECT_EQ(RoutineScheduler::Get().liveCount(), 0);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    runner->StartCoroutine(runner->Frames());
    runner->SetEnabled(false);
    Step(2);
    EXPECT_EQ(runner->trace.back(), "c@2");
}

TEST_F(RoutineTest, DestroyingTheOwnerNeverResumesTheRoutine) {
    runner->StartCoroutine(runner->Frames());
    Destroy(runner->gameObject());
    Step(3);
    // The runner may no longer be read here, so the scheduler's count is the evidence.
    EXPECT_EQ(RoutineScheduler::Get().liveCount(), 0);
}

TEST_F(RoutineTest, StopCoroutineAndStartingOnAnInactiveObject) {
    Coroutine c = runner->StartCoroutine(runner->Frames());
    runner->StopCoroutine(c);
    Step(3);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"a@0"}));

    LogCapture log;
    runner->gameObject()->SetActive(false);
    // A refused start returns a false handle and does not run the body even to its first wait, so
    // "a" is not recorded again.
    Coroutine none = runner->StartCoroutine(runner->Frames());
    EXPECT_FALSE(none);
    EXPECT_TRUE(log.Contains("inactive"));
    EXPECT_EQ(runner->trace.size(), 1u);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    runner->StartCoroutine(runner->Throws());
    // Started after the throwing routine, so it is resumed after the exception in frame 1 and
    // shows that the pass carries on.
    runner->StartCoroutine(runner->Frames());
    Step(2);
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_EQ(runner->trace.back(), "c@2");
    EXPECT_EQ(RoutineScheduler::Get().liveCount(), 0);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheySuspended) {
    struct Orderly : Behaviour {
        std::vector<int>* out;
        Routine Tick(int id) {
            co_await NextFrame{};
            out->push_back(id);
        }
    };
    std::vector<int> order;
    auto* a = GameObject::Create("A")->AddComponent<Orderly>();
    auto* b = GameObject::Create("B")->AddComponent<Orderly>();
    a->out = b->out = &order;
    a->StartCoroutine(a->Tick(1));
    b->StartCoroutine(b->Tick(2));
    a->StartCoroutine(a->Tick(3));
    Step();
    // The order is that of suspension across owners; resuming owner by owner would give 1, 3, 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, ARoutineStoppedFromInsideItselfNeverStartsTheRoutineItThenAwaitsAndFreesIt) {
    struct SelfStopper : Behaviour {
        bool nestedRan = false;
        // The parameter is copied into the coroutine frame, so the token's use count shows whether
        // that frame still exists.
        Routine Nested(std::shared_ptr<int> /*token*/) {
            nestedRan = true;
            co_await NextFrame{};
        }
        Routine Run(std::shared_ptr<int> token) {
            co_await NextFrame{};
            // The routine is still executing here and runs on to its next co_await. The call to
            // Nested has by then made a second frame holding a token, which must be freed although
            // it never starts.
            StopAllCoroutines();
            co_await Nested(token);
        }
    };
    auto token = std::make_shared<int>(0);
    auto* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run(token));
    Step(2);
    EXPECT_FALSE(s->nestedRan);
    EXPECT_EQ(token.use_count(), 1) << "a routine frame holding a copy of the token was never freed";
    EXPECT_EQ(RoutineScheduler::Get().liveCount(), 0);
}

// A stopped routine's slot goes to the next routine started; the old routine's wait entry still
// names the slot and must not resume the new routine at the old one's wait.
TEST_F(RoutineTest, ARoutineStartedInTheSlotOfAStoppedOneResumesOnlyAtItsOwnWait) {
    struct Reuser : Behaviour {
        int lateUpdates = 0;
        std::vector<int> lateUpdatesSeen;  // at each resume
        void LateUpdate() override { ++lateUpdates; }
        Routine EveryFrame() {
            while (true) co_await NextFrame{};
        }
        Routine AtEndOfFrame() {
            while (true) {
                co_await WaitForEndOfFrame{};
                lateUpdatesSeen.push_back(lateUpdates);
            }
        }
    };
    auto* r = GameObject::Create("R")->AddComponent<Reuser>();
    Coroutine first = r->StartCoroutine(r->EveryFrame());
    r->StopCoroutine(first);
    Coroutine second = r->StartCoroutine(r->AtEndOfFrame());
    // Without the shared slot the rest of the test would prove nothing, so this is a precondition.
    ASSERT_EQ(second.slot, first.slot);
    Step(3);
    // One LateUpdate has run by each frame's end. A resume at the old routine's wait would add an
    // entry or show a count that lags behind.
    EXPECT_EQ(r->lateUpdatesSeen, (std::vector<int>{1, 2, 3}));
    // The slot is in use again, so a handle must be told apart by more than its slot number.
    EXPECT_FALSE(RoutineScheduler::Get().IsRunning(first));
    EXPECT_TRUE(RoutineScheduler::Get().IsRunning(second));
}

TEST_F(RoutineTest, RoutinesAwaitingARunningRoutineThatIsStoppedGoOnAtTheNextRoutineStep) {
    struct Waiter : Behaviour {
        std::vector<std::string> trace;
        Routine Forever() {
            while (true) co_await NextFrame{};
        }
        // Both parameters are taken by value, so they live in the coroutine frame; a reference to
        // the temporary string would dangle after the first wait.
        Routine WaitFor(Coroutine running, std::string name) {
            co_await running;
            trace.push_back(name + "@" + std::to_string(Time::frameCount()));
        }
    };
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    Coroutine forever = w->StartCoroutine(w->Forever());
    w->StartCoroutine(w->WaitFor(forever, "first"));
    w->StartCoroutine(w->WaitFor(forever, "second"));  // a second waiter polls for the end
    Step(2);
    EXPECT_TRUE(w->trace.empty());
    w->StopCoroutine(forever);
    Step(1);
    // Both waiters must go on in frame 3, but their order within it is left open.
    std::sort(w->trace.begin(), w->trace.end());
    EXPECT_EQ(w->trace, (std::vector<std::string>{"first@3", "second@3"}));
    EXPECT_EQ(RoutineScheduler::Get().liveCount(), 0);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsSafely) {
    struct Suicidal : Behaviour {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            gameObject()->SetActive(false);
            // Deactivation stops the routine while it is running; it reaches this wait and is
            // never resumed from it.
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<Suicidal>();
    s->StartCoroutine(s->Run());
    Step(3);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(RoutineScheduler::Get().liveCount(), 0);
}

TEST_F(RoutineTest, TimedCallsAndDelayedDestroyFollowScaledTime) {
    struct Caller : Behaviour {
        int calls = 0;
        void Ping() { ++calls; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    c->Invoke(&Caller::Ping, 0.3f);
    GameObject* doomed = GameObject::Create("D");
    // The Ref turns false when the object is destroyed, whereas the raw pointer could not be
    // tested then.
    Ref<GameObject> doomedRef(doomed);
    Destroy(doomed, 0.3f);

    Time::SetTimeScale(0.0f);
    Step(10, 0.1f);
    EXPECT_EQ(c->calls, 0);
    EXPECT_TRUE(doomedRef);
    Time::SetTimeScale(1.0f);
    // This makes 0.2 s of the 0.3 s. The next two frames reach 0.4 s, which leaves room for
    // rounding in the sum of 0.1 s steps.
    Step(2, 0.1f);
    EXPECT_EQ(c->calls, 0);
    Step(2, 0.1f);
    EXPECT_EQ(c->calls, 1);
    EXPECT_FALSE(doomedRef);

    c->Invoke(&Caller::Ping, 0.1f);
    EXPECT_TRUE(c->IsInvoking(&Caller::Ping));
    c->CancelInvoke(&Caller::Ping);
    Step(5, 0.1f);
    EXPECT_EQ(c->calls, 1);

    c->InvokeRepeating(&Caller::Ping, 0.1f, 0.1f);
    Step(5, 0.1f);
    // One call was counted earlier, so five frames need to add only four, which allows for a
    // rounding slip of one frame.
    EXPECT_GE(c->calls, 5);
    // The repeating call is still scheduled here; nothing cancels it before its owner is
    // destroyed.
    Destroy(c->gameObject());
    Step(1);
    EXPECT_EQ(Runtime::Get().HasInvoke(nullptr, nullptr), false);
}

}  // namespace
