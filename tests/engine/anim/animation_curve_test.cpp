/*
 * Pins down how an animation curve evaluates and how its key list behaves when edited. The
 * evaluation tests compare results with values worked out by hand for cubic segments, steps,
 * wrapped times and unusable times. The editing tests rely on one rule: keys stay sorted by time,
 * with no two at the same time, so an edit may change the index of a key and reports the new one.
 * The last test expects a bad index to end the process instead of returning an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/animation_curve.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Lets a test compare the whole key order in one expectation, which also catches a key too many or
// too few.
std::vector<float> Times(const AnimationCurve& c) {
    std::vector<float> times;
    for (const auto& k : c.keys()) times.push_back(k.time);
    return times;
}

TEST(AnimationCurve, EvaluatesCubicHermiteSegmentsAtKnownValues) {
    // Out tangent 1 leaving (0,0), in tangent -1 arriving at (2,1); d = 2. Worked by hand from
    // h00 = 2s^3-3s^2+1, h10 = s^3-2s^2+s, h01 = -2s^3+3s^2, h11 = s^3-s^2.
    const AnimationCurve custom{{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 1.0f, -1.0f, 0.0f}};
    // Three keys whose tangents equal the slopes of their segments: a polyline.
    const AnimationCurve bent{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, -1.0f},
                              {3.0f, -1.0f, -1.0f, -1.0f}};
    const auto linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    const auto easeInOut = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    const auto shifted = AnimationCurve::EaseInOut(1.0f, 2.0f, 3.0f, 6.0f);
    const auto constant = AnimationCurve::Constant(0.0f, 5.0f, 7.0f);
    struct Case {
        const char* name;
        // A reference, so the curves above must outlive the table; being locals of the test, they
        // do.
        const AnimationCurve& curve;
        float t;
        float expected;
    };
    // For "custom tangents s=0.25", t = 0.5 over d = 2 gives h10 = 0.140625, h01 = 0.15625 and h11
    // = -0.046875. Tangents are scaled by d, so the sum is 2 * 0.140625 + 0.15625 + 2 * 0.046875 =
    // 0.53125. The shifted ease at 1.5 s is also at s = 0.25, hence 2 + 4 * 0.15625 = 2.625.
    const Case cases[] = {
        {"linear start", linear, 0.0f, 0.0f},
        {"linear quarter", linear, 0.5f, 1.0f},
        {"linear middle", linear, 1.0f, 2.0f},
        {"linear end", linear, 2.0f, 4.0f},
        {"easeInOut 0.25", easeInOut, 0.25f, 0.15625f},
        {"easeInOut 0.5", easeInOut, 0.5f, 0.5f},
        {"easeInOut 0.75", easeInOut, 0.75f, 0.84375f},
        {"easeInOut offset and scaled", shifted, 1.5f, 2.625f},
        {"custom tangents s=0.25", custom, 0.5f, 0.53125f},
        {"custom tangents s=0.5", custom, 1.0f, 1.0f},
        {"custom tangents s=0.75", custom, 1.5f, 1.21875f},
        {"second segment picked", bent, 2.0f, 0.0f},
        {"first segment picked", bent, 0.5f, 0.5f},
        {"on the middle key", bent, 1.0f, 1.0f},
        {"constant", constant, 2.5f, 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f);
    }
}

TEST(AnimationCurve, InfiniteTangentOnEitherSideMakesTheSegmentAStepHoldingTheFirstValue) {
    // Only the first segment has an infinite tangent. The second runs between flat tangents, so
    // half way through it reads the mean of 5 and 7.
    const AnimationCurve outStep{{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f, 0.0f, 0.0f},
                                 {2.0f, 7.0f, 0.0f, 0.0f}};
    const AnimationCurve inStep{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -kInf, 0.0f}};
    // One curve has +infinity leaving its first key, the other -infinity arriving at its second;
    // neither the side nor the sign may matter. Just before the second key the old value still
    // holds, and exactly on it the new one applies.
    for (const AnimationCurve* c : {&outStep, &inStep}) {
        EXPECT_EQ(c->Evaluate(0.0f), 1.0f);
        EXPECT_EQ(c->Evaluate(0.5f), 1.0f);
        EXPECT_EQ(c->Evaluate(0.999f), 1.0f);
        EXPECT_EQ(c->Evaluate(1.0f), 5.0f);
    }
    // The step stays inside its segment: the next one still interpolates.
    EXPECT_NEAR(outStep.Evaluate(1.5f), 6.0f, 1e-6f);
}

TEST(AnimationCurve, EmptyReadsZeroAndOneKeyReadsItsValueEverywhere) {
    // A single key spans no time, so Loop and PingPong have no period to wrap by. The modes are
    // set to show that they are ignored and that no division by a zero length leaks into the
    // result.
    AnimationCurve single{{2.0f, 3.5f, 1.0f, 1.0f}};
    single.preWrapMode = WrapMode::Loop;
    single.postWrapMode = WrapMode::PingPong;
    for (float t : {-10.0f, 2.0f, 10.0f}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(AnimationCurve{}.Evaluate(t), 0.0f);
        EXPECT_EQ(single.Evaluate(t), 3.5f);
    }
}

TEST(AnimationCurve, WrapModesMapTimesBeforeAndAfterTheKeys) {
    // Keys from 1 s to 3 s, value = 2 * (t - 1).
    struct Case {
        WrapMode pre, post;
        float t;
        float expected;
    };
    // Times wrap relative to the first key, with a span of 2 s. Loop at 6 s is 5 s past the start,
    // which leaves 1 s, so it reads the curve at 2 s and gives 2. PingPong repeats after 4 s: -1.5
    // lies 2.5 s before the start, mirrors to 2.5 s after it, and comes back to 1.5 s, which is
    // time 2.5 and value 3.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},
        {WrapMode::Clamp, WrapMode::Clamp, -100.0f, 0.0f},
        {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 4.0f},
        {WrapMode::Loop, WrapMode::Loop, 3.5f, 1.0f},
        {WrapMode::Loop, WrapMode::Loop, 6.0f, 2.0f},     // two loops on
        {WrapMode::Loop, WrapMode::Loop, 0.5f, 3.0f},     // half a second before the start
        {WrapMode::Loop, WrapMode::Loop, -3.5f, 3.0f},    // two loops back
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 3.0f},   // coming back
        {WrapMode::PingPong, WrapMode::PingPong, 5.0f, 0.0f},   // back at the start
        {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 1.0f},   // going forward again
        {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 1.0f},   // mirrored before the start
        {WrapMode::PingPong, WrapMode::PingPong, -1.5f, 3.0f},
        {WrapMode::Loop, WrapMode::Clamp, 0.5f, 3.0f},    // each side follows its own mode
        {WrapMode::Loop, WrapMode::Clamp, 5.0f, 4.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 0.5f, 0.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 3.0f},
        {WrapMode::Loop, WrapMode::PingPong, 2.0f, 2.0f}, // inside the range nothing wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::WrapModeName(c.pre) << "/"
                                        << engine::WrapModeName(c.post) << " at " << c.t);
        auto curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 4.0f);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f);
    }
}

TEST(AnimationCurve, UnusableTimesReadNaNInsteadOfAnArbitraryKey) {
    auto curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(std::isnan(curve.Evaluate(std::numeric_limits<float>::quiet_NaN())));
    // Clamp has a definite answer for an infinite time, but Loop has none, since infinity has no
    // position within a period; that case must give NaN.
    EXPECT_EQ(curve.Evaluate(kInf), 1.0f);  // clamped: the end value
    curve.postWrapMode = WrapMode::Loop;
    EXPECT_TRUE(std::isnan(curve.Evaluate(kInf)));
}

TEST(AnimationCurve, AddKeyInsertsInTimeOrderAndRejectsATakenTime) {
    AnimationCurve c;
    // AddKey returns the index where the key landed, or -1 if it was refused. The key at 2 s gets
    // index 1 because it falls between those at 1 s and 3 s.
    EXPECT_EQ(c.AddKey({1.0f, 10.0f}), 0);
    EXPECT_EQ(c.AddKey({3.0f, 30.0f}), 1);
    EXPECT_EQ(c.AddKey({2.0f, 20.0f}), 1);
    EXPECT_EQ(c.AddKey({0.0f, 0.0f}), 0);
    EXPECT_EQ(c.AddKey({2.0f, 99.0f}), -1);
    // A NaN time compares false with everything and would break the sort order, so times that are
    // not finite are refused like taken ones.
    EXPECT_EQ(c.AddKey({std::numeric_limits<float>::quiet_NaN(), 1.0f}), -1);
    EXPECT_EQ(c.AddKey({kInf, 1.0f}), -1);
    EXPECT_EQ(Times(c), (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(c.length(), 4);
    EXPECT_EQ(c[2].value, 20.0f);  // the rejected key changed nothing
}

TEST(AnimationCurve, ConstructorSortsKeysAndKeepsTheFirstOfTwoAtOneTime) {
    // Of the two keys at 2 s, the one listed first must win even after sorting, and the key with a
    // NaN time must vanish.
    AnimationCurve c{{2.0f, 20.0f}, {0.0f, 0.0f}, {2.0f, 99.0f},
                     {std::numeric_limits<float>::quiet_NaN(), 5.0f}, {1.0f, 10.0f}};
    EXPECT_EQ(Times(c), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(c[2].value, 20.0f);
}

TEST(AnimationCurve, MoveKeyResortsAndKeepsTheOldTimeWhenTheNewOneIsTaken) {
    AnimationCurve c{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}};
    // Moving key 0 from 0 s to 5 s puts it last, so it comes back as index 2 and the other two
    // each shift down by one. Indices held from before a move may therefore name another key.
    EXPECT_EQ(c.MoveKey(0, {5.0f, 50.0f}), 2);
    EXPECT_EQ(Times(c), (std::vector<float>{1.0f, 2.0f, 5.0f}));
    EXPECT_EQ(c[2].value, 50.0f);

    // Only the time is refused: the new value and tangents are still taken, and the key that owns
    // 2 s is left alone.
    EXPECT_EQ(c.MoveKey(0, {2.0f, 11.0f, 0.5f, 0.5f}), 0);  // 2 s is taken: stays at 1 s
    EXPECT_EQ(Times(c), (std::vector<float>{1.0f, 2.0f, 5.0f}));
    EXPECT_EQ(c[0].value, 11.0f);
    EXPECT_EQ(c[0].outTangent, 0.5f);
    EXPECT_EQ(c[1].value, 20.0f);

    EXPECT_EQ(c.MoveKey(1, {2.0f, 21.0f}), 1);  // its own time is not "taken"
    EXPECT_EQ(c[1].value, 21.0f);
}

TEST(AnimationCurve, RemoveKeyDropsExactlyThatKey) {
    AnimationCurve c{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}};
    c.RemoveKey(1);
    EXPECT_EQ(Times(c), (std::vector<float>{0.0f, 2.0f}));
    EXPECT_EQ(c[1].value, 20.0f);
}

TEST(AnimationCurve, HelpersWithEqualTimesMakeOneKey) {
    // With equal times the slope would be 3 / 0. The helpers keep just the first key, so the curve
    // reads 2 everywhere and 5 is dropped.
    for (const auto& c : {AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 5.0f),
                          AnimationCurve::EaseInOut(1.0f, 2.0f, 1.0f, 5.0f)}) {
        ASSERT_EQ(c.length(), 1);
        EXPECT_EQ(c.Evaluate(0.0f), 2.0f);
    }
}

TEST(AnimationCurve, LinearTangentsAreTheSlopeAndEaseInOutTangentsAreFlat) {
    // The slope is (5 - 1) / 2 = 2. Only the tangents facing the segment are checked, as the outer
    // ones do not shape it.
    const auto linear = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    EXPECT_EQ(linear[0].outTangent, 2.0f);
    EXPECT_EQ(linear[1].inTangent, 2.0f);
    const auto ease = AnimationCurve::EaseInOut(0.0f, 1.0f, 2.0f, 5.0f);
    EXPECT_EQ(ease[0].outTangent, 0.0f);
    EXPECT_EQ(ease[1].inTangent, 0.0f);
}

TEST(AnimationCurve, SmoothTangentsBlendTheSlopesToEitherNeighbour) {
    // Slope 1 into the middle key, slope 2 out of it.
    struct Case {
        int index;
        float weight;
        float expected;
    };
    // The weight shifts the mix from the incoming slope at -1 to the outgoing one at +1. At 0.5
    // that is 0.25 * 1 + 0.75 * 2 = 1.75.
    const Case cases[] = {
        {1, 0.0f, 1.5f}, {1, -1.0f, 1.0f}, {1, 1.0f, 2.0f}, {1, 0.5f, 1.75f},
        {1, 4.0f, 2.0f},  // weights beyond +-1 are held there
        {0, 0.0f, 1.0f},  // end keys have one neighbour
        {2, 0.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.index << " weight " << c.weight);
        // A fresh curve for each case, because SmoothTangents overwrites the tangents of the key
        // in place.
        AnimationCurve curve{{0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 5.0f}};
        curve.SmoothTangents(c.index, c.weight);
        EXPECT_FLOAT_EQ(curve[c.index].inTangent, c.expected);
        EXPECT_FLOAT_EQ(curve[c.index].outTangent, c.expected);
    }
}

TEST(AnimationCurveDeathTest, KeyIndexOutOfRangeIsAProgrammingError) {
    AnimationCurve c{{0.0f, 0.0f}};
    // The death checks run their statement in a child process, so c still has its one key for each
    // of them. Index 1 is the first one past the end, and the cast discards the unused result.
    EXPECT_DEATH((void)c[1], "out of range");
    EXPECT_DEATH(c.RemoveKey(-1), "out of range");
    EXPECT_DEATH(c.MoveKey(3, {1.0f, 1.0f}), "out of range");
}

}  // namespace
