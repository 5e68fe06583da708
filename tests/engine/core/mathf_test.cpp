#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/color.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Mathf: rounding and clamping --------------------------------------------------------

TEST(Mathf, RoundToIntRoundsHalfToEven) {
    struct Case { float in; int out; };
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},    {-0.5f, 0},  {-1.5f, -2},
        {-2.5f, -2}, {-3.5f, -4}, {2.4999998f, 2}, {2.5000002f, 3}, {-2.5000002f, -3},
        {0.49999997f, 0}, {7.0f, 7}, {-7.0f, -7}, {8388609.0f, 8388609},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out);
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out));
    }
}

TEST(Mathf, FloorAndCeilToIntGoTowardMinusAndPlusInfinity) {
    struct Case { float in; int floor; int ceil; };
    const Case cases[] = {
        {1.2f, 1, 2}, {-1.2f, -2, -1}, {3.0f, 3, 3}, {-3.0f, -3, -3}, {-0.0f, 0, 0}, {0.999f, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    }
}

TEST(Mathf, IntConversionsOfNaNAndHugeValuesAreDefined) {
    for (auto convert : {&Mathf::RoundToInt, &Mathf::FloorToInt, &Mathf::CeilToInt}) {
        EXPECT_EQ(convert(kNaN), 0);
        EXPECT_EQ(convert(1e20f), INT_MAX);
        EXPECT_EQ(convert(-1e20f), INT_MIN);
        EXPECT_EQ(convert(kInf), INT_MAX);
        EXPECT_EQ(convert(-kInf), INT_MIN);
    }
}

TEST(Mathf, ClampTestsMinFirstSoMinGreaterThanMaxIsStillDefined) {
    struct Case { float v, min, max, out; };
    const Case cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
        // min > max: below min gives min, anything else that is above max gives max.
        {5, 10, 0, 10}, {-5, 10, 0, 10}, {20, 10, 0, 0}, {10, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " in [" << c.min << ", " << c.max << "]");
        EXPECT_EQ(Mathf::Clamp(c.v, c.min, c.max), c.out);
        EXPECT_EQ(Mathf::Clamp(static_cast<int>(c.v), static_cast<int>(c.min), static_cast<int>(c.max)),
                  static_cast<int>(c.out));
    }
    EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.1f), 1.0f);
}

TEST(Mathf, LerpClampsTButLerpUnclampedExtrapolates) {
    EXPECT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10.0f);
    EXPECT_EQ(Mathf::Lerp(10, 20, 2), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, -1), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);  // empty range: no division by zero
}

TEST(Mathf, EpsilonIsTheSmallestDenormal) {
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Epsilon / 1.401298e-45f, 1.0f);
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
}

TEST(Mathf, ApproximatelyIsRelativeForBigNumbersAndDenormalWideAtZero) {
    struct Case { float a, b; bool same; };
    const Case cases[] = {
        {0.0f, 0.0f, true},
        {0.0f, Mathf::Epsilon, true},
        {0.0f, 7 * Mathf::Epsilon, true},
        {0.0f, 8 * Mathf::Epsilon, false},
        {0.0f, 1e-30f, false},
        {1.0f, 1.0000001f, true},
        {1.0f, 1.00001f, false},
        {-1.0f, 1.0f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {1e20f, 1e20f * (1.0f + 4e-7f), true},
        {1e20f, 1e20f * (1.0f + 4e-6f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.same);
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.same);
    }
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, RepeatPingPongAndAnglesWrapAsExpected) {
    struct Case { const char* what; float got, expected; };
    const Case cases[] = {
        {"Repeat(7, 3)", Mathf::Repeat(7, 3), 1},
        {"Repeat(-1, 3)", Mathf::Repeat(-1, 3), 2},
        {"Repeat(3, 3)", Mathf::Repeat(3, 3), 0},
        {"PingPong(1, 3)", Mathf::PingPong(1, 3), 1},
        {"PingPong(4, 3)", Mathf::PingPong(4, 3), 2},
        {"PingPong(6, 3)", Mathf::PingPong(6, 3), 0},
        {"PingPong(-1, 3)", Mathf::PingPong(-1, 3), 1},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(0, 190)", Mathf::DeltaAngle(0, 190), -170},
        {"DeltaAngle(720, 30)", Mathf::DeltaAngle(720, 30), 30},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle(10, 350, 0.5)", Mathf::LerpAngle(10, 350, 0.5f), 0},
        {"LerpAngle(0, 90, 2)", Mathf::LerpAngle(0, 90, 2), 90},
        {"MoveTowards(0, 10, 3)", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards(9, 10, 3)", Mathf::MoveTowards(9, 10, 3), 10},
        {"MoveTowards(0, -10, 3)", Mathf::MoveTowards(0, -10, 3), -3},
        {"MoveTowards(0, 10, -2)", Mathf::MoveTowards(0, 10, -2), -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got, c.expected, 1e-5f);
    }
}

// ---- SmoothDamp ----------------------------------------------------------------------------

TEST(Mathf, SmoothDampMatchesHandComputedSpringSteps) {
    // Worked by hand from the spring: omega = 2 / smoothTime, x = omega * dt,
    // k = 1 / (1 + x + 0.48x^2 + 0.235x^3).
    struct Case { float current, target, velocity, smoothTime, maxSpeed, dt, result, newVelocity; };
    const Case cases[] = {
        {0, 10, 0, 1, kInf, 0.1f, 0.17263406f, 3.2757886f},
        // maxSpeed 1 limits the change to 1 unit per smoothTime.
        {0, 10, 0, 1, 1, 0.1f, 0.017263406f, 0.32757886f},
        {5, -5, -3, 0.5f, kInf, 0.02f, 4.9151368f, -5.5022547f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " maxSpeed " << c.maxSpeed);
        float velocity = c.velocity;
        float result = Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
        EXPECT_NEAR(result, c.result, 1e-5f);
        EXPECT_NEAR(velocity, c.newVelocity, 1e-4f);
    }
}

TEST(Mathf, SmoothDampLandsOnTheTargetInsteadOfOvershooting) {
    // Fast enough that one unguarded step would carry it past 10.
    float velocity = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 1.0f, kInf, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = -100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(-9.9f, -10.0f, velocity, 1.0f, kInf, 0.1f), -10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A whole approach with long frames never crosses the target.
    for (float dt : {0.016f, 0.1f, 0.5f, 2.0f}) {
        SCOPED_TRACE(dt);
        float x = 0.0f;
        velocity = 0.0f;
        for (int i = 0; i < 200; ++i) {
            x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, kInf, dt);
            ASSERT_LE(x, 10.0f);
        }
        EXPECT_NEAR(x, 10.0f, 1e-3f);
    }
}

TEST(Mathf, SmoothDampWithZeroDeltaTimeStaysPutWithoutNaN) {
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.5f, kInf, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
    Vector2 v2;
    Vector2 at = Mathf::SmoothDamp(Vector2{1, 1}, Vector2{1, 1}, v2, 0.5f, kInf, 0.0f);
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(v2.x));
}

TEST(Mathf, SmoothDampOfVectorsLimitsSpeedByLengthAndDoesNotOvershoot) {
    // Along the x axis the vector spring is the scalar one.
    Vector2 velocity;
    Vector2 r = Mathf::SmoothDamp(Vector2{0, 0}, Vector2{10, 0}, velocity, 1, kInf, 0.1f);
    EXPECT_NEAR(r.x, 0.17263406f, 1e-5f);
    EXPECT_NEAR(velocity.x, 3.2757886f, 1e-4f);
    EXPECT_EQ(r.y, 0.0f);

    // The limit is on the length of the change: a diagonal move goes no further than a
    // straight one.
    Vector2 straightVelocity, diagonalVelocity;
    Vector2 straight = Mathf::SmoothDamp(Vector2{}, Vector2{10, 0}, straightVelocity, 1, 1, 0.1f);
    Vector2 diagonal = Mathf::SmoothDamp(Vector2{}, Vector2{10, 10}, diagonalVelocity, 1, 1, 0.1f);
    EXPECT_NEAR(diagonal.magnitude(), straight.magnitude(), 1e-5f);

    Vector2 target{3, -4};
    Vector2 x{0, 0};
    velocity = Vector2{};
    for (int i = 0; i < 100; ++i) {
        x = Mathf::SmoothDamp(x, target, velocity, 0.2f, kInf, 0.5f);
        ASSERT_LE(Vector2::Dot(x - target, target), 1e-5f) << "step " << i;
    }
    EXPECT_NEAR(Vector2::Distance(x, target), 0.0f, 1e-3f);
}

// ---- Perlin noise --------------------------------------------------------------------------

TEST(Mathf, PerlinNoiseIsHalfOnLatticeAndSmoothInUnitRange) {
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) EXPECT_EQ(Mathf::PerlinNoise(x, y), 0.5f) << x << "," << y;

    float lowest = 1, highest = 0;
    double sum = 0;
    int samples = 0, pinnedAtAnEnd = 0;
    for (int i = -300; i < 300; ++i) {
        for (int j = -300; j < 300; j += 7) {
            float x = i * 0.037f, y = j * 0.041f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // Smooth: a tiny step moves the value a tiny amount.
            ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 5e-3f) << x << "," << y;
            lowest = std::fmin(lowest, n);
            highest = std::fmax(highest, n);
            sum += n;
            ++samples;
            if (n == 0.0f || n == 1.0f) ++pinnedAtAnEnd;
        }
    }
    // It actually varies over a good part of the range, centred on 0.5, and the raw noise is
    // scaled to fit rather than cut off at the ends.
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
    EXPECT_NEAR(sum / samples, 0.5, 0.02);
    EXPECT_EQ(pinnedAtAnEnd, 0);

    // Far coordinates and nonsense input stay defined.
    float far = Mathf::PerlinNoise(3e9f + 0.5f, -7e9f);
    EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
    EXPECT_EQ(Mathf::PerlinNoise(kNaN, 1.5f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(0.5f, kInf), 0.5f);
}

// ---- Vectors -------------------------------------------------------------------------------

TEST(Vector2, AngleIsUnsignedAndSignedAngleFollowsTheCrossProduct) {
    struct Case { Vector2 from, to; float angle, signedAngle; };
    const Case cases[] = {
        {Vector2::right(), Vector2::up(), 90, 90},
        {Vector2::up(), Vector2::right(), 90, -90},
        {Vector2::right(), Vector2{1, 1}, 45, 45},
        {Vector2::right(), Vector2{1, -1}, 45, -45},
        {Vector2::right(), Vector2::left(), 180, 180},  // cross is 0: counted as positive
        {Vector2::right(), Vector2{5, 0}, 0, 0},
        {Vector2{3, 4}, Vector2{3, 4} * 1000.0f, 0, 0},
        {Vector2::zero(), Vector2::up(), 0, 0},
        // "Near zero" is judged on the product of the lengths (below 1e-15).
        {Vector2{1e-16f, 0}, Vector2::up(), 0, 0},
        {Vector2{1e-8f, 0}, Vector2{0, 1e-8f}, 0, 0},
        {Vector2{1e-8f, 0}, Vector2::up(), 90, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << ","
                                        << c.to.y << ")");
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f);
    }
}

TEST(Vector2, NormalizedOfAVectorShorterThanTheThresholdIsZero) {
    struct Case { Vector2 in, out; };
    const Case cases[] = {
        {{1e-6f, 0}, {0, 0}},
        {{7e-6f, 7e-6f}, {0, 0}},  // length ~9.9e-6
        {{2e-5f, 0}, {1, 0}},
        {{3, 4}, {0.6f, 0.8f}},
        {{0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        Vector2 n = c.in.normalized();
        EXPECT_NEAR(n.x, c.out.x, 1e-6f);
        EXPECT_NEAR(n.y, c.out.y, 1e-6f);
        Vector3 n3 = Vector3(c.in).normalized();
        EXPECT_NEAR(n3.x, c.out.x, 1e-6f);
        EXPECT_NEAR(n3.y, c.out.y, 1e-6f);
    }
}

TEST(Vector2, MoveTowardsClampMagnitudeAndReflect) {
    Vector2 step = Vector2::MoveTowards({0, 0}, {3, 4}, 1);
    EXPECT_NEAR(step.x, 0.6f, 1e-6f);
    EXPECT_NEAR(step.y, 0.8f, 1e-6f);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 5), (Vector2{3, 4}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 100), (Vector2{3, 4}));  // never past it

    EXPECT_NEAR(Vector2::ClampMagnitude({30, 40}, 5).magnitude(), 5.0f, 1e-5f);
    EXPECT_EQ(Vector2::ClampMagnitude({0.3f, 0.4f}, 5), (Vector2{0.3f, 0.4f}));

    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), (Vector2{1, 1}));
    EXPECT_EQ(Vector2::Reflect({1, 0}, Vector2::left()), (Vector2{-1, 0}));

    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 1.5f), (Vector2{10, 20}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, -1), (Vector2{0, 0}));
}

TEST(Vector3, AngleLerpAndMoveTowards) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::up()), 90, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(Vector3{1, 0, 0}, Vector3{1, 1, 1}), 54.7356f, 1e-3f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 5), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), (Vector3{0, 0, 4}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4), (Vector3{0, 0, 10}));
}

// ---- Quaternion ----------------------------------------------------------------------------

TEST(Quaternion, EulerAboutZTurnsRightIntoUp) {
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::Euler(0, 0, -90) * Vector3::right(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 180) * Vector3{2, 1, 0}, Vector3{-2, -1, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3::forward());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // z first turns right into up, then x turns up into forward. In x-first order, right
    // would have ended as up.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
    // The same order, written as single turns composed by hand (the rightmost acts first).
    Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
    EXPECT_LT(Quaternion::Angle(composed, Quaternion::Euler(20, 30, 10)), 1e-2f);
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case { Vector3 in, out; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{0, 0, 90}, {0, 0, 90}},       {{0, 0, -90}, {0, 0, 270}},
        {{0, 0, 270}, {0, 0, 270}},    {{0, 0, 450}, {0, 0, 90}},      {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}}, {{45, 300, 359}, {45, 300, 359}}, {{350, 10, 180}, {350, 10, 180}},
        {{0, 0, 180}, {0, 0, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(e, c.out, 2e-3f);
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(Quaternion, EulerAnglesAtStraightUpOrDownStillDescribeTheSameRotation) {
    // y and z turn about the same axis there, so only the resulting rotation is unique.
    const Vector3 cases[] = {{90, 30, 0}, {90, 0, 40}, {270, 30, 40}, {-90, 15, 5}, {89.99f, 10, 20}};
    for (const auto& in : cases) {
        SCOPED_TRACE(testing::Message() << in.x << "," << in.y << "," << in.z);
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(e)), 0.2f);
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(Quaternion, AngleAxisSlerpAngleAndInverseAgree) {
    EXPECT_LT(Quaternion::Angle(Quaternion::AngleAxis(90, Vector3::forward()), Quaternion::Euler(0, 0, 90)), 1e-2f);
    EXPECT_LT(Quaternion::Angle(Quaternion::AngleAxis(90, Vector3{0, 0, 5}), Quaternion::Euler(0, 0, 90)), 1e-2f);
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 90, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10)), 20, 1e-2f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(0, 0, 30), Quaternion::Euler(0, 0, 30)), 0.0f);

    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 90), 0.5f);
    EXPECT_LT(Quaternion::Angle(half, Quaternion::Euler(0, 0, 45)), 1e-2f);
    // The short way round: from 350 to 10 passes through 0, not 180.
    Quaternion wrap = Quaternion::Slerp(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10), 0.5f);
    EXPECT_LT(Quaternion::Angle(wrap, Quaternion::identity()), 1e-2f);
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 90), 2.0f),
                                Quaternion::Euler(0, 0, 90)),
              1e-2f);

    Quaternion q = Quaternion::Euler(20, 50, 70);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), Vector3{1, 2, 3}, 1e-4f);
}

// ---- Color ---------------------------------------------------------------------------------

TEST(Color, HsvConvertsBothWays) {
    struct Case { float h, s, v; Color rgb; };
    const Case cases[] = {
        {0, 1, 1, {1, 0, 0, 1}},
        {1.0f / 6, 1, 1, {1, 1, 0, 1}},
        {1.0f / 3, 1, 1, {0, 1, 0, 1}},
        {0.5f, 1, 1, {0, 1, 1, 1}},
        {2.0f / 3, 1, 1, {0, 0, 1, 1}},
        {5.0f / 6, 1, 1, {1, 0, 1, 1}},
        {0.5f, 0.5f, 0.5f, {0.25f, 0.5f, 0.5f, 1}},
        {0.1f, 0.8f, 0.9f, {0.9f, 0.612f, 0.18f, 1}},
        {0, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
        {0, 0, 0, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsv " << c.h << "," << c.s << "," << c.v);
        Color rgb = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(rgb.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(rgb.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(rgb.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(rgb.a, 1.0f);
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

TEST(Color, HueWrapsAroundTheCircle) {
    for (float h : {1.0f, -1.0f, 2.0f, -1e-9f}) {
        SCOPED_TRACE(h);
        Color c = Color::HSVToRGB(h, 1, 1);
        EXPECT_NEAR(c.r, 1, 1e-5f);
        EXPECT_NEAR(c.g, 0, 1e-5f);
        EXPECT_NEAR(c.b, 0, 1e-5f);
    }
}

TEST(Color, ToByteClampsAndRounds) {
    struct Case { float in; uint8_t out; };
    const Case cases[] = {
        {-0.5f, 0}, {0.0f, 0}, {1.0f, 255}, {1.5f, 255}, {kNaN, 0}, {kInf, 255}, {-kInf, 0},
        {0.2f, 51}, {0.6f, 153}, {1.0f / 255, 1}, {0.5f, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Color::ToByte(c.in), c.out);
    }
}

TEST(Color, EveryByteSurvivesTheTripThroughFloat) {
    for (int b = 0; b < 256; ++b) {
        Color32 in{static_cast<uint8_t>(b), static_cast<uint8_t>(255 - b), static_cast<uint8_t>(b), static_cast<uint8_t>(b)};
        ASSERT_EQ(Color32::From(in.ToColor()), in) << b;
    }
}

TEST(Color, TryParseHtmlReadsSixOrEightHexDigitsOnly) {
    Color c;
    ASSERT_TRUE(Color::TryParseHtml("#FF0000", c));
    EXPECT_EQ(c, Color::red());
    ASSERT_TRUE(Color::TryParseHtml("#00ff0080", c));
    EXPECT_EQ(Color32::From(c), (Color32{0, 255, 0, 128}));
    ASSERT_TRUE(Color::TryParseHtml("#1a2B3c", c));
    EXPECT_EQ(Color32::From(c), (Color32{0x1a, 0x2b, 0x3c, 255}));

    const char* bad[] = {"", "#", "FF0000", "#FF00", "#FF0000F", "#FF0000FFF", "#GG0000", "#FF 000", "#-F0000", " #FF0000"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Color out = Color::blue();
        EXPECT_FALSE(Color::TryParseHtml(text, out));
        EXPECT_EQ(out, Color::blue());  // untouched on failure
    }
    Color out = Color::blue();
    EXPECT_FALSE(Color::TryParseHtml(nullptr, out));
    EXPECT_EQ(out, Color::blue());
}

TEST(Color, LerpClampsAndLerpUnclampedDoesNot) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::gray(), 2), (Color{1, 1, 1, 1}));
}

}  // namespace
