/*
 * Checks the scalar maths helpers, mostly through tables of inputs and expected results, each row
 * run under a SCOPED_TRACE that identifies it on failure. The stress is on edges: halves, NaN and
 * infinities, reversed ranges, denormals, zero time steps and angles across the wrap. SmoothDamp
 * is tested as a stateful function, because the caller's velocity variable is read and rewritten
 * by each call and has to be carried from step to step. Perlin noise is tested by its properties
 * over a grid of samples, not by fixed values.
 */
#include "engine/core/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/vector2.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- Mathf: rounding and clamping --------------------------------------------------------

TEST(Mathf, RoundToIntRoundsHalfToEven) {
    struct Case { float in; int out; };
    // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The values next to a tie
    // rule out adding 0.5 and taking the floor: in float, 0.49999997 + 0.5 already rounds to 1,
    // and 8388609 + 0.5 rounds to 8388610.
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
    // Negative fractions tell these apart from a plain cast: -1.2 must floor to -2, where
    // truncation gives -1.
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
    // Casting NaN or an out-of-range float to int is undefined in C++, so the helpers must catch
    // these first. All three share one rule: NaN gives 0, and anything too large or too small
    // saturates.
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
    // In the reversed rows, 5 in [10, 0] is below min and returns 10 without a look at max, while
    // 20 passes the min test and is then cut to 0.
    const Case cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
        // min > max: below min gives min, anything else that is above max gives max.
        {5, 10, 0, 10}, {-5, 10, 0, 10}, {20, 10, 0, 0}, {10, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " in [" << c.min << ", " << c.max << "]");
        EXPECT_EQ(Mathf::Clamp(c.v, c.min, c.max), c.out);
        // The table holds whole numbers only, so the same rows serve the int overload without
        // loss.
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
    // Without the clamp the line simply continues: 10 + 10 * -1 = 0 and 10 + 10 * 2 = 30.
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, -1), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);  // empty range: no division by zero
}

TEST(Mathf, EpsilonIsTheSmallestDenormal) {
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // The ratio makes the check exact, since the next denormal up would give 2. Comparing the tiny
    // values directly would accept several neighbours, because EXPECT_FLOAT_EQ allows a few units
    // in the last place.
    EXPECT_FLOAT_EQ(Mathf::Epsilon / 1.401298e-45f, 1.0f);
    // Nothing representable lies between Epsilon and zero, so half of it rounds to zero.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
}

TEST(Mathf, ApproximatelyIsRelativeForBigNumbersAndDenormalWideAtZero) {
    struct Case { float a, b; bool same; };
    // Near zero the limit is a strict less-than at 8 * Epsilon, so 7 passes and 8 fails. For
    // larger numbers the tolerance grows with the value: at 1e6 a gap of 0.5 passes and 2 fails.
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
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.same);
    }
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so its sign bit must not show in the result.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, RepeatPingPongAndAnglesWrapAsExpected) {
    struct Case { const char* what; float got, expected; };
    // Repeat(-1, 3) wraps up to 2, and PingPong(4, 3) turns back at 3 and reaches 2. DeltaAngle
    // takes the short way round, so 190 becomes -170 while exactly 180 stays positive. LerpAngle
    // adds part of that difference without wrapping the result: 350 + 20 * 0.5 = 360. A negative
    // step makes MoveTowards move away from the target.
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
    // First row: omega = 2, x = 0.2 and k = 0.818947. The offset from the target is -10 and the
    // step term (0 + 2 * -10) * 0.1 = -2, so the result is 10 + (-10 - 2) * k = 0.172634 and the
    // velocity (0 - 2 * -2) * k = 3.27579. In the second row the offset is cut to -1, which scales
    // both to a tenth.
    const Case cases[] = {
        {0, 10, 0, 1, kInf, 0.1f, 0.17263406f, 3.2757886f},
        // maxSpeed 1 limits the change to 1 unit per smoothTime.
        {0, 10, 0, 1, 1, 0.1f, 0.017263406f, 0.32757886f},
        {5, -5, -3, 0.5f, kInf, 0.02f, 4.9151368f, -5.5022547f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " maxSpeed " << c.maxSpeed);
        // SmoothDamp writes the new velocity back through this argument, so the const row needs a
        // copy.
        float velocity = c.velocity;
        float result = Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
        EXPECT_NEAR(result, c.result, 1e-5f);
        EXPECT_NEAR(velocity, c.newVelocity, 1e-4f);
    }
}

TEST(Mathf, SmoothDampLandsOnTheTargetInsteadOfOvershooting) {
    // Fast enough that one unguarded step would carry it past 10.
    float velocity = 100.0f;
    // The plain spring step would end near 18.1. Landing must also clear the velocity, or the next
    // call would carry on past the target.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 1.0f, kInf, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = -100.0f;
    // The mirrored move checks that the overshoot test follows the direction of travel.
    EXPECT_EQ(Mathf::SmoothDamp(-9.9f, -10.0f, velocity, 1.0f, kInf, 0.1f), -10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A whole approach with long frames never crosses the target.
    for (float dt : {0.016f, 0.1f, 0.5f, 2.0f}) {
        SCOPED_TRACE(dt);
        float x = 0.0f;
        velocity = 0.0f;
        for (int i = 0; i < 200; ++i) {
            // The velocity carries over from step to step. The approach starts below 10, so an
            // upper bound is enough to detect a crossing, even with dt = 2 against a smooth time
            // of 0.3.
            x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, kInf, dt);
            ASSERT_LE(x, 10.0f);
        }
        EXPECT_NEAR(x, 10.0f, 1e-3f);
    }
}

TEST(Mathf, SmoothDampWithZeroDeltaTimeStaysPutWithoutNaN) {
    float velocity = 0.0f;
    // Already at the target with no time passed, a velocity worked out as distance over time would
    // be 0 / 0.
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
    // Limiting each axis by itself would let the diagonal go about 1.41 times as far.
    Vector2 diagonal = Mathf::SmoothDamp(Vector2{}, Vector2{10, 10}, diagonalVelocity, 1, 1, 0.1f);
    EXPECT_NEAR(diagonal.magnitude(), straight.magnitude(), 1e-5f);

    Vector2 target{3, -4};
    Vector2 x{0, 0};
    velocity = Vector2{};
    for (int i = 0; i < 100; ++i) {
        x = Mathf::SmoothDamp(x, target, velocity, 0.2f, kInf, 0.5f);
        // The path starts at the origin, so the target vector is also the direction of travel and
        // a positive dot product means x has gone past. At the start it is -25.
        ASSERT_LE(Vector2::Dot(x - target, target), 1e-5f) << "step " << i;
    }
    EXPECT_NEAR(Vector2::Distance(x, target), 0.0f, 1e-3f);
}

// ---- Perlin noise --------------------------------------------------------------------------

TEST(Mathf, PerlinNoiseIsHalfOnLatticeAndSmoothInUnitRange) {
    // The exact comparison includes negative coordinates, where truncating instead of flooring
    // would pick the wrong cell.
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) EXPECT_EQ(Mathf::PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << "," << y;

    float lowest = 1, highest = 0;
    double sum = 0;
    int samples = 0, pinnedAtAnEnd = 0;
    // The samples span about 11 units either side of zero in x and 12 in y. The odd step sizes
    // spread them over many positions inside the cells.
    for (int i = -300; i < 300; ++i) {
        for (int j = -300; j < 300; j += 7) {
            float x = static_cast<float>(i) * 0.037f, y = static_cast<float>(j) * 0.041f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // Smooth: a tiny step moves the value a tiny amount.
            ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 5e-3f) << x << "," << y;
            lowest = std::fmin(lowest, n);
            highest = std::fmax(highest, n);
            sum += n;
            ++samples;
            // Noise cut off at the limits would pile up at exactly 0 or 1, so those hits are
            // counted.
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
    // These coordinates are beyond the range of a 32-bit int, so the lattice cell cannot come from
    // a plain cast to one.
    EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
    // A NaN or infinity in either coordinate gives the middle value.
    EXPECT_EQ(Mathf::PerlinNoise(kNaN, 1.5f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(0.5f, kInf), 0.5f);
}

}  // namespace
