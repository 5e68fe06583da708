/*
 * Checks how Transform turns objects in world space: RotateAround, which moves and turns an object
 * about a point, and LookAt for a point or another transform. The tests place objects through the
 * setters, make the turn and compare position and axis directions with values worked out by hand.
 * Directions are easier to compare than quaternion components, because q and -q are the same turn.
 * The parented tests check that points and axes are read in world space and not in the parent's.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/vector_expect.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, RotateAroundSwingsThePositionRoundThePointAndTurnsTheRotationWithIt) {
    struct Case {
        const char* name;
        Vector3 start, point, axis;
        float angle;
        Vector3 position;      // expected
        Vector3 rightAxisNow;  // where the object's own +x points afterwards
    };
    // In the first case the offset from the point is (2, 0); a quarter turn makes it (0, 2), and
    // adding the point (1, 1) back gives (1, 3).
    const Case cases[] = {
        {"a quarter turn about z", {3, 1, 0}, {1, 1, 0}, {0, 0, 1}, 90, {1, 3, 0}, {0, 1, 0}},
        {"about the world up axis", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90, {0, 0, -1}, {0, 0, -1}},
        {"a long axis is only a direction", {0, 2, 0}, {0, 0, 0}, {0, 0, 5}, -90, {2, 0, 0}, {0, -1, 0}},
        {"a zero axis turns nothing", {2, 2, 0}, {0, 0, 0}, {0, 0, 0}, 45, {2, 2, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = GameObject::Create("Turned")->transform();
        t->SetPosition(c.start);
        t->RotateAround(c.point, c.axis, c.angle);
        ExpectNear(t->position(), c.position);
        ExpectNear(t->right(), c.rightAxisNow);
    }
}

TEST_F(TransformTest, RotateAroundUnderATurnedParentWorksInWorldSpace) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 0, 90));
    Transform* child = GameObject::Create("Child")->transform();
    // SetParent keeps the world pose, and SetPosition after it is in world units, so the child
    // starts 2 to the right of the parent.
    child->SetParent(parent);
    child->SetPosition({12, 0, 0});

    child->RotateAround({10, 0, 0}, {0, 0, 1}, 90);

    ExpectNear(child->position(), {10, 2, 0});
    // It kept its world pose when parented (level), so one quarter turn leaves it at 90 degrees.
    ExpectNear(child->right(), {0, 1, 0});
    // The world offset (0, 2), seen from a parent turned by 90 degrees, is (2, 0) in local space.
    ExpectNear(child->localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, LookAtPointsTheForwardAxisAtTheTargetAndKeepsUpright) {
    struct Case {
        const char* name;
        Vector3 from, target;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 5}},
        {"to the side", {1, 2, 3}, {6, 2, 3}},
        {"behind", {0, 0, 0}, {0, 0, -4}},
        {"up and across", {0, 0, 0}, {3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = GameObject::Create("Looker")->transform();
        t->SetPosition(c.from);
        t->LookAt(c.target);
        ExpectNear(t->TransformDirection(Vector3::forward()), (c.target - c.from).normalized());
        // Upright: the right axis stays level, and up never points down.
        EXPECT_NEAR(t->right().y, 0.0f, 1e-5f);
        EXPECT_GE(t->up().y, 0.0f);
        ExpectNear(t->position(), c.from);
    }
}

TEST_F(TransformTest, LookAtAlongTheUpAxisStillGivesAProperTurnAndLookAtItselfChangesNothing) {
    Transform* t = GameObject::Create("Looker")->transform();
    // The target lies along the usual up direction, which then cannot fix the roll; the checks ask
    // for perpendicular axes of unit length and leave the roll open.
    t->LookAt({0, 7, 0});
    ExpectNear(t->TransformDirection(Vector3::forward()), {0, 1, 0});
    EXPECT_NEAR(Vector3::Dot(t->right(), t->up()), 0.0f, 1e-5f);
    EXPECT_NEAR(t->right().magnitude(), 1.0f, 1e-5f);

    const Quaternion before = Quaternion::Euler(0, 0, 30);
    t->SetRotation(before);
    // Looking at its own position gives no direction; the 30 degree start would show up a reset to
    // the identity.
    t->LookAt(t->position());
    EXPECT_LT(Quaternion::Angle(t->rotation(), before), 1e-3f);
}

TEST_F(TransformTest, LookAtATransformUsesItsWorldPosition) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition({0, 0, 10});
    Transform* target = GameObject::Create("Target")->transform();
    target->SetParent(parent);
    target->SetLocalPosition({5, 0, 0});
    Transform* t = GameObject::Create("Looker")->transform();

    t->LookAt(*target);

    // The target's world position is (0, 0, 10) + (5, 0, 0); its local position alone would give
    // (1, 0, 0).
    ExpectNear(t->TransformDirection(Vector3::forward()), Vector3{5, 0, 10}.normalized());
}

}  // namespace
