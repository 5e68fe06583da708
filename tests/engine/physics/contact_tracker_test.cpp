/*
 * Checks which collision and trigger callbacks reach which components, in what order, and what
 * happens when a handler changes the scene during delivery. Test behaviours append a line of text
 * to the shared Calls() list, and the tests compare that list with the one expected. Enter and
 * exit lines are mostly compared in full, whereas stays are counted, since their number depends on
 * when things settle. Calls() outlives a single scene, so it has to be cleared along with a
 * runtime reset before another case starts. Creation order matters: of two touching sides, the one
 * created first is called first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collision_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

// Records every physics callback as "<receiver>.<callback>(<other>)".
class Listener : public Behaviour {
public:
    // Extra work for a test to do inside the callback. It runs after the line has been recorded,
    // so the line is there even if the work destroys the other object.
    std::function<void(Collision2D&)> onEnter;
    std::function<void(Collider2D*)> onTriggerEnter;
    // A copy, so that a test can look at the collision after the steps are over.
    Collision2D lastEnter;

    void OnCollisionEnter2D(Collision2D& c) override {
        Note("CollisionEnter", c.gameObject());
        lastEnter = c;
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay2D(Collision2D& c) override { Note("CollisionStay", c.gameObject()); }
    void OnCollisionExit2D(Collision2D& c) override { Note("CollisionExit", c.gameObject()); }
    void OnTriggerEnter2D(Collider2D* other) override {
        Note("TriggerEnter", other->gameObject());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D* other) override { Note("TriggerStay", other->gameObject()); }
    void OnTriggerExit2D(Collider2D* other) override { Note("TriggerExit", other->gameObject()); }

private:
    void Note(const char* what, GameObject* other) {
        Calls().push_back(gameObject()->name() + "." + what + "(" + (other ? other->name() : "?") + ")");
    }
};

// Handlers of one callback each, recorded as "<object>/<label>.<callback>(<other>)".
class OneHandler : public Behaviour {
public:
    std::string label;
    std::function<void(GameObject* other)> onCall;

protected:
    void Note(const char* what, GameObject* other) {
        Calls().push_back(gameObject()->name() + "/" + label + "." + what + "(" + other->name() + ")");
        // Comes last because onCall may destroy the other object, whose name is read above.
        if (onCall) onCall(other);
    }
};
// Each struct from here to Exits overrides a single callback and their base overrides none, so a
// component of that type counts as handling that one alone. The tests that count handler calls
// depend on it.
struct LandsOn : OneHandler {
    void OnCollisionEnter2D(Collision2D& c) override { Note("CollisionEnter", c.gameObject()); }
};
struct RestsOn : OneHandler {
    void OnCollisionStay2D(Collision2D& c) override { Note("CollisionStay", c.gameObject()); }
};
struct LeavesOff : OneHandler {
    void OnCollisionExit2D(Collision2D& c) override { Note("CollisionExit", c.gameObject()); }
};
struct Enters : OneHandler {
    void OnTriggerEnter2D(Collider2D* other) override { Note("TriggerEnter", other->gameObject()); }
};
struct StaysIn : OneHandler {
    void OnTriggerStay2D(Collider2D* other) override { Note("TriggerStay", other->gameObject()); }
};
struct Exits : OneHandler {
    void OnTriggerExit2D(Collider2D* other) override { Note("TriggerExit", other->gameObject()); }
};
// Overrides Update but no physics callback, so a call made to it would raise the handler count
// without adding a line to Calls().
struct HandlesNothing : Behaviour {
    void Update() override {}
};

// The order of AddHandler calls on an object is the order in which its handlers are called.
template <typename T>
T* AddHandler(GameObject* go, const char* label) {
    T* handler = go->AddComponent<T>();
    handler->label = label;
    return handler;
}

class ContactTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The list is shared, so lines from the test before must go.
        Calls().clear();
    }
    // Calls without the stays, which depend on how long things take to settle.
    static std::vector<std::string> EntersAndExits() {
        std::vector<std::string> out;
        for (const auto& c : Calls())
            if (c.find("Stay") == std::string::npos) out.push_back(c);
        return out;
    }
    // Matches whole lines, so "Ball.CollisionStay(Floor)" does not count the same pair seen from
    // the floor.
    static int CountOf(const std::string& call) {
        int n = 0;
        for (const auto& c : Calls()) n += c == call ? 1 : 0;
        return n;
    }
};

using Calls_ = std::vector<std::string>;

TEST_F(ContactTest, EnterOnTheStepContactBeginsStayAfterwardsExitWhenItEnds) {
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    floor->AddComponent<Listener>();
    GameObject* ball = Ball("Ball", {0, 1.5f});
    ball->AddComponent<Listener>();
    // A ball that fell asleep would make the number of stays depend on when that happened.
    ball->GetComponent<Rigidbody2D>()->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    // The ball drops 0.5 in about 0.32 s, 16 steps, which leaves over 20 of the 40 for stays.
    Steps(40);
    EXPECT_EQ(EntersAndExits(), (Calls_{"Floor.CollisionEnter(Ball)", "Ball.CollisionEnter(Floor)"}));
    int stays = CountOf("Ball.CollisionStay(Floor)");
    EXPECT_GT(stays, 10) << "a stay every step while touching";
    EXPECT_EQ(CountOf("Floor.CollisionStay(Ball)"), stays);
    Calls().clear();
    // Moving the ball by code ends the contact, and the step that follows reports the exits.
    ball->transform()->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(EntersAndExits(), (Calls_{"Floor.CollisionExit(Ball)", "Ball.CollisionExit(Floor)"}));
}

TEST_F(ContactTest, CollisionSeenFromEachSideNamesTheOtherAndPointsTowardsTheReceiver) {
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    auto* floorListener = floor->AddComponent<Listener>();
    GameObject* ball = Ball("Ball", {0, 3});
    auto* ballListener = ball->AddComponent<Listener>();
    Steps(60);
    // Names are relative to the receiver: collider and rigidbody belong to the object met,
    // otherCollider and otherRigidbody to the receiver itself. The floor has no body, hence the
    // null.
    const Collision2D& seenByBall = ballListener->lastEnter;
    EXPECT_EQ(seenByBall.gameObject(), floor);
    EXPECT_EQ(seenByBall.collider(), floor->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.otherCollider(), ball->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.rigidbody(), nullptr);
    EXPECT_EQ(seenByBall.otherRigidbody(), ball->GetComponent<Rigidbody2D>());
    ASSERT_GE(seenByBall.contactCount(), 1);
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-4f) << "the floor pushes the ball up";
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.5f, 0.03f);
    // Fallen 2 m (minus the skin): about sqrt(2 g h) = 6.2 m/s, upwards relative to the ball.
    EXPECT_NEAR(seenByBall.relativeVelocity().y, 6.2f, 0.3f);

    const Collision2D& seenByFloor = floorListener->lastEnter;
    EXPECT_EQ(seenByFloor.gameObject(), ball);
    EXPECT_EQ(seenByFloor.rigidbody(), ball->GetComponent<Rigidbody2D>());
    ASSERT_GE(seenByFloor.contactCount(), 1);
    // The same contact with the sign turned round: the ball presses the floor down.
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByFloor.relativeVelocity().y, -6.2f, 0.3f);
}

TEST_F(ContactTest, CallbacksAlsoReachTheObjectThatOwnsTheBodyAndDisabledComponents) {
    StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetPosition({0, 2, 0});
    item->AddComponent<Rigidbody2D>();
    // Switched off on purpose: a disabled component is still called.
    item->AddComponent<Listener>()->SetEnabled(false);
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(item->transform(), false);
    // The collider sits on the child and the body on the parent, so both objects are told, the
    // collider's own first.
    part->AddComponent<CircleCollider2D>();
    part->AddComponent<Listener>();
    Steps(60);
    EXPECT_EQ(EntersAndExits(), (Calls_{"Part.CollisionEnter(Floor)", "Item.CollisionEnter(Floor)"}));
}

struct RemovalCase {
    const char* how;
    std::function<void(GameObject*)> remove;
    Calls_ expected;
};

TEST_F(ContactTest, HandlerThatRemovesTheOtherObjectGetsOneExitAndNothingMore) {
    // Of these cases only DestroyImmediate drops the crate's own lines, because its listener is
    // gone before its turn comes. In the others the crate still exists during delivery and hears
    // both the enter and the exit.
    const RemovalCase cases[] = {
        // Destroy waits for the end of the frame: the other side still gets its enter.
        {"Destroy",
         [](GameObject* g) { Destroy(g); },
         {"Ball.CollisionEnter(Crate)", "Crate.CollisionEnter(Ball)", "Ball.CollisionExit(Crate)",
          "Crate.CollisionExit(Ball)"}},
        {"SetActive(false)",
         [](GameObject* g) { g->SetActive(false); },
         {"Ball.CollisionEnter(Crate)", "Crate.CollisionEnter(Ball)", "Ball.CollisionExit(Crate)",
          "Crate.CollisionExit(Ball)"}},
        {"DestroyImmediate",
         [](GameObject* g) { DestroyImmediate(g); },
         {"Ball.CollisionEnter(Crate)", "Ball.CollisionExit(Crate)"}},
        {"moved away",
         [](GameObject* g) {
             g->transform()->SetPosition({50, 0, 0});
         },
         {"Ball.CollisionEnter(Crate)", "Crate.CollisionEnter(Ball)", "Ball.CollisionExit(Crate)",
          "Crate.CollisionExit(Ball)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Runtime::Get().Reset();
        Calls().clear();
        // The ball is created first, so its listener runs before the crate's and the removal
        // happens between the two deliveries.
        GameObject* ball = Ball("Ball", {0, 2});
        GameObject* crate = StaticBox("Crate", {0, 0}, {2, 1});
        crate->AddComponent<Listener>();
        auto* listener = ball->AddComponent<Listener>();
        // As seen by the ball, gameObject() is the crate, so the ball removes what it has just
        // landed on, in the middle of the delivery.
        listener->onEnter = [&](Collision2D& collision) { c.remove(collision.gameObject()); };
        Steps(60);
        EXPECT_EQ(EntersAndExits(), c.expected);
        EXPECT_LT(Position(ball).y, 0.0f) << "the ball falls on once the crate is gone";
    }
}

TEST_F(ContactTest, DisablingATouchingColliderSendsExitsAtOnce) {
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    floor->AddComponent<Listener>();
    GameObject* ball = Ball("Ball", {0, 1.2f});
    ball->AddComponent<Listener>();
    Steps(30);
    Calls().clear();
    ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
    // Checked without a step in between: the exits come out of SetEnabled itself.
    EXPECT_EQ(EntersAndExits(), (Calls_{"Floor.CollisionExit(Ball)", "Ball.CollisionExit(Floor)"}));
    Calls().clear();
    // The steps afterwards must not report the same end again.
    Steps(5);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ContactTest, ShapeChangesKeepATouchingContactGoing) {
    StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 1});
    ball->AddComponent<Listener>();
    ball->GetComponent<Rigidbody2D>()->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    Steps(30);
    Calls().clear();
    // At rest the centre is at 1.0, so radius 0.6 reaches 0.1 into the floor and the pair still
    // touches. The offset is a plain write and is picked up by the following step.
    ball->GetComponent<CircleCollider2D>()->SetRadius(0.6f);
    ball->GetComponent<CircleCollider2D>()->offset = {0.01f, 0};
    Steps(5);
    EXPECT_TRUE(EntersAndExits().empty()) << "a rebuilt shape that still touches is a stay";
    // Five steps, five stays: the rebuilds neither drop nor repeat one.
    EXPECT_EQ(CountOf("Ball.CollisionStay(Floor)"), 5);
}

TEST_F(ContactTest, KinematicTriggerSweepingPastABallEntersStaysAndExitsOnce) {
    GameObject* ball = Ball("Ball", {0, 0});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    ball->AddComponent<Listener>();
    GameObject* sweeper = GameObject::Create("Sweeper");
    sweeper->transform()->SetPosition({-3, 0, 0});
    auto* rb = sweeper->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    sweeper->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    sweeper->AddComponent<Listener>();
    for (int i = 1; i <= 60; ++i) {
        // Moves from -3 to 3 by 0.1 a step. Two circles of radius 0.5 overlap while their centres
        // are less than 1 apart, which is about 20 steps, so there is one enter, a run of stays
        // and one exit.
        rb->MovePosition({-3.0f + 0.1f * static_cast<float>(i), 0});
        Steps(1);
    }
    EXPECT_EQ(EntersAndExits(), (Calls_{"Ball.TriggerEnter(Sweeper)", "Sweeper.TriggerEnter(Ball)",
                                        "Ball.TriggerExit(Sweeper)", "Sweeper.TriggerExit(Ball)"}));
    EXPECT_GT(CountOf("Sweeper.TriggerStay(Ball)"), 5);
    EXPECT_EQ(Position(ball), Vector2::zero()) << "a trigger does not push";
    EXPECT_TRUE(Calls()[0].find("Collision") == std::string::npos);
}

TEST_F(ContactTest, TurningATriggerIntoASolidEndsTheTriggerAndStartsACollision) {
    // The ball's bottom at 0.4 lies under the zone's top at 0.5, and without gravity the ball
    // stays there, so the pair overlaps both before and at the switch.
    GameObject* ball = Ball("Ball", {0, 0.9f});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    ball->AddComponent<Listener>();
    GameObject* zone = StaticBox("Zone", {0, 0}, {4, 1});
    zone->GetComponent<Collider2D>()->SetIsTrigger(true);
    Steps(3);
    // A plain write, taken up by the next step.
    zone->GetComponent<Collider2D>()->isTrigger = false;
    Steps(3);
    EXPECT_EQ(EntersAndExits(),
              (Calls_{"Ball.TriggerEnter(Zone)", "Ball.TriggerExit(Zone)", "Ball.CollisionEnter(Zone)"}));
}

TEST_F(ContactTest, IgnoredLayerPairsPassThroughEachOther) {
    LayerMask::SetLayerName(8, "Item");
    LayerMask::SetLayerName(9, "Border");
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    floor->SetLayer(9);
    GameObject* ball = Ball("Ball", {0, 2});
    ball->SetLayer(8);
    ball->AddComponent<Listener>();
    // Set as (8, 9) and asked as (9, 8): the pair has no order.
    Physics2D::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    Steps(60);
    EXPECT_LT(Position(ball).y, -1.0f);
    EXPECT_TRUE(Calls().empty());

    // Moving the ball to a layer that collides takes effect at the next step.
    ball->transform()->SetPosition({0, 2, 0});
    // Drops the speed gained in 60 steps of falling, so that the second drop starts like the
    // first.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    ball->SetLayer(0);
    Steps(60);
    EXPECT_NEAR(Position(ball).y, 1.0f, 0.05f);
    EXPECT_EQ(EntersAndExits(), (Calls_{"Ball.CollisionEnter(Floor)"}));
}

TEST_F(ContactTest, IgnoreCollisionSeparatesOnePairOnly) {
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* a = Ball("A", {-2, 2});
    GameObject* b = Ball("B", {2, 2});
    // Names two colliders, so B on the same floor is the control.
    Physics2D::IgnoreCollision(a->GetComponent<Collider2D>(), floor->GetComponent<Collider2D>());
    Steps(60);
    EXPECT_LT(Position(a).y, -1.0f);
    EXPECT_NEAR(Position(b).y, 1.0f, 0.05f);
}

TEST_F(ContactTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    struct Thrower : Behaviour {
        void OnCollisionEnter2D(Collision2D&) override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 2});
    // Added before the listener, so the exception comes first and the listener is reached only if
    // delivery goes on.
    ball->AddComponent<Thrower>();
    ball->AddComponent<Listener>();
    Steps(60);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(CountOf("Ball.CollisionEnter(Floor)"), 1);
}

TEST_F(ContactTest, TouchingQueriesFollowTheContacts) {
    // GetMask looks layers up by name, so layer 9 needs one first.
    LayerMask::SetLayerName(9, "Border");
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    floor->SetLayer(9);
    GameObject* ball = Ball("Ball", {0, 2});
    auto* collider = ball->GetComponent<Collider2D>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    EXPECT_FALSE(collider->IsTouching(floor->GetComponent<Collider2D>()));
    Steps(60);
    EXPECT_TRUE(collider->IsTouching(floor->GetComponent<Collider2D>()));
    EXPECT_TRUE(rb->IsTouching(floor->GetComponent<Collider2D>()));
    EXPECT_TRUE(collider->IsTouchingLayers(LayerMask::GetMask({"Border"})));
    EXPECT_FALSE(rb->IsTouchingLayers(LayerMask::GetMask({"Default"})));
}

TEST_F(ContactTest, ContactOrderIsTheSameOnEveryRun) {
    // Returns the whole list, stays included. The balls stand 0.9 apart with a diameter of 1 and
    // start at three heights, so they meet one another as well as the floor. Reset gives both runs
    // the same start.
    auto run = [this] {
        Runtime::Get().Reset();
        Calls().clear();
        StaticBox("Floor", {0, 0}, {20, 1});
        for (int i = 0; i < 6; ++i)
            Ball("B" + std::to_string(i),
                 {static_cast<float>(i) * 0.9f - 2.0f, 2.0f + 0.3f * static_cast<float>(i % 3)})
                ->AddComponent<Listener>();
        Steps(80);
        return Calls();
    };
    Calls_ first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

// Every handler call the tracker makes shows up in Calls() here, so equal counts mean no
// component was called for a callback it does not handle.
TEST_F(ContactTest, EachCallbackReachesExactlyTheComponentsThatHandleItDisabledOnesToo) {
    struct Case {
        bool trigger;
        float ballHeight;
        Calls_ entersAndExits;
        const char* stay;
    };
    // The collision ball falls 0.2 onto the zone and has about ten steps left for stays; the
    // trigger ball, without gravity, hangs with its bottom at 0.1, inside the zone. The lists name
    // disabled handlers next to enabled ones because both are called.
    const Case cases[] = {
        {false,
         1.2f,
         {"Zone/lands.CollisionEnter(Ball)", "Zone/lands-disabled.CollisionEnter(Ball)",
          "Zone/leaves.CollisionExit(Ball)"},
         "Zone/rests.CollisionStay(Ball)"},
        {true,
         0.6f,
         {"Zone/enters.TriggerEnter(Ball)", "Zone/enters-disabled.TriggerEnter(Ball)", "Zone/exits.TriggerExit(Ball)"},
         "Zone/stays.TriggerStay(Ball)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger ? "trigger" : "collision");
        Runtime::Get().Reset();
        Calls().clear();
        // handlerCalls is a running total, so the case takes the difference from here.
        const uint64_t callsBefore = PhysicsWorld::Get().contacts().handlerCalls();
        GameObject* zone = StaticBox("Zone", {0, 0}, {10, 1});
        zone->GetComponent<Collider2D>()->SetIsTrigger(c.trigger);
        zone->AddComponent<HandlesNothing>();
        AddHandler<LandsOn>(zone, "lands");
        AddHandler<RestsOn>(zone, "rests");
        AddHandler<LeavesOff>(zone, "leaves");
        AddHandler<Enters>(zone, "enters");
        AddHandler<StaysIn>(zone, "stays");
        AddHandler<Exits>(zone, "exits");
        AddHandler<LandsOn>(zone, "lands-disabled")->SetEnabled(false);
        AddHandler<Enters>(zone, "enters-disabled")->SetEnabled(false);
        GameObject* ball = Ball("Ball", {0, c.ballHeight});
        auto* rb = ball->GetComponent<Rigidbody2D>();
        // Gravity brings the ball down onto the solid zone; in the trigger case it would fall
        // right through and end the stays early.
        rb->SetGravityScale(c.trigger ? 0.0f : 1.0f);
        rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
        Steps(20);
        // Ends the contact, so that the exit handlers get their turn.
        ball->transform()->SetPosition({0, 6, 0});
        Steps(2);

        EXPECT_EQ(EntersAndExits(), c.entersAndExits);
        EXPECT_GT(CountOf(c.stay), 5) << "a stay every step while touching";
        EXPECT_EQ(PhysicsWorld::Get().contacts().handlerCalls() - callsBefore, Calls().size())
            << "no call went to a component that does not handle it";
    }
}

TEST_F(ContactTest, ContactsThatNobodyHandlesCostNoCalls) {
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    floor->AddComponent<HandlesNothing>();
    GameObject* ball = Ball("Ball", {0, 1.2f});
    ball->AddComponent<HandlesNothing>();
    // Handles the trigger callbacks only: the solid floor's contact is none of its business.
    AddHandler<Enters>(ball, "enters");
    const uint64_t before = PhysicsWorld::Get().contacts().handlerCalls();
    Steps(30);
    // Shows that the contact exists, so the unchanged count is not due to a ball that missed the
    // floor.
    EXPECT_TRUE(ball->GetComponent<Collider2D>()->IsTouching(floor->GetComponent<Collider2D>()));
    EXPECT_EQ(PhysicsWorld::Get().contacts().handlerCalls(), before);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ContactTest, StaysBeginWithTheFirstStayHandlerAddedToARestingPairAndEndWhenTheLastIsFreed) {
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 1.2f});
    ball->GetComponent<Rigidbody2D>()->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    AddHandler<LandsOn>(ball, "lands");
    Steps(30);
    ASSERT_TRUE(ball->GetComponent<Collider2D>()->IsTouching(floor->GetComponent<Collider2D>()));
    // Stay handlers are counted over living components, and so far there is none, though the pair
    // already touches.
    EXPECT_FALSE(Component::SomeoneHandles(kCallsCollisionStay2D));
    EXPECT_EQ(CountOf("Ball/rests.CollisionStay(Floor)"), 0);

    RestsOn* rests = AddHandler<RestsOn>(ball, "rests");
    EXPECT_TRUE(Component::SomeoneHandles(kCallsCollisionStay2D));
    EXPECT_FALSE(Component::SomeoneHandles(kCallsTriggerStay2D)) << "counted per callback";
    Steps(5);
    EXPECT_EQ(CountOf("Ball/rests.CollisionStay(Floor)"), 5) << "a stay every step, from the next one";

    // Destroyed components are freed at the end of the frame; a second handler elsewhere
    // keeps stays looked for when the first goes.
    GameObject* other = Ball("Other", {20, 1.2f});
    // This ball is beyond the floor's end at x = 5, so it falls without touching anything; it
    // exists just to hold a stay handler.
    AddHandler<RestsOn>(other, "rests");
    DestroyImmediate(rests);
    Steps(1);
    EXPECT_TRUE(Component::SomeoneHandles(kCallsCollisionStay2D));
    DestroyImmediate(other);
    Steps(1);
    EXPECT_FALSE(Component::SomeoneHandles(kCallsCollisionStay2D));
    Calls().clear();
    Steps(5);
    // The ball still rests on the floor, but nobody is left to hear its stays.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ContactTest, TheEnginesOwnPhysicsComponentsHandleNoPhysicsCallbacks) {
    const ComponentType* types[] = {&ComponentTypeOf<Rigidbody2D>(), &ComponentTypeOf<CircleCollider2D>(),
                                    &ComponentTypeOf<BoxCollider2D>(), &ComponentTypeOf<EdgeCollider2D>(),
                                    &ComponentTypeOf<Transform>()};
    for (const ComponentType* type : types) {
        SCOPED_TRACE(type->name);
        // callbacks holds bits for what a type handles, and the mask picks the physics ones; a bit
        // set here would have the tracker call these components on contacts.
        EXPECT_EQ(type->callbacks & kCallsPhysics2D, 0);
    }
}

// Within a step: exits before enters; the side created first before the other; on each side
// the collider's own object before the object owning its body; components in their order.
TEST_F(ContactTest, CallbacksArriveInTheDocumentedOrder) {
    GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
    // Floor and Item get leaves before lands and Part the other way round, so exits coming first
    // below cannot be put down to the order of components.
    AddHandler<LeavesOff>(floor, "leaves");
    AddHandler<LandsOn>(floor, "lands");
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetPosition({0, 1.6f, 0});
    item->AddComponent<Rigidbody2D>()->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    AddHandler<LeavesOff>(item, "leaves");
    AddHandler<LandsOn>(item, "lands");
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(item->transform(), false);
    part->AddComponent<CircleCollider2D>();
    AddHandler<LandsOn>(part, "lands");
    AddHandler<LeavesOff>(part, "leaves");
    Steps(40);
    // The whole list is compared, which works since no component here handles stays.
    EXPECT_EQ(Calls(), (Calls_{"Floor/lands.CollisionEnter(Part)", "Part/lands.CollisionEnter(Floor)",
                               "Item/lands.CollisionEnter(Floor)"}));

    // One step ends the floor contact and starts a wall contact: the exit comes first.
    Calls().clear();
    // Its left face is at 30 - 0.5 = 29.5, exactly where the circle of radius 0.5 at x = 29 ends.
    // The wall is created last, so its own line comes after those of Part and Item.
    GameObject* wall = StaticBox("Wall", {30, 0}, {1, 10});
    AddHandler<LandsOn>(wall, "lands");
    item->transform()->SetPosition({29.0f, 0, 0});
    Steps(1);
    EXPECT_EQ(Calls(), (Calls_{"Floor/leaves.CollisionExit(Part)", "Part/leaves.CollisionExit(Floor)",
                               "Item/leaves.CollisionExit(Floor)", "Part/lands.CollisionEnter(Wall)",
                               "Item/lands.CollisionEnter(Wall)", "Wall/lands.CollisionEnter(Part)"}));
}

struct MidDeliveryCase {
    const char* how;
    // Called by the ball's landing handler with the crate and the ball's second listener.
    std::function<void(GameObject* crate, Component* laterListener)> act;
    // Says whether the crate stops holding the ball, which picks the height check at the end.
    bool crateGoes;
    Calls_ expected;
};

TEST_F(ContactTest, AHandlerThatRemovesTheOtherSideOrALaterListenerMidDeliveryIsSafe) {
    // In the last row the second listener is destroyed before its turn and has no line, while the
    // crate's delivery goes on. The ball stays on the crate, so no exits follow.
    const MidDeliveryCase cases[] = {
        {"DestroyImmediate of the other object",
         [](GameObject* crate, Component*) { DestroyImmediate(crate); },
         true,
         {"Ball/first.CollisionEnter(Crate)", "Ball/second.CollisionEnter(Crate)", "Ball/leaves.CollisionExit(Crate)"}},
        {"Destroy of the other object",
         [](GameObject* crate, Component*) { Destroy(crate); },
         true,
         {"Ball/first.CollisionEnter(Crate)", "Ball/second.CollisionEnter(Crate)", "Crate/lands.CollisionEnter(Ball)",
          "Ball/leaves.CollisionExit(Crate)", "Crate/leaves.CollisionExit(Ball)"}},
        {"the other object deactivated",
         [](GameObject* crate, Component*) { crate->SetActive(false); },
         true,
         // The exits its leaving queues come after the enters already on their way.
         {"Ball/first.CollisionEnter(Crate)", "Ball/second.CollisionEnter(Crate)", "Crate/lands.CollisionEnter(Ball)",
          "Ball/leaves.CollisionExit(Crate)", "Crate/leaves.CollisionExit(Ball)"}},
        {"DestroyImmediate of a later listener",
         [](GameObject*, Component* later) { DestroyImmediate(later); },
         false,
         {"Ball/first.CollisionEnter(Crate)", "Crate/lands.CollisionEnter(Ball)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Runtime::Get().Reset();
        Calls().clear();
        GameObject* ball = Ball("Ball", {0, 2});
        GameObject* crate = StaticBox("Crate", {0, 0}, {2, 1});
        AddHandler<LandsOn>(crate, "lands");
        AddHandler<LeavesOff>(crate, "leaves");
        // The order of these two makes second the later listener: first acts while second still
        // waits for the same enter.
        auto* first = AddHandler<LandsOn>(ball, "first");
        auto* second = AddHandler<LandsOn>(ball, "second");
        AddHandler<LeavesOff>(ball, "leaves");
        first->onCall = [&](GameObject* other) { c.act(other, second); };
        Steps(60);
        EXPECT_EQ(Calls(), c.expected);
        if (c.crateGoes)
            EXPECT_LT(Position(ball).y, 0.0f) << "the ball falls on once the crate is gone";
        else
            EXPECT_NEAR(Position(ball).y, 1.0f, 0.05f) << "the ball rests on the crate";
    }
}

}  // namespace
