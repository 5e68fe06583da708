/*
 * Checks the easing formulas and the conversion between eases and their names. Tables of
 * hand-computed points pin single formulas, symmetry checks tie the In, Out and InOut forms of a
 * family to each other, and loops over the enum's integer values cover its members without listing
 * them. EvaluateEase is tested in two forms: one takes an ease with optional shape parameters, the
 * other reads its values from an AnimationCurve. The tests share nothing but a constant list, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/ease.h"

using engine::Ease;
using engine::EvaluateEase;

namespace {

// Every ease with a formula (all but Curve).
const std::vector<Ease>& FormulaEases() {
    // The lambda fills the list once, on the first call; later calls return the same vector by
    // reference.
    static const std::vector<Ease> eases = [] {
        std::vector<Ease> all;
        // Relies on the enumerators being contiguous, with Unset before the formula eases and
        // Curve after them. An ease added between the two is picked up by itself; one placed after
        // Curve would be skipped.
        for (int i = static_cast<int>(Ease::Unset); i < static_cast<int>(Ease::Curve); ++i)
            all.push_back(static_cast<Ease>(i));
        return all;
    }();
    return eases;
}

TEST(Ease, EveryEaseStartsExactlyAtZeroAndEndsExactlyAtOne) {
    for (Ease e : FormulaEases()) {
        SCOPED_TRACE(std::string(engine::EaseName(e)));
        // Compared exactly: a result of 0.9999999 at t = 1 would leave a finished tween short of
        // its end value, which the tween tests also compare without a tolerance.
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
    }
}

TEST(Ease, MatchesKnownValuesOfTheStandardFormulas) {
    // InSine at 0.5 is 1 - cos(pi/4), and cos(pi/4) is sqrt(2)/2.
    const float half_root2 = std::sqrt(2.0f) / 2.0f;
    // The circular eases at 0.5 contain sqrt(1 - 0.5^2), which is sqrt(0.75).
    const float root_three_quarters = std::sqrt(0.75f);
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Below 0.5 a power InOut ease is its In form at double speed and half height: InOutQuad at
    // 0.25 is InQuad(0.5) / 2 = 0.25 / 2 = 0.125. InOutBack does the same with a larger overshoot:
    // s = 1.70158 * 1.525 = 2.5949095 gives 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2 = -0.0996818.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Unset, 0.5f, 0.75f},  // the tween default, OutQuad
        {Ease::InSine, 0.5f, 1.0f - half_root2},
        {Ease::OutSine, 0.5f, half_root2},
        {Ease::InOutSine, 0.25f, (1.0f - half_root2) / 2.0f},
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},                             // 2^(10*0.5-10)
        {Ease::OutExpo, 0.5f, 0.96875f},                            // 1-2^(-10*0.5)
        {Ease::InOutExpo, 0.25f, 0.015625f},                        // 2^(20*0.25-10)/2
        {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::InCirc, 0.5f, 1.0f - root_three_quarters},
        {Ease::OutCirc, 0.5f, root_three_quarters},
        {Ease::InOutCirc, 0.25f, (1.0f - root_three_quarters) / 2.0f},
        {Ease::InBack, 0.5f, -0.0876975f},                          // 0.25*(2.70158*0.5-1.70158)
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.09968184375f},                  // overshoot scaled by 1.525
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.25f, 0.47265625f},                      // first arc
        {Ease::OutBounce, 0.5f, 0.765625f},                         // second arc
        {Ease::OutBounce, 0.9f, 0.988125f},                         // third arc
        {Ease::OutBounce, 0.95f, 0.98453125f},                      // last arc
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        // The default overshoot is the elastic amplitude, which shifts the wave's phase.
        {Ease::InElastic, 0.5f, -0.05288374f},
        {Ease::OutElastic, 0.25f, 0.70084439f},
        {Ease::OutElastic, 0.5f, 0.97836626f},
        {Ease::InOutElastic, 0.25f, 0.02579667f},
        {Ease::InOutElastic, 0.75f, 1.00185778f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::EaseName(c.ease) << " at " << c.t);
        // The tolerance leaves room for float rounding in the powers, roots and sines.
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6f);
    }
}

// InElastic at 0.5 has the envelope 2^(10 * (0.5 - 1)) = 0.03125; times a sine term of 1/2 that
// makes the 0.015625 by which the first rows miss 0 or 1.
TEST(Ease, ElasticWithAmplitudeOneIsTheClassicWave) {
    // Amplitude 1, period 0.3: the sine term is exactly +-1/2 at the middle.
    struct Case {
        Ease ease;
        float t;
        float amplitude;
        float expected;
    };
    const Case cases[] = {
        {Ease::InElastic, 0.5f, 1.0f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.0f, 1.015625f},
        {Ease::OutElastic, 0.5f, 0.2f, 1.015625f},  // amplitudes below 1 count as 1
        {Ease::InElastic, 0.75f, 1.0f, std::sqrt(2.0f) / 16.0f},
        {Ease::InOutElastic, 0.25f, 1.0f, 0.01196944f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::EaseName(c.ease) << " at " << c.t);
        // The third argument is the amplitude for elastic eases; Back eases read the same argument
        // as their overshoot.
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.amplitude), c.expected, 2e-6f);
    }
}

// The fourth argument is the period, and at amplitude 1 the phase is a quarter of it. For period
// 0.5 the sine has turned (0.625 - 0.125) / 0.5 = 1 full time, so it is zero and the result is 1.
TEST(Ease, ElasticPeriodSetsTheOscillation) {
    // Period 0.5 with amplitude 1: phase 0.125, so OutElastic(0.625) sits on a zero of the sine.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.625f, 1.0f, 0.5f), 1.0f, 1e-6f);
    // Period 0 means the default, not a division by zero.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutElastic, 0.5f, 1.0f, 0.0f),
                    EvaluateEase(Ease::OutElastic, 0.5f, 1.0f, 0.3f));
}

// InBack is t^2 * ((s + 1) * t - s). With s = 0 the second factor is just t, which leaves t^3.
TEST(Ease, BackWithZeroOvershootIsCubic) {
    for (float t : {0.2f, 0.5f, 0.8f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(EvaluateEase(Ease::InBack, t, 0.0f), EvaluateEase(Ease::InCubic, t), 1e-6f);
        EXPECT_NEAR(EvaluateEase(Ease::OutBack, t, 0.0f), EvaluateEase(Ease::OutCubic, t), 1e-6f);
    }
}

TEST(Ease, OutIsInMirroredAndInOutIsPointSymmetric) {
    struct Family {
        Ease in, out, inOut;
    };
    // Elastic is left out: Penner's elastic shifts its phase differently for In and Out.
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        // Each time is checked together with 1 - t, so 0.1 also reaches 0.9. For the quad family
        // at 0.3: OutQuad is 0.51, and 1 - InQuad(0.7) is 1 - 0.49 = 0.51.
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f}) {
            SCOPED_TRACE(testing::Message() << engine::EaseName(f.in) << " at " << t);
            EXPECT_NEAR(EvaluateEase(f.out, t), 1.0f - EvaluateEase(f.in, 1.0f - t), 2e-6f);
            EXPECT_NEAR(EvaluateEase(f.inOut, t) + EvaluateEase(f.inOut, 1.0f - t), 1.0f, 2e-6f);
        }
        // The two halves of an InOut ease have to meet at 0.5, or a tween would jump half way
        // through.
        EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 1e-6f) << engine::EaseName(f.inOut);
    }
    EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, 0.5f), 0.5f, 1e-6f);
}

TEST(Ease, CurveModeReadsTheCurveAcrossItsKeys) {
    // Keys from 2 to 4 s: progress 0.5 is the curve at 3 s.
    const auto curve = engine::AnimationCurve::Linear(2.0f, 10.0f, 4.0f, 20.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(curve, 0.0f), 10.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(curve, 0.5f), 15.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(curve, 1.0f), 20.0f);
    // A curve without keys has no time range to read across; the result is then 0.
    EXPECT_EQ(EvaluateEase(engine::AnimationCurve{}, 0.5f), 0.0f);
}

// EXPECT_DEATH runs the call in a child process and matches its error output against the text.
// GoogleTest runs suites whose name ends in DeathTest before the others.
TEST(EaseDeathTest, CurveModeWithoutACurveIsAProgrammingError) {
    EXPECT_DEATH(EvaluateEase(Ease::Curve, 0.5f), "needs its curve");
}

// One "ease" prefix may be dropped, and the rest has to match a whole name. "ease" leaves nothing
// and "easeease" leaves "ease", so both give nullopt, as does a trailing blank.
TEST(EaseName, ReadsContentNamesWithOrWithoutThePrefixInAnyCase) {
    struct Case {
        const char* name;
        std::optional<Ease> expected;
    };
    const Case cases[] = {
        {"easeInOutExpo", Ease::InOutExpo}, {"InOutExpo", Ease::InOutExpo},
        {"inoutexpo", Ease::InOutExpo},     {"EASEOUTQUAD", Ease::OutQuad},
        {"Linear", Ease::Linear},           {"easeLinear", Ease::Linear},
        {"OutBounce", Ease::OutBounce},     {"easeInBack", Ease::InBack},
        {"InOutFoo", std::nullopt},         {"", std::nullopt},
        {"ease", std::nullopt},             {"easeease", std::nullopt},
        {"InOutExpo ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::EaseFromName(c.name), c.expected);
    }
}

TEST(EaseName, EveryEaseNameReadsBackAsTheSameEase) {
    // Runs up to and including Curve, which has a name although it has no formula.
    for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::Curve); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(e)), e);
    }
}

}  // namespace
