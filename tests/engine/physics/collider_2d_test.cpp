/*
 * Checks that colliders keep their physics shapes in step with what is authored: size, offset,
 * scale, parent, enabled state and material. The tests change a transform or a field, then look at
 * the result through bounds, point queries, distances or the place where a dropped ball comes to
 * rest. Much turns on when a change takes hold: setters apply at once, while plain field writes
 * wait for the next sync, step or rebuild.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_material_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

class ColliderTest : public PhysicsTest {};

// Compares world-space, axis-aligned bounds; reading them needs no step first, so a case can check
// a collider straight after creating it.
void ExpectBounds(const Collider2D* c, Vector2 min, Vector2 max, float tolerance = 1e-4f) {
    Bounds b = c->bounds();
    EXPECT_NEAR(b.min().x, min.x, tolerance);
    EXPECT_NEAR(b.min().y, min.y, tolerance);
    EXPECT_NEAR(b.max().x, max.x, tolerance);
    EXPECT_NEAR(b.max().y, max.y, tolerance);
}

TEST_F(ColliderTest, AuthoredDefaultsAreThoseContentExpects) {
    GameObject* go = GameObject::Create("Defaults");
    auto* rb = go->AddComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->mass, 1);
    EXPECT_FLOAT_EQ(rb->gravityScale, 1);
    EXPECT_FLOAT_EQ(rb->drag, 0);
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.05f);
    EXPECT_EQ(go->AddComponent<CircleCollider2D>()->radius, 0.5f);
    EXPECT_EQ(go->AddComponent<BoxCollider2D>()->size, Vector2(1, 1));
    auto* edge = go->AddComponent<EdgeCollider2D>();
    EXPECT_EQ(edge->points, (std::vector<Vector2>{{-0.5f, 0}, {0.5f, 0}}));
    EXPECT_EQ(edge->edgeRadius, 0.0f);
    PhysicsMaterial2D material;
    EXPECT_FLOAT_EQ(material.friction, 0.4f);
    EXPECT_FLOAT_EQ(material.bounciness, 0.0f);
    EXPECT_FLOAT_EQ(edge->friction(), 0.4f) << "a collider without a material uses the defaults";
}

TEST_F(ColliderTest, SizesFollowTheTransformsScaleRotationAndOffset) {
    struct Case {
        const char* name;
        Vector3 position, euler, scale;
        Vector2 offset;
        Vector2 min, max;
    };
    // The offset is scaled with the shape before the position is added: an offset of 1 at scale 2
    // puts the centre at 5 + 2 = 7, and the box reaches from 6 to 8. A scale of -2 takes an offset
    // of 0.5 to -1, and the width stays positive, giving -2 to 0.
    const Case cases[] = {
        {"unit box", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0}, {-0.5f, -0.5f}, {0.5f, 0.5f}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {0, 0}, {-1, -1.5f}, {1, 1.5f}},
        {"scaled and turned", {0, 0, 0}, {0, 0, 90}, {2, 3, 1}, {0, 0}, {-1.5f, -1}, {1.5f, 1}},
        {"offset scaled with the shape", {5, 0, 0}, {0, 0, 0}, {2, 2, 1}, {1, 0}, {6, -1}, {8, 1}},
        {"mirrored", {0, 0, 0}, {0, 0, 0}, {-2, 1, 1}, {0.5f, 0}, {-2, -0.5f}, {0, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(c.position);
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetOffset(c.offset);
        ExpectBounds(box, c.min, c.max);
    }
}

TEST_F(ColliderTest, CircleRadiusFollowsTheLargerScaleAxis) {
    GameObject* go = GameObject::Create("Circle");
    go->transform()->SetLocalScale({1, 3, 1});
    auto* circle = go->AddComponent<CircleCollider2D>();
    ExpectBounds(circle, {-1.5f, -1.5f}, {1.5f, 1.5f});
    // Scaling at run time rebuilds the shape before the next query.
    go->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // The new radius is 0.5 * 0.5 = 0.25, and the two points lie on either side of it.
    EXPECT_TRUE(Physics2D::OverlapPoint({0.2f, 0}));
    EXPECT_FALSE(Physics2D::OverlapPoint({0.3f, 0}));
}

TEST_F(ColliderTest, ChildColliderScalesWithItsParentsAndMovesWithTheBody) {
    GameObject* item = Ball("Item", {0, 10});
    item->transform()->SetLocalScale({2, 2, 1});
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(item->transform(), false);
    part->transform()->SetLocalPosition({1, 0, 0});  // 2 to the right, after the parent's scale
    auto* box = part->AddComponent<BoxCollider2D>();
    ExpectBounds(box, {1, 9}, {3, 11});
    EXPECT_EQ(box->attachedRigidbody(), item->GetComponent<Rigidbody2D>());
    Steps(10);
    float y = Position(item).y;
    ExpectBounds(box, {1, y - 1}, {3, y + 1}, 1e-3f);
    // The part moved against its body by code: the shape follows.
    part->transform()->SetLocalPosition({-1, 0, 0});
    // The local -1 becomes -2 after the parent's scale, so the box of width 2 spans -3 to -1.
    ExpectBounds(box, {-3, y - 1}, {-1, y + 1}, 1e-3f);
}

TEST_F(ColliderTest, ReparentingAColliderMovesItToTheBodyAboveIt) {
    GameObject* item = Ball("Item", {0, 10});
    GameObject* loose = StaticBox("Loose", {3, 10}, {1, 1});
    auto* box = loose->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Keeps the world position, so the box stays 3 to the right of the ball; its new body is
    // checked after a step.
    loose->transform()->SetParent(item->transform());
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), item->GetComponent<Rigidbody2D>());
    Steps(20);
    EXPECT_LT(Position(loose).y, 9.5f) << "it falls with the body now";
    EXPECT_NEAR(Position(loose).x - Position(item).x, 3.0f, 1e-3f);
    loose->transform()->SetParent(nullptr);
    // Read straight after letting go; ten more steps must not move it.
    float y = Position(loose).y;
    Steps(10);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(Position(loose).y, y) << "static again where it was let go";
}

TEST_F(ColliderTest, SettersApplyAtOnceAndPlainFieldWritesBeforeTheNextQuery) {
    GameObject* go = GameObject::Create("Circle");
    auto* circle = go->AddComponent<CircleCollider2D>();
    // Without automatic syncing a query does not look for changed fields, which lets the test see
    // the shape lag behind a plain write.
    Physics2D::autoSyncTransforms = false;
    circle->radius = 2;
    EXPECT_FALSE(circle->OverlapPoint({1.5f, 0})) << "not yet picked up";
    circle->SetRadius(2);
    EXPECT_TRUE(circle->OverlapPoint({1.5f, 0}));
    circle->offset = {10, 0};
    Steps(1);
    EXPECT_TRUE(circle->OverlapPoint({10, 0})) << "picked up before the step";
    circle->Rebuild();
    circle->offset = {0, 0};
    // An explicit Rebuild picks up a plain write without a step.
    circle->Rebuild();
    EXPECT_TRUE(circle->OverlapPoint({0, 0}));
}

TEST_F(ColliderTest, EnablingAndDisablingAddsAndRemovesTheShape) {
    GameObject* go = StaticBox("Box", {0, 0}, {1, 1});
    auto* box = go->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->inWorld());
    box->SetEnabled(false);
    EXPECT_FALSE(box->inWorld());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    box->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    go->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // An inactive collider has no shape in the world, and its bounds collapse to zero size.
    EXPECT_EQ(box->bounds().size(), Vector3::zero());
    go->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
}

TEST_F(ColliderTest, BallComesToRestInsideAConcavePolygonCup) {
    GameObject* cup = GameObject::Create("Cup");
    auto* polygon = cup->AddComponent<PolygonCollider2D>();
    // The notch between the walls has its floor at y = 1, so a ball of radius 0.4 rests at 1.4. If
    // the convex hull were used, the notch would be filled and the ball would stop at 3.4.
    polygon->SetPoints({{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}});
    EXPECT_GE(polygon->shapeCount(), 3);
    GameObject* ball = Ball("Ball", {0, 4}, 0.4f);
    Steps(150);
    EXPECT_NEAR(Position(ball).y, 1.4f, 0.03f) << "resting on the floor of the notch";
    EXPECT_NEAR(Position(ball).x, 0.0f, 0.05f);
}

TEST_F(ColliderTest, CrossingPolygonOutlineIsReportedAndStillSolid) {
    LogCapture log;
    GameObject* go = GameObject::Create("Knot");
    auto* polygon = go->AddComponent<PolygonCollider2D>();
    // The first and third edges cross at (1, 1). The hull of the four points is the square from 0
    // to 2.
    polygon->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    EXPECT_EQ(log.Count("Knot"), 1);
    EXPECT_TRUE(polygon->OverlapPoint({1, 1})) << "its convex hull stands in";
    go->transform()->SetPosition({1, 0, 0});
    // x = 2.5 lay outside before the move, so a hit means the shape moved along.
    EXPECT_TRUE(Physics2D::OverlapPoint({2.5f, 1}));
    EXPECT_EQ(log.Count("Knot"), 1) << "said once, not again on every move";
}

TEST_F(ColliderTest, ThickEdgeHoldsABallAtItsRadiusAboveTheLine) {
    GameObject* ledge = Edges("Ledge", {{-3, 0}, {0, 0}, {3, 0.5f}});
    auto* edge = ledge->GetComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.25f);
    // Three points make two segments, with one shape each.
    EXPECT_EQ(edge->shapeCount(), 2);
    EXPECT_TRUE(edge->OverlapPoint({-1, 0.2f}));
    EXPECT_FALSE(edge->OverlapPoint({-1, 0.3f}));
    GameObject* ball = Ball("Ball", {-1.5f, 2}, 0.5f);
    Steps(100);
    // Line at 0, plus edge radius 0.25, plus ball radius 0.5.
    EXPECT_NEAR(Position(ball).y, 0.75f, 0.03f);
    // The rounded ends are polygons, a few hundredths off the true circle at a slant.
    ExpectBounds(edge, {-3.25f, -0.25f}, {3.25f, 0.75f}, 0.05f);
}

TEST_F(ColliderTest, ThinEdgeIsSolidFromBothSides) {
    Edges("Line", {{-3, 0}, {3, 0}});
    GameObject* above = Ball("Above", {0, 2});
    GameObject* below = Ball("Below", {1.5f, -2});
    // Upside-down gravity lifts this ball against the underside of the line.
    below->GetComponent<Rigidbody2D>()->SetGravityScale(-1);
    Steps(100);
    EXPECT_NEAR(Position(above).y, 0.5f, 0.03f);
    EXPECT_NEAR(Position(below).y, -0.5f, 0.03f);
}

TEST_F(ColliderTest, ClosestPointAndDistanceMeasureTheTrueOutline) {
    GameObject* a = StaticBox("A", {0, 0}, {2, 2});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({4, 0, 0});
    auto* circle = b->AddComponent<CircleCollider2D>();
    auto* box = a->GetComponent<Collider2D>();
    EXPECT_EQ(box->ClosestPoint({0.5f, 0.5f}), Vector2(0.5f, 0.5f)) << "inside: the point itself";
    Vector2 p = box->ClosestPoint({5, 0.5f});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    Vector2 q = circle->ClosestPoint({4, 3});
    EXPECT_NEAR(q.y, 0.5f, 1e-5f);
    ColliderDistance2D d = box->Distance(circle);
    ASSERT_TRUE(d.isValid);
    EXPECT_FALSE(d.isOverlapped);
    // Box face at x = 1, circle's near side at 4 - 0.5 = 3.5, gap 2.5; the normal runs from the
    // box towards the circle.
    EXPECT_NEAR(d.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(d.pointA.x, 1.0f, 1e-4f);
    EXPECT_NEAR(d.pointB.x, 3.5f, 1e-4f);
    EXPECT_NEAR(d.normal.x, 1.0f, 1e-4f);
    b->transform()->SetPosition({1.2f, 0, 0});
    Physics2D::SyncTransforms();
    EXPECT_TRUE(box->Distance(circle).isOverlapped);
}

TEST_F(ColliderTest, MaterialsSetFrictionAndBounce) {
    auto ice = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.0f, 0.0f});
    auto rubber = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.4f, 0.9f});
    // Sliding on a slope: without friction it keeps gaining speed.
    GameObject* slope = StaticBox("Slope", {0, 0}, {30, 1});
    slope->transform()->SetEulerAngles({0, 0, -10});
    GameObject* block = GameObject::Create("Block");
    // Turned by -10 degrees, the slope is higher on the left: 5 * tan 10 = 0.88 at x = -5, plus
    // about 0.51 for each half thickness gives 1.9, so the block starts in contact.
    block->transform()->SetPosition({-5, 1.9f, 0});
    block->transform()->SetEulerAngles({0, 0, -10});
    auto* rb = block->AddComponent<Rigidbody2D>();
    block->AddComponent<BoxCollider2D>();
    Steps(50);
    // tan 10 = 0.18 is below 0.4, so friction can hold. Without friction gravity adds about 1.7
    // m/s in the next 50 steps.
    EXPECT_LT(rb->velocity().magnitude(), 0.05f) << "friction 0.4 holds a block on 10 degrees";
    rb->SetSharedMaterial(ice);  // through the body: its colliders have none of their own
    slope->GetComponent<Collider2D>()->sharedMaterial = ice;
    Steps(50);
    EXPECT_GT(rb->velocity().magnitude(), 1.0f);

    GameObject* floor = StaticBox("Floor", {20, -10}, {10, 1});
    GameObject* ball = Ball("Ball", {20, -7});
    ball->GetComponent<Collider2D>()->SetSharedMaterial(rubber);
    (void)floor;
    float highest = -100.0f;
    // The ball falls 2 to its resting height of -9 in about 0.64 s, or 32 steps. With a bounce of
    // 0.9 it returns to 0.81 of the drop, about -7.4, near step 60, inside the window that
    // follows.
    Steps(40);  // down and the first bounce
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        highest = std::fmax(highest, Position(ball).y);
    }
    EXPECT_GT(highest, -8.0f) << "a bouncy ball comes back up most of the way";
}

}  // namespace
