/*
 * Checks rotations by what they do: known vectors are turned and compared, and two rotations are
 * compared by the angle between them, in degrees. The first tests fix the signs and the z, x, y
 * order of Euler. Later ones use Euler as the yardstick for eulerAngles, AngleAxis, Slerp, Angle
 * and Inverse, so a broken convention there makes failures further down misleading.
 */
#include "engine/core/quaternion.h"

#include <gtest/gtest.h>

#include "engine/core/vector3.h"
#include "tests/support/vector_expect.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

TEST(Quaternion, EulerAboutZTurnsRightIntoUp) {
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::Euler(0, 0, -90) * Vector3::right(), Vector3::down());
    // A vector off the axes shows that a half turn negates both x and y, and leaves z alone.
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
            // The range is half-open: -90 reads back as 270 and 450 as 90. Adding 360 to a tiny
            // negative angle can round to exactly 360.0f, which the strict upper bound rejects.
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
    // The axis has length 5, so this passes only if its length does not affect the turn.
    EXPECT_LT(Quaternion::Angle(Quaternion::AngleAxis(90, Vector3{0, 0, 5}), Quaternion::Euler(0, 0, 90)), 1e-2f);
    // A zero axis gives no direction to turn about; the result is exactly identity, not NaN.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 90, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10)), 20, 1e-2f);
    // Compared exactly: an arccosine of a dot product rounded just below 1 would give a small
    // angle instead of 0.
    EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(0, 0, 30), Quaternion::Euler(0, 0, 30)), 0.0f);

    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 90), 0.5f);
    EXPECT_LT(Quaternion::Angle(half, Quaternion::Euler(0, 0, 45)), 1e-2f);
    // The short way round: from 350 to 10 passes through 0, not 180.
    Quaternion wrap = Quaternion::Slerp(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10), 0.5f);
    EXPECT_LT(Quaternion::Angle(wrap, Quaternion::identity()), 1e-2f);
    // A factor of 2 is clamped to 1, so the result stops at 90 instead of going on to 180.
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 90), 2.0f),
                                Quaternion::Euler(0, 0, 90)),
              1e-2f);

    Quaternion q = Quaternion::Euler(20, 50, 70);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), Vector3{1, 2, 3}, 1e-4f);
}

}  // namespace
