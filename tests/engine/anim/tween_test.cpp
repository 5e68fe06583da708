/*
 * Starts tweens and sequences on real objects, steps the engine by fixed frames and compares
 * positions, callback order and handle state. Tween times come from the frame clock, so the tests
 * turn seconds into whole frames and expect callbacks in numbered frames. Callbacks write to a
 * shared call list through Log, or to a local counter where only the number of calls matters.
 * Handles such as Tween and Sequence remain usable after the tween has ended, which the tests on
 * killing, destroying and refusing tweens depend on. Tests that loop over a table reset the
 * runtime before each case, so no tween or object carries over.
 */
#include "engine/anim/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tween_shortcuts.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "tests/engine/anim/anim_test_support.h"

using namespace engine;
using anim_test::Tinted;

namespace {

class TweenTest : public anim_test::AnimTest {
protected:
    // Frames of 1/16 s: exact in binary, so tween times land on frame boundaries.
    static constexpr float kStep = 0.0625f;

    // Tests count on a new object starting at position 0 unless they move it themselves.
    Transform* MakeObject(const char* name = "Mover") { return GameObject::Create(name)->transform(); }
    // Rounds to the nearest whole frame: 0.1 s is 1.6 frames, plus 0.5 is 2.1, cut to 2 frames or
    // 0.125 s. Adding 0.5 rounds correctly for times that are not negative.
    void Seconds(float s) { Step(static_cast<int>(s / kStep + 0.5f), kStep); }
    // Static, so callbacks written as lambdas without a capture can call it.
    static void Log(std::string what) { calls().push_back(std::move(what) + "@" + std::to_string(Time::frameCount())); }
};

TEST_F(TweenTest, EasesShapeTheValueAtFixedTimes) {
    struct Case {
        Ease ease;  // Unset: none given, the default
        float at;
        float expected;
    };
    // Known points of the Penner curves over 0 -> 10 in one second.
    const Case cases[] = {
        {Ease::Unset, 0.5f, 7.5f},  // the default is OutQuad
        {Ease::OutQuad, 0.25f, 4.375f},     {Ease::Linear, 0.25f, 2.5f},   {Ease::Linear, 0.75f, 7.5f},
        {Ease::InQuad, 0.5f, 2.5f},         {Ease::InCubic, 0.5f, 1.25f},  {Ease::InOutQuad, 0.25f, 1.25f},
        {Ease::InOutExpo, 0.25f, 0.15625f}, {Ease::InOutExpo, 0.5f, 5.0f}, {Ease::InOutExpo, 0.75f, 9.84375f},
        {Ease::OutCubic, 0.5f, 8.75f},      {Ease::InSine, 1.0f, 10.0f},   {Ease::OutBack, 1.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << EaseName(c.ease) << " at " << c.at);
        // Drops the previous case's tween and object, so each case starts with a fresh clock and
        // world.
        Runtime::Get().Reset();
        Transform* t = MakeObject();
        Tween tween = DOMoveX(t, 10.0f, 1.0f);
        // Leaving the call out for Unset tests the default of a tween that was given no ease,
        // rather than an explicit Unset.
        if (c.ease != Ease::Unset) tween.SetEase(c.ease);
        Seconds(c.at);
        // Moving from 0 to 10 makes each expected value ten times the ease: InOutExpo at 0.25 is
        // 0.015625, so x is 0.15625.
        EXPECT_NEAR(t->position().x, c.expected, 1e-3f);
    }
}

TEST_F(TweenTest, ReadsTheStartValueWhenTheDelayEnds) {
    Transform* t = MakeObject();
    DOMoveX(t, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_EQ(t->position().x, 0.0f) << "nothing moves during the delay";
    t->SetPosition({4, 0, 0});  // moved by code while the tween waits
    // The first 0.25 s use up the rest of the delay and the other 0.5 s are half the tween: 4 +
    // (10 - 4) * 0.5 = 7. Had the start been read at creation, x would be 5.
    Seconds(0.25f + 0.5f);
    EXPECT_NEAR(t->position().x, 7.0f, 1e-3f) << "half way from 4 (where it was when the delay ended) to 10";
}

TEST_F(TweenTest, CallbacksRunInOrderAndCompleteOnlyOnce) {
    Transform* t = MakeObject();
    int updates = 0;
    DOLocalMove(t, {1, 2, 0}, 0.25f)
        .OnStart([] { Log("start"); })
        .OnUpdate([&] { ++updates; })
        .OnComplete([] { Log("complete"); })
        .OnKill([] { Log("kill"); });
    Seconds(1.0f);
    // 0.25 s is 4 frames, so the tween completes in frame 4 and is killed in the same frame, after
    // OnComplete. The 12 frames left of the second add nothing.
    EXPECT_EQ(calls(), (std::vector<std::string>{"start@1", "complete@4", "kill@4"}));
    // The completing frame counts as an update too.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(t->localPosition(), (Vector3{1, 2, 0}));
}

TEST_F(TweenTest, KillByTargetEndsEveryTweenOnItAndNoOther) {
    Transform* a = MakeObject("A");
    Transform* b = MakeObject("B");
    Tween moveA = DOMoveX(a, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([] { Log("a complete"); });
    DOScale(a, 3.0f, 1.0f).OnKill([] { Log("a scale killed"); });
    DOMoveX(b, 10.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);

    EXPECT_TRUE(Tween::IsTweening(a));
    // Returns how many tweens it ended: the move and the scale on a, but not the move on b.
    EXPECT_EQ(Tween::Kill(a), 2);
    const float stoppedAt = a->position().x;
    Seconds(1.0f);

    EXPECT_EQ(a->position().x, stoppedAt) << "a stays where it was killed";
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_EQ(b->position().x, 10.0f) << "b finishes";
    // 0.5 s is 8 frames, and the kill runs its callback at once, before frame 9.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a scale killed@8"})) << "kill runs OnKill, not OnComplete";
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    Transform* t = MakeObject();
    int completed = 0;
    Tween tween = DOMoveY(t, 4.0f, 1.0f).OnComplete([&] { ++completed; });
    // Rounds to two frames, so the tween is still far from its end when it is killed.
    Seconds(0.1f);
    tween.Kill(true);
    EXPECT_EQ(t->position().y, 4.0f);
    EXPECT_EQ(completed, 1);
    Seconds(1.0f);
    EXPECT_EQ(completed, 1);
    // A tween killed with completion still reports itself as complete, although its handle is no
    // longer active.
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutAnyCallback) {
    Transform* t = MakeObject();
    int callbacks = 0;
    Tween tween = DOMoveX(t, 10.0f, 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; }).OnKill([&] {
        ++callbacks;
    });
    Seconds(0.25f);
    Destroy(t->gameObject());
    Step(1, kStep);  // the object still works until the end of this frame
    // Taken after the extra step because the object lives until that frame ends, so an update may
    // still be counted in it. From here on not even OnKill may run.
    const int before = callbacks;
    Seconds(1.5f);
    EXPECT_EQ(callbacks, before);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
}

TEST_F(TweenTest, UnscaledTweensRunUnderTimeScaleZeroAndScaledOnesWait) {
    Transform* scaled = MakeObject("Scaled");
    Transform* unscaled = MakeObject("Unscaled");
    DOMoveX(scaled, 1.0f, 0.5f);
    // SetUpdate(true) puts the tween on unscaled time, so a time scale of 0 does not hold it.
    DOMoveX(unscaled, 1.0f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Seconds(1.0f);
    EXPECT_EQ(scaled->position().x, 0.0f);
    EXPECT_EQ(unscaled->position().x, 1.0f);
    Time::SetTimeScale(1.0f);
    // The scaled tween needs its full 0.5 s now, as none of the stopped second counted towards it.
    Seconds(0.5f);
    EXPECT_EQ(scaled->position().x, 1.0f);
}

TEST_F(TweenTest, LoopTypesReplayForwardBackwardOrOnward) {
    struct Case {
        LoopType type;
        float at;
        float expected;
    };
    // 0 -> 1 in 0.5 s, linear, three loops.
    const Case cases[] = {
        {LoopType::Restart, 0.75f, 0.5f},     {LoopType::Restart, 1.5f, 1.0f},     {LoopType::Yoyo, 0.75f, 0.5f},
        {LoopType::Yoyo, 0.625f, 0.75f},      {LoopType::Yoyo, 1.5f, 1.0f},        {LoopType::Yoyo, 1.125f, 0.25f},
        {LoopType::Incremental, 0.75f, 1.5f}, {LoopType::Incremental, 1.5f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " at " << c.at);
        Runtime::Get().Reset();
        Transform* t = MakeObject();
        int steps = 0;
        DOMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] { ++steps; });
        Seconds(c.at);
        EXPECT_NEAR(t->position().x, c.expected, 1e-3f);
        // One step for each finished loop: 1.125 / 0.5 = 2.25 is cut to 2. The small addition
        // keeps a time that falls on a loop end from being cut to one step too few.
        EXPECT_EQ(steps, static_cast<int>((c.at + 1e-3f) / 0.5f));
    }
}

TEST_F(TweenTest, ShortestRotationTurnsTheShortWayRound) {
    Transform* t = MakeObject();
    t->SetEulerAngles({0, 0, 350});
    DORotate(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    // Half way, the angle may read as just above 0 or just below 360. DeltaAngle treats both as
    // close to 0, where a plain comparison would fail on the second.
    EXPECT_NEAR(Mathf::DeltaAngle(t->eulerAngles().z, 0.0f), 0.0f, 1e-2f) << "350 -> 10 passes through 0, not 180";
}

TEST_F(TweenTest, RelativeAndFromSetTheEndsFromTheCurrentValue) {
    Transform* relative = MakeObject("Relative");
    relative->SetPosition({2, 0, 0});
    // With SetRelative the given value is an offset, so the end is 2 + 3 = 5.
    DOMoveX(relative, 3.0f, 0.5f).SetRelative();
    Transform* from = MakeObject("From");
    from->SetPosition({5, 0, 0});
    // From swaps the ends: the tween runs from the given -5 to the current 5 and passes 0 half
    // way.
    DOMoveX(from, -5.0f, 0.5f).SetEase(Ease::Linear).From();
    EXPECT_EQ(from->position().x, -5.0f) << "From jumps to the given value at once";
    Seconds(0.25f);
    EXPECT_NEAR(from->position().x, 0.0f, 1e-3f);
    Seconds(0.5f);
    EXPECT_EQ(relative->position().x, 5.0f);
    EXPECT_EQ(from->position().x, 5.0f);
}

TEST_F(TweenTest, ValueTweensDriveAnyGetterAndSetter) {
    float value = 1.0f;
    Vector2 point{0, 0};
    // The getter supplies the start value, so at half time value is 1 + (3 - 1) * 0.5 = 2. The
    // lambdas capture by reference because the tween has to write to the locals themselves.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return point; }, [&](Vector2 v) { point = v; }, Vector2{2, -2}, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    EXPECT_NEAR(point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(point.y, -1.0f, 1e-4f);
}

TEST_F(TweenTest, ColourAndFadeGoThroughTheTargetsAnimatedProperty) {
    auto* tinted = GameObject::Create("Tinted")->AddComponent<Tinted>();
    tinted->SetColor({1, 0, 0, 1});
    DOColor(tinted, {0, 0, 1, 1}, 0.5f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_EQ(tinted->color(), (Color{0, 0, 1, 1}));

    DOFade(tinted, 0.0f, 0.5f).SetEase(Ease::Linear);
    // Runs at the same time as the fade on the same component; each has to leave the other's
    // property alone.
    DOFillAmount(tinted, 1.0f, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(tinted->color().a, 0.5f, 1e-4f);
    EXPECT_EQ(tinted->color().b, 1.0f) << "a fade leaves the colour alone";
    EXPECT_NEAR(tinted->fillAmount(), 0.5f, 1e-4f);
}

TEST_F(TweenTest, ColourTweenOnATargetWithoutColourIsRefused) {
    auto* receiver = GameObject::Create("Plain")->AddComponent<anim_test::Receiver>();
    // Has to exist before the tween is requested, since the refusal is logged during that call.
    LogCapture log;
    Tween tween = DOColor(receiver, Color::red(), 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(log.Contains("no animatable \"color\""));
    tween.SetDelay(1.0f).Kill();  // a dead handle takes every call harmlessly
}

TEST_F(TweenTest, SequenceRunsAppendedPartsInOrderAndJoinedPartsTogether) {
    Transform* t = MakeObject();
    Transform* other = MakeObject("Other");
    Sequence seq = Sequence::Create();
    // Timing of the parts: the first move fills 0 to 0.25 s and the joined one starts with it at
    // 0. The interval extends the sequence to 0.375 s, where the callback sits, and the last move
    // runs from there to 0.625 s.
    seq.Append(DOMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear).OnStart([] { Log("a start"); }).OnComplete([] {
           Log("a done");
       }))
        .Join(DOMoveX(other, 1.0f, 0.125f).OnStart([] { Log("joined start"); }))
        .AppendInterval(0.125f)
        .AppendCallback([] { Log("callback"); })
        .Append(DOMoveX(t, 3.0f, 0.25f).SetEase(Ease::Linear).OnStart([] { Log("b start"); }));
    seq.OnComplete([] { Log("sequence done"); });
    EXPECT_EQ(seq.Duration(), 0.625f);

    Seconds(0.5f);
    // 0.5 s is half way through the last move: 1 + (3 - 1) * 0.5 = 2. Its start value is therefore
    // read when it begins, not when the sequence is built, when x was still 0.
    EXPECT_NEAR(t->position().x, 2.0f, 1e-3f) << "the second move starts where the first ended";
    Seconds(0.5f);
    // 0.375 s is frame 6, where the callback and the next part's start fall together; they run in
    // the order they were appended. 0.625 s is frame 10.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a start@1", "joined start@1", "a done@4", "callback@6", "b start@6",
                                                 "sequence done@10"}));
    EXPECT_EQ(t->position().x, 3.0f);
}

TEST_F(TweenTest, CompletingASequenceRunsEveryPartInTimeOrder) {
    Transform* t = MakeObject();
    Sequence seq = Sequence::Create();
    seq.Append(DOMoveX(t, 1.0f, 1.0f).OnComplete([] { calls().push_back("first"); }))
        .InsertCallback(0.5f, [] { calls().push_back("at half"); })
        .Append(DOMoveX(t, 2.0f, 1.0f).OnComplete([] { calls().push_back("second"); }))
        .Insert(0.0f, DOScale(t, 2.0f, 0.25f).OnComplete([] { calls().push_back("inserted"); }));
    seq.Complete();
    // Ordered by when things happen, not by when they were added: the inserted scale ends at 0.25
    // s, the callback sits at 0.5 s, and the moves end at 1 s and 2 s. No frame runs here, so the
    // entries carry no frame number.
    EXPECT_EQ(calls(), (std::vector<std::string>{"inserted", "at half", "first", "second"}));
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, RestartLoopsOfASequenceReplayFromTheFirstPartsStart) {
    Transform* t = MakeObject();
    int callbacks = 0;
    Sequence seq = Sequence::Create();
    seq.Append(DOMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear))
        .Append(DOMoveX(t, 2.0f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2);
    // One loop lasts 0.5 s, so this is 0.125 s into the second and half way through the first
    // move. Had that move read its start again, x would begin at 2 rather than 0.
    Seconds(0.5f + 0.125f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-3f) << "the second loop starts again from 0";
    Seconds(1.0f);
    EXPECT_EQ(t->position().x, 2.0f);
    // The callback at the end of the parts runs once in each loop.
    EXPECT_EQ(callbacks, 2);
}

TEST_F(TweenTest, PausedTweensHoldAndResumeWhereTheyWere) {
    Transform* t = MakeObject();
    Tween tween = DOMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Seconds(1.0f);
    EXPECT_NEAR(t->position().x, 0.25f, 1e-4f);
    tween.Play();
    Seconds(0.25f);
    // The paused second does not count: 0.25 s before it and 0.25 s after it make 0.5 s of a
    // one-second move.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
}

class Waiter : public Behaviour {
public:
    // Takes the handle by value, so the coroutine keeps its own copy for as long as it is
    // suspended.
    Routine WaitFor(Tween tween) {
        co_await tween.WaitForCompletion();
        calls().push_back("resumed@" + std::to_string(Time::frameCount()));
    }
    // Waiter is not part of the fixture and needs its own way to the list that the tests compare.
    static std::vector<std::string>& calls() { return testing_support::Calls(); }
};

TEST_F(TweenTest, RoutinesAwaitTheCompletionOfATween) {
    Transform* t = MakeObject();
    auto* waiter = t->gameObject()->AddComponent<Waiter>();
    Tween tween = DOMoveX(t, 1.0f, 0.25f).OnComplete([] { Log("complete"); });
    waiter->StartCoroutine(waiter->WaitFor(tween));
    Seconds(0.5f);
    // The tween completes in the animation step, after that frame's routines: the wait ends
    // in the next frame's routine step.
    EXPECT_EQ(calls(), (std::vector<std::string>{"complete@4", "resumed@5"}));
}

TEST_F(TweenTest, AKilledTweenAlsoEndsTheWait) {
    Transform* t = MakeObject();
    auto* waiter = t->gameObject()->AddComponent<Waiter>();
    Tween tween = DOMoveX(t, 1.0f, 5.0f);
    waiter->StartCoroutine(waiter->WaitFor(tween));
    Seconds(0.125f);
    // The kill comes after frame 2, between steps, and the routine notices it in frame 3. The
    // tween would otherwise have lasted 5 s.
    tween.Kill();
    Seconds(0.125f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"resumed@3"}));
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndStartNewOnes) {
    Transform* t = MakeObject();
    // Declared before it is assigned, so that the callback can capture the handle by reference and
    // find the tween in it later.
    Tween first;
    first = DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (t->position().x < 2.0f) return;
        // Kills the tween whose callback is running. The next line still uses the captured t, so
        // the callback has to outlive the kill.
        first.Kill();
        DOMoveY(t, 1.0f, 0.1f).OnComplete([] { Log("second done"); });
    });
    Seconds(1.0f);
    // Each frame moves x by 0.625: three frames give 1.875, below 2, and the fourth gives 2.5.
    EXPECT_EQ(t->position().x, 2.5f) << "stopped in the frame it passed 2";
    EXPECT_EQ(t->position().y, 1.0f);
    // A single entry shows that the second tween was started once: after the kill, the first
    // tween's callback did not run again.
    ASSERT_EQ(calls().size(), 1u);
}

TEST_F(TweenTest, ResetDropsTweensWithoutCallingThem) {
    // This local hides the fixture's calls() list inside the test.
    int calls = 0;
    float value = 0.0f;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnUpdate([&] { ++calls; });
    Step(1);
    ASSERT_EQ(calls, 1);
    Runtime::Get().Reset();
    // These steps would raise the counter again if the tween had survived the reset.
    Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::TotalPlayingTweens(), 0);
}

}  // namespace
