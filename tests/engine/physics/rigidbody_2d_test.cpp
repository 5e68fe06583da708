/*
 * Exercises Rigidbody2D in small scenes: resting and fast contacts, sleeping and waking, forces,
 * mass, constraints, kinematic moves and the exchange of poses between body and transform. A
 * typical test builds a scene with the fixture's helpers, acts through a setter, a plain field or
 * the transform, runs some steps and reads the outcome from the body or the transform.
 * Table-driven tests reset the runtime before each case, except the constraints test, which keeps
 * its slope and destroys the falling object instead. Many expected numbers are worked out from the
 * 0.02 s step and gravity of 9.81, so they depend on both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/mathf.h"
#include "engine/core/runtime.h"
#include "engine/physics/polygon_collider_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

class RigidbodyTest : public PhysicsTest {};

// An open-topped box: floor at y = 0 from x = -2 to 2, walls up to y = 12.
GameObject* EdgeBox() { return Edges("Box", {{-2, 12}, {-2, 0}, {2, 0}, {2, 12}}); }

TEST_F(RigidbodyTest, StackOfCirclesSettlesInsideAnEdgeBoxWithoutTunnelling) {
    EdgeBox();
    std::vector<GameObject*> balls;
    // Spacings of 0.6 and 0.7 exceed the ball's diameter of 0.5, so no two balls overlap at the
    // start. The rightmost centre is -1.5 + 3.0 + 0.15 = 1.65, which with the radius reaches 1.9
    // and stays inside the wall at 2.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 6; ++col) {
            // Staggered so the pile has to roll and settle rather than stand in columns.
            float x = -1.5f + 0.6f * static_cast<float>(col) + (row % 2 ? 0.15f : 0.0f);
            balls.push_back(Ball("Ball", {x, 2.0f + 0.7f * static_cast<float>(row)}, 0.25f));
        }
    Steps(600);  // 12 s
    int asleep = 0;
    for (GameObject* b : balls) {
        Vector2 p = Position(b);
        // A resting ball's centre is one radius from the surface; the 0.02 allows for the slight
        // overlap Box2D leaves in contacts.
        EXPECT_GT(p.y, 0.25f - 0.02f) << "a ball sank through the floor";
        EXPECT_GT(p.x, -2.0f + 0.25f - 0.02f) << "a ball went through the left wall";
        EXPECT_LT(p.x, 2.0f - 0.25f + 0.02f) << "a ball went through the right wall";
        auto* rb = b->GetComponent<Rigidbody2D>();
        EXPECT_LT(rb->velocity().magnitude(), 0.05f);
        asleep += rb->IsSleeping() ? 1 : 0;
    }
    // 48 balls of 0.25 in a 4-wide box make six or seven layers.
    float top = 0.0f;
    for (GameObject* b : balls) top = std::fmax(top, Position(b).y);
    EXPECT_LT(top, 4.0f);
    EXPECT_EQ(asleep, static_cast<int>(balls.size())) << "a settled pile goes to sleep";
}

TEST_F(RigidbodyTest, FastBallDoesNotTunnelThroughAThinEdge) {
    // The ball keeps its default detection mode, since Box2D sweeps dynamic bodies against static
    // shapes without the bullet flag. The next test covers moving targets, where the mode matters.
    Edges("Floor", {{-5, 0}, {5, 0}});
    GameObject* ball = Ball("Ball", {0, 3}, 0.1f);
    // 80 m/s covers 1.6 m a step: sixteen times the ball's size.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, -80});
    Steps(10);
    EXPECT_GT(Position(ball).y, 0.0f);
}

TEST_F(RigidbodyTest, OnlyContinuousBodiesAreSweptAgainstOtherMovingBodies) {
    struct Case {
        CollisionDetectionMode2D mode;
        bool stopped;
    };
    for (const Case c :
         {Case{CollisionDetectionMode2D::Discrete, false}, Case{CollisionDetectionMode2D::Continuous, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Runtime::Get().Reset();
        // A thin floating plank, itself dynamic, and a small ball crossing it at 80 m/s.
        GameObject* plank = GameObject::Create("Plank");
        plank->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        plank->AddComponent<BoxCollider2D>()->SetSize({4, 0.1f});
        // The first step would take the ball from y = 1 to -0.6, while the plank fills only -0.05
        // to 0.05. The two do not overlap at either end of the step, so only a sweep can find the
        // hit.
        GameObject* ball = Ball("Ball", {0, 1}, 0.05f);
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetCollisionDetectionMode(c.mode);
        rb->SetVelocity({0, -80});
        Steps(3);
        // Stopped: still above the plank, which took the blow and moves down with it.
        EXPECT_EQ(Position(ball).y > Position(plank).y, c.stopped);
        // With gravity off, the plank can gain downward speed only from the ball's blow, so this
        // confirms that a real contact took place.
        EXPECT_EQ(plank->GetComponent<Rigidbody2D>()->velocity().y < -1.0f, c.stopped);
    }
}

struct SupportRemoval {
    const char* how;
    // Receives the support, not the ball, so the ball itself is left untouched and has to be woken
    // by the loss of its contact.
    std::function<void(GameObject*)> remove;
};

TEST_F(RigidbodyTest, BodyWakesAndFallsWhenItsSupportIsRemoved) {
    const SupportRemoval cases[] = {
        {"destroyed", [](GameObject* g) { Destroy(g); }},
        {"deactivated", [](GameObject* g) { g->SetActive(false); }},
        {"collider disabled", [](GameObject* g) { g->GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"moved away",
         [](GameObject* g) {
             g->transform()->SetPosition({20, 0, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Runtime::Get().Reset();
        // The support's top is at 0.5, so a ball of radius 0.5 placed at y = 1 starts in its
        // resting position.
        GameObject* support = StaticBox("Support", {0, 0}, {2, 1});
        GameObject* ball = Ball("Ball", {0, 1.0f});
        auto* rb = ball->GetComponent<Rigidbody2D>();
        Steps(150);
        // Needed for the test to mean anything: a ball still awake would fall without having been
        // woken.
        ASSERT_TRUE(rb->IsSleeping()) << "the ball should be at rest on its support";
        float restingY = Position(ball).y;
        EXPECT_NEAR(restingY, 1.0f, 0.03f);
        c.remove(support);
        // Half a second of free fall is about 1.2 units, well past the 0.5 asked for below.
        Steps(25);
        EXPECT_TRUE(rb->IsAwake());
        EXPECT_LT(Position(ball).y, restingY - 0.5f);
    }
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* ball = Ball("Ball", {0, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    Steps(5);
    ball->transform()->SetPosition({10, 10, 0});
    Steps(1);
    // The new pose is taken over before the step moves the body, so one step at 1 m/s is added to
    // it: 10 + 1 * 0.02. Had the move been applied after the step, x would be 10.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, PositionWrittenByTheBodyDoesNotCountAsAMoveByCode) {
    // If write-back counted as a teleport, every step would reset Box2D's warm start and
    // the ball would never come to rest on the slope.
    auto* slope = StaticBox("Slope", {0, 0}, {10, 1});
    slope->transform()->SetEulerAngles({0, 0, 10});
    GameObject* ball = Ball("Ball", {0, 1.5f});
    // The ball starts a little under half a unit above the slope and lands after about 16 steps,
    // so by step 20 it is already rolling.
    Steps(20);
    uint32_t before = ball->transform()->changeVersion();
    Steps(1);
    EXPECT_NE(ball->transform()->changeVersion(), before) << "a rolling ball's transform follows the body";
    EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().magnitude(), 0.05f) << "and it keeps rolling";
}

struct ForceCase {
    const char* name;
    ForceMode2D mode;
    bool relative;
    float bodyAngle;
    Vector2 expectedVelocity;  // after one step, mass 2, no gravity
};

TEST_F(RigidbodyTest, ForcesActForOneStepAndImpulsesAtOnce) {
    // A force of 10 for 0.02 s on mass 2 gives 10 * 0.02 / 2 = 0.1 m/s, an impulse of 10 gives 10
    // / 2 = 5 m/s. On a body turned 90 degrees local +x points along world +y, so the same figures
    // move to the y component.
    const ForceCase cases[] = {
        {"force", ForceMode2D::Force, false, 0, {10 * 0.02f / 2, 0}},
        {"impulse", ForceMode2D::Impulse, false, 0, {10.0f / 2, 0}},
        {"relative force on a body turned 90 degrees", ForceMode2D::Force, true, 90, {0, 10 * 0.02f / 2}},
        {"relative impulse on a body turned 90 degrees", ForceMode2D::Impulse, true, 90, {0, 10.0f / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        GameObject* ball = Ball("Ball", {0, 0});
        ball->transform()->SetEulerAngles({0, 0, c.bodyAngle});
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(2);
        rb->SetAngularDrag(0);
        // Runs once before the push, so the angle written to the transform has reached the body by
        // the time a relative force is turned by it.
        Steps(1);
        if (c.relative)
            rb->AddRelativeForce({10, 0}, c.mode);
        else
            rb->AddForce({10, 0}, c.mode);
        // Forces are left out here because their effect shows only after the next step.
        if (c.mode == ForceMode2D::Impulse) {
            EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f) << "an impulse changes velocity at once";
            EXPECT_NEAR(rb->velocity().y, c.expectedVelocity.y, 1e-4f);
        }
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.expectedVelocity.y, 1e-4f);
        // A force that was not cleared would add another 0.1 m/s here and bring the first case to
        // 0.2.
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f) << "a force lasts one step only";
    }
}

TEST_F(RigidbodyTest, MassScalesTheResponseAndKeepsTheShapeOfTheInertia) {
    GameObject* ball = Ball("Ball", {0, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->currentMass(), 1.0f) << "mass, not area times density, unless useAutoMass";
    // A solid disc: I = m r^2 / 2.
    EXPECT_NEAR(rb->inertia(), 0.5f * 0.25f, 1e-5f);
    rb->mass = 4;  // a plain field write is picked up before the next step
    // The field write needs this step to reach the body, whereas SetUseAutoMass below is checked
    // without one.
    Steps(1);
    EXPECT_FLOAT_EQ(rb->currentMass(), 4.0f);
    // Inertia grows in proportion to mass: 0.125 at mass 1 becomes 0.5 at mass 4.
    EXPECT_NEAR(rb->inertia(), 4 * 0.5f * 0.25f, 1e-4f);
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->currentMass(), Mathf::PI * 0.25f, 1e-4f) << "density 1 times the disc's area";
}

TEST_F(RigidbodyTest, FieldsWrittenDirectlyTakeEffectAtTheNextStep) {
    GameObject* ball = Ball("Ball", {0, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Steps(10);
    // This write has to be picked up before gravity is applied in the next step; otherwise that
    // step would add about -0.2 m/s to the velocity zeroed below, and nothing would take it away
    // again.
    rb->gravityScale = 0;
    rb->SetVelocity({0, 0});
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    rb->bodyType = RigidbodyType2D::Static;
    rb->gravityScale = 1;
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f) << "a static body does not fall";
    rb->bodyType = RigidbodyType2D::Dynamic;
    // 0.2 s of falling gives about -1.96 m/s, so the limit of -1 shows that gravity acts again
    // after the change of type.
    Steps(10);
    EXPECT_LT(rb->velocity().y, -1.0f);
}

TEST_F(RigidbodyTest, BodyOutOfTheWorldHasNoVelocityNoContactsAndNoQueryHits) {
    struct Case {
        const char* how;
        // Each pair must undo itself, because the same ball is checked again after it is given
        // back.
        std::function<void(GameObject*)> take, give;
    };
    const Case cases[] = {
        {"simulated off", [](GameObject* g) { g->GetComponent<Rigidbody2D>()->SetSimulated(false); },
         [](GameObject* g) { g->GetComponent<Rigidbody2D>()->SetSimulated(true); }},
        {"simulated field written", [](GameObject* g) { g->GetComponent<Rigidbody2D>()->simulated = false; },
         [](GameObject* g) { g->GetComponent<Rigidbody2D>()->simulated = true; }},
        {"object inactive", [](GameObject* g) { g->SetActive(false); }, [](GameObject* g) { g->SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Runtime::Get().Reset();
        // High enough that the floor is not reached during the test, so a halt can come only from
        // the body leaving the world.
        GameObject* ball = Ball("Ball", {0, 5});
        auto* rb = ball->GetComponent<Rigidbody2D>();
        StaticBox("Floor", {0, 0}, {10, 1});
        Steps(10);
        c.take(ball);
        Steps(1);
        EXPECT_EQ(rb->velocity(), Vector2::zero());
        float y = Position(ball).y;
        Steps(10);
        EXPECT_FLOAT_EQ(Position(ball).y, y) << "it does not fall";
        EXPECT_EQ(Physics2D::OverlapPoint(Position(ball)), nullptr);
        c.give(ball);
        // No step runs between giving the body back and this query, so even the plain field write
        // must already be visible to it.
        EXPECT_EQ(Physics2D::OverlapPoint(Position(ball)), ball->GetComponent<Collider2D>());
        Steps(10);
        EXPECT_LT(Position(ball).y, y);
    }
}

TEST_F(RigidbodyTest, AddingABodyMovesExistingCollidersOntoItAndRemovingItMakesThemStatic) {
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetPosition({0, 5, 0});
    auto* own = item->AddComponent<CircleCollider2D>();
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(item->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* childCollider = child->AddComponent<BoxCollider2D>();
    // Neither the item nor its parents carry a body yet, so the collider belongs to none and stays
    // where it was placed.
    EXPECT_EQ(own->attachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_FLOAT_EQ(Position(item).y, 5.0f) << "static without a body";

    auto* rb = item->AddComponent<Rigidbody2D>();
    EXPECT_EQ(own->attachedRigidbody(), rb);
    EXPECT_EQ(childCollider->attachedRigidbody(), rb) << "colliders on children join the body too";
    EXPECT_EQ(rb->attachedColliderCount(), 2);
    Steps(10);
    EXPECT_LT(Position(item).y, 5.0f);
    // The child hangs one unit to the side of the item, so an unchanged x shows that it came down
    // with the body without swinging round.
    EXPECT_NEAR(Position(child).x, 1.0f, 1e-4f);

    // The step after it lets the removal take effect before the colliders are looked at.
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(own->attachedRigidbody(), nullptr);
    float y = Position(item).y;
    Steps(10);
    EXPECT_FLOAT_EQ(Position(item).y, y);
    // Queried at the place the child fell to, not where it began, so the collider must have been
    // kept at the body's last pose.
    EXPECT_EQ(Physics2D::OverlapPoint(Position(child)), childCollider) << "still solid where it was left";
}

TEST_F(RigidbodyTest, BodyOnAChildObjectWritesBackInItsParentsLocalSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 5, 0});
    parent->transform()->SetEulerAngles({0, 0, 90});
    GameObject* child = Ball("Child", {0, 0});
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({1, 0, 0});  // world (10, 6)
    auto* rb = child->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    Steps(1);
    rb->SetVelocity({1, 0});
    Steps(50);  // one second at 1 m/s along world +x
    EXPECT_NEAR(Position(child).x, 11.0f, 1e-3f);
    EXPECT_NEAR(Position(child).y, 6.0f, 1e-3f);
    // The child is now at world (11, 6), an offset of (1, 1) from the parent. Turning that back by
    // the parent's 90 degrees gives (1, -1); writing the world position straight into the local
    // one would fail here.
    Vector3 local = child->transform()->localPosition();
    EXPECT_NEAR(local.x, 1.0f, 1e-3f);
    EXPECT_NEAR(local.y, -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Position(parent).x, 10.0f) << "the parent is not moved by its child";

    // Moving the parent by code carries the child's body along before the next step.
    parent->transform()->SetPosition({0, 0, 0});
    Steps(1);
    // Local (1, -1) turned by the parent's 90 degrees is (1, 1), plus a step at 1 m/s.
    EXPECT_NEAR(rb->position().x, 1.0f + 0.02f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesInOneStepAndKeepsItsOwnVelocity) {
    GameObject* mover = Ball("Mover", {0, 0});
    auto* rb = mover->GetComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // Box2D caps a step's travel at 2 units, so the target is within reach.
    rb->MovePosition({0.6f, 0.8f});
    rb->MoveRotation(45);
    EXPECT_EQ(Position(mover), Vector2::zero()) << "nothing moves until the step";
    Steps(1);
    EXPECT_NEAR(Position(mover).x, 0.6f, 1e-4f);
    EXPECT_NEAR(Position(mover).y, 0.8f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 45.0f, 1e-3f);
    // Covering a distance of 1 in a single step takes 50 m/s. That speed must not stay on the
    // body, or the five steps below would carry it past the target.
    EXPECT_EQ(rb->velocity(), Vector2::zero());
    Steps(5);
    EXPECT_NEAR(Position(mover).x, 0.6f, 1e-4f) << "a move lasts one step";
}

TEST_F(RigidbodyTest, MovePositionPushesDynamicBodiesOnTheWay) {
    GameObject* pusher = GameObject::Create("Pusher");
    auto* rb = pusher->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    pusher->AddComponent<BoxCollider2D>();
    GameObject* ball = Ball("Ball", {2, 0});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // Each target lies 0.05 beyond the last, which amounts to a steady 2.5 m/s. The target has to
    // be renewed before every step, since a move lasts for one step only.
    for (int i = 1; i <= 50; ++i) {
        rb->MovePosition({0.05f * static_cast<float>(i), 0});
        Steps(1);
    }
    // The pusher ends at 50 * 0.05 = 2.5, past the ball's start at x = 2, so the ball can be ahead
    // of it only by having been pushed along.
    EXPECT_GT(Position(ball).x, 2.5f + 0.5f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeRotationAndAxes) {
    // Steeper than friction 0.4 holds, so even a ball that cannot roll slides.
    StaticBox("Slope", {0, 0}, {20, 1})->transform()->SetEulerAngles({0, 0, -30});
    struct Case {
        RigidbodyConstraints2D constraints;
        bool turns, movesX, movesY;
    };
    // With x frozen the ball still moves in y: it drops from 2 to about 1.15, where it meets the
    // slope, and friction there can still turn it.
    const Case cases[] = {
        {RigidbodyConstraints2D::None, true, true, true},
        {RigidbodyConstraints2D::FreezeRotation, false, true, true},
        {RigidbodyConstraints2D::FreezePositionX, true, false, true},
        {RigidbodyConstraints2D::FreezeAll, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetPosition({0, 2, 0});
        box->AddComponent<Rigidbody2D>()->SetConstraints(c.constraints);
        box->AddComponent<CircleCollider2D>();
        Steps(60);
        auto* rb = box->GetComponent<Rigidbody2D>();
        EXPECT_EQ(std::fabs(rb->rotation()) > 1.0f, c.turns);
        EXPECT_EQ(std::fabs(Position(box).x) > 0.05f, c.movesX);
        EXPECT_EQ(std::fabs(Position(box).y - 2.0f) > 0.05f, c.movesY);
        // The slope is shared by all cases, so the old object has to be gone before the next one
        // is dropped at the same spot.
        Destroy(box);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, SleepAndWakeUpAreObeyedAndNeverSleepKeepsItAwake) {
    StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 1});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Steps(2);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_TRUE(rb->IsAwake());
    rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    // 4 s at rest, far beyond the half second after which Box2D normally puts a body to sleep.
    Steps(200);
    EXPECT_TRUE(rb->IsAwake());
    // Leaving NeverSleep must let the body fall asleep again, which also sets up the check that a
    // force wakes it.
    rb->SetSleepMode(RigidbodySleepMode2D::StartAwake);
    Steps(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 1});
    // Checked before any step, so the waking must happen within AddForce itself.
    EXPECT_TRUE(rb->IsAwake()) << "a force wakes the body";
}

TEST_F(RigidbodyTest, SleepingBodyWakesOnForceVelocityMoveOrAnAwakeBodyTouchingIt) {
    struct Case {
        const char* how;
        std::function<void(GameObject*)> wake;
    };
    const Case cases[] = {
        {"force",
         [](GameObject* g) {
             g->GetComponent<Rigidbody2D>()->AddForce({5, 0});
         }},
        {"velocity",
         [](GameObject* g) {
             g->GetComponent<Rigidbody2D>()->SetVelocity({0.1f, 0});
         }},
        {"transform moved",
         [](GameObject* g) {
             g->transform()->SetPosition({0.5f, 1.2f, 0});
         }},
        {"hit by a falling ball",
         [](GameObject*) {
             Ball("Hammer", {0, 4});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Runtime::Get().Reset();
        StaticBox("Floor", {0, 0}, {10, 1});
        GameObject* ball = Ball("Ball", {0, 1});
        auto* rb = ball->GetComponent<Rigidbody2D>();
        // Two seconds on the floor put the ball to sleep; without that the cases below would prove
        // nothing about waking.
        Steps(100);
        ASSERT_TRUE(rb->IsSleeping());
        c.wake(ball);
        // The 'h' picks out "hit by a falling ball", the one case that needs time. The hammer
        // falls 2 units, from 4 to contact at 2, in about 32 steps, so 40 are enough. A new case
        // whose text begins with 'h' would get 40 steps too.
        Steps(c.how[0] == 'h' ? 40 : 1);
        EXPECT_GT(rb->velocity().magnitude() + std::fabs(rb->angularVelocity()), 0.0f);
        EXPECT_TRUE(rb->IsAwake());
    }
}

TEST_F(RigidbodyTest, StartAsleepBodyHangsUntilTouched) {
    GameObject* ball = GameObject::CreateUnactivated("Ball");
    ball->transform()->SetPosition({0, 5, 0});
    auto* rb = static_cast<Rigidbody2D*>(
        ball->AddComponent(std::make_unique<Rigidbody2D>(), ComponentTypeOf<Rigidbody2D>(), false));
    // Written while the object is still unactivated, so the body already has this mode when
    // ActivateBuilt brings it to life.
    rb->sleepMode = RigidbodySleepMode2D::StartAsleep;
    ball->AddComponent(std::make_unique<CircleCollider2D>(), ComponentTypeOf<CircleCollider2D>(), false);
    Runtime::Get().ActivateBuilt({ball});
    Steps(20);
    // An awake ball would have dropped about 0.8 by now.
    EXPECT_FLOAT_EQ(Position(ball).y, 5.0f);
    GameObject* hammer = Ball("Hammer", {0, 7});
    (void)hammer;
    // The hammer has 1 unit to fall before the two balls touch, about 23 steps, which leaves the
    // rest for the woken ball to move.
    Steps(60);
    EXPECT_LT(Position(ball).y, 5.0f) << "woken by the falling ball";
}

}  // namespace
