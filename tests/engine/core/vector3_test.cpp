/*
 * Checks Vector3's angle, interpolation and stepping, including a zero vector, a factor above 1
 * and a step longer than the distance left.
 */
#include "engine/core/vector3.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Vector3, AngleLerpAndMoveTowards) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::up()), 90, 1e-3f);
    // The cosine is 1/sqrt(3), about 0.577, which is 54.7356 degrees.
    EXPECT_NEAR(Vector3::Angle(Vector3{1, 0, 0}, Vector3{1, 1, 1}), 54.7356f, 1e-3f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 5), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), (Vector3{0, 0, 4}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4), (Vector3{0, 0, 10}));
}

}  // namespace
