/*
 * Checks Vector2's angles, normalizing and movement helpers against values worked out by hand,
 * often at the limits where the answer changes. The cases include vectors too short to have a
 * direction, steps that would overshoot and factors outside 0 to 1. Normalizing is also run
 * through Vector3, so the two types must treat short vectors alike.
 */
#include "engine/core/vector2.h"

#include <gtest/gtest.h>

#include "engine/core/vector3.h"

using namespace engine;

namespace {

TEST(Vector2, AngleIsUnsignedAndSignedAngleFollowsTheCrossProduct) {
    struct Case { Vector2 from, to; float angle, signedAngle; };
    // The sign is that of x1*y2 - y1*x2: up to right gives 0*0 - 1*1 = -1, hence -90. Two vectors
    // of length 1e-8 multiply to 1e-16, below the limit, so the angle is 0, while 1e-8 against 1
    // is above it and gives 90.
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
    // The distance is 5, so a step of 1 covers a fifth of (3, 4).
    Vector2 step = Vector2::MoveTowards({0, 0}, {3, 4}, 1);
    EXPECT_NEAR(step.x, 0.6f, 1e-6f);
    EXPECT_NEAR(step.y, 0.8f, 1e-6f);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 5), (Vector2{3, 4}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 100), (Vector2{3, 4}));  // never past it

    EXPECT_NEAR(Vector2::ClampMagnitude({30, 40}, 5).magnitude(), 5.0f, 1e-5f);
    EXPECT_EQ(Vector2::ClampMagnitude({0.3f, 0.4f}, 5), (Vector2{0.3f, 0.4f}));

    // The result is v - 2(v.n)n: the dot product is -1, so (1, -1) + 2(0, 1) = (1, 1).
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), (Vector2{1, 1}));
    EXPECT_EQ(Vector2::Reflect({1, 0}, Vector2::left()), (Vector2{-1, 0}));

    // The factor is clamped to 0..1, so 1.5 gives the end and -1 the start.
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 1.5f), (Vector2{10, 20}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, -1), (Vector2{0, 0}));
}

}  // namespace
