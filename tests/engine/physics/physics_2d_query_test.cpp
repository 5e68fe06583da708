/*
 * Checks the overlap, ray, line and shape-cast queries of Physics2D against a small row of
 * colliders with known positions. SetUp builds the scene, the Of helpers turn query results into
 * object names, and the tests compare those names with an expected list. One large table covers
 * which colliders are found and sorts both lists first; later tests cover order, distances,
 * filters, buffers and transform syncing. Several tests flip static switches on Physics2D midway,
 * so the checks before and after the flip expect different results and must keep their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/physics/polygon_collider_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

using Names = std::vector<std::string>;

// Along the x axis: a ball on "Item", a box on "Border", a trigger ball, a ball on
// "Ignore Raycast" above, and an edge below them all.
class QueryTest : public PhysicsTest {
protected:
    // The order of creation matters: overlap results come back in it, and the one-slot buffer test
    // counts on the ball being made before the box.
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(8, "Item");
        LayerMask::SetLayerName(9, "Border");
        ball = Ball("Ball", {0, 0});
        ball->SetLayer(8);
        // The ball is the one object here whose body is fetched and changed; as a kinematic body
        // it is not pulled down by gravity, so it stays at the origin.
        ball->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        box = StaticBox("Box", {3, 0}, {1, 1});
        box->SetLayer(9);
        // It gets neither named layer, so the "Item" and "Border" masks both leave it out. It
        // spans x from 5.5 to 6.5.
        trigger = StaticBox("Trigger", {6, 0}, {1, 1});
        trigger->GetComponent<Collider2D>()->SetIsTrigger(true);
        hidden = StaticBox("Hidden", {0, 3}, {1, 1});
        // The default mask skips this layer, so the box turns up only in queries that pass
        // kAllLayers.
        hidden->SetLayer(2);
        floor = Edges("Floor", {{-2, -2}, {8, -2}});
    }

    // Keeps the order of the results, so comparing the names without sorting also checks the
    // order. Entries must not be null.
    static Names Of(const std::vector<Collider2D*>& colliders) {
        Names out;
        for (Collider2D* c : colliders) out.push_back(c->gameObject()->name());
        return out;
    }
    static Names Of(const std::vector<RaycastHit2D>& hits) {
        Names out;
        for (const auto& h : hits) out.push_back(h.collider->gameObject()->name());
        return out;
    }
    // A miss becomes an empty list, so single-result queries can be compared in the same way as
    // the ones that return many.
    static Names Of(Collider2D* c) { return c ? Names{c->gameObject()->name()} : Names{}; }
    static Names Of(const RaycastHit2D& h) { return h ? Names{h.collider->gameObject()->name()} : Names{}; }

    // Set by SetUp and used as plain pointers; the tests never delete them.
    GameObject *ball, *box, *trigger, *hidden, *floor;
};

// One row of the table: the name labels a failure, run makes the query when the loop reaches the
// row, and expected may list names in any order.
struct QueryCase {
    const char* name;
    std::function<Names()> run;
    Names expected;
};

TEST_F(QueryTest, EachQueryKindFindsWhatItShouldThroughLayerMasks) {
    // Masks are looked up by layer name, so this works only after SetUp has named layers 8 and 9.
    const int item = LayerMask::GetMask({"Item"});
    const int border = LayerMask::GetMask({"Border"});
    const int all = Physics2D::kAllLayers;
    const QueryCase cases[] = {
        {"point inside the ball",
         [] {
             return Of(Physics2D::OverlapPointAll({0.2f, 0.1f}));
         },
         {"Ball"}},
        {"point between shapes",
         [] {
             return Of(Physics2D::OverlapPointAll({1.5f, 0}));
         },
         {}},
        {"point on a masked-out layer",
         [=] {
             return Of(Physics2D::OverlapPointAll({0, 0}, border));
         },
         {}},
        {"point in the hidden box, default mask",
         [] {
             return Of(Physics2D::OverlapPoint({0, 3}));
         },
         {}},
        {"point in the hidden box, all layers",
         [=] {
             return Of(Physics2D::OverlapPoint({0, 3}, all));
         },
         {"Hidden"}},
        {"circle over ball and box",
         [] {
             // The circle reaches from x 0.4 to 2.6, which is 0.1 past the ball's edge at 0.5 and
             // 0.1 past the box's side at 2.5.
             return Of(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f));
         },
         {"Ball", "Box"}},
        {"circle over ball and box, items only",
         [=] {
             return Of(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f, item));
         },
         {"Ball"}},
        {"circle just short of both",
         [] {
             // Now it reaches only from 0.55 to 2.45, leaving a gap of 0.05 on both sides.
             return Of(Physics2D::OverlapCircleAll({1.5f, 0}, 0.95f));
         },
         {}},
        {"box reaching the floor",
         [] {
             // The second pair is the full size, not half of it: the box runs from y -2.1 to 0.1,
             // so it crosses the floor at -2 and enters the trigger, whose underside is at -0.5.
             return Of(Physics2D::OverlapBoxAll({6, -1}, {1, 2.2f}, 0));
         },
         {"Trigger", "Floor"}},
        {"flat bar above the ball misses it",
         [] {
             // The bar covers y 1.1 to 1.3, clear of the ball's top at 0.5.
             return Of(Physics2D::OverlapBoxAll({0, 1.2f}, {2, 0.2f}, 0));
         },
         {}},
        {"the same bar turned upright reaches down into it",
         [] {
             // The angle is in degrees. Upright, the bar covers y 0.2 to 2.2 and so dips into the
             // ball.
             return Of(Physics2D::OverlapBoxAll({0, 1.2f}, {2, 0.2f}, 90));
         },
         {"Ball"}},
        {"area with corners given backwards",
         [] {
             return Of(Physics2D::OverlapAreaAll({4, 1}, {-1, -1}));
         },
         {"Ball", "Box"}},
        {"area without the triggers' layer",
         [=] {
             return Of(Physics2D::OverlapAreaAll({-1, -3}, {7, 1}, border));
         },
         {"Box"}},
        {"horizontal capsule spans ball and box",
         [] {
             // It spans x -0.1 to 3.1, far enough to enter both shapes.
             return Of(Physics2D::OverlapCapsuleAll({1.5f, 0}, {3.2f, 0.4f}, CapsuleDirection2D::Horizontal, 0));
         },
         {"Ball", "Box"}},
        {"upright capsule between them does not",
         [] {
             return Of(Physics2D::OverlapCapsuleAll({1.5f, 0}, {0.4f, 3.2f}, CapsuleDirection2D::Vertical, 0));
         },
         {}},
        {"capsule wider than long is a circle",
         [] {
             // The width of 2.2 exceeds the length of 0.4 along the capsule's axis, so the result
             // is a circle of radius 1.1, the same as in the circle case above.
             return Of(Physics2D::OverlapCapsuleAll({1.5f, 0}, {2.2f, 0.4f}, CapsuleDirection2D::Vertical, 0));
         },
         {"Ball", "Box"}},
        {"vertical capsule turned 90 degrees does",
         [] {
             return Of(Physics2D::OverlapCapsuleAll({1.5f, 0}, {0.4f, 3.2f}, CapsuleDirection2D::Vertical, 90));
         },
         {"Ball", "Box"}},
        {"ray along the row",
         [] {
             return Of(Physics2D::RaycastAll({-5, 0}, {1, 0}, 100));
         },
         {"Ball", "Box", "Trigger"}},
        {"ray stopped short",
         [] {
             // The ray ends at x -0.6, just before the ball's near edge at -0.5.
             return Of(Physics2D::RaycastAll({-5, 0}, {1, 0}, 4.4f));
         },
         {}},
        {"ray, first hit only",
         [] {
             return Of(Physics2D::Raycast({-5, 0}, {1, 0}));
         },
         {"Ball"}},
        {"ray, borders only",
         [=] {
             // The ball is nearer but masked out, so the mask must be applied before the first hit
             // is picked, not to the first hit afterwards.
             return Of(Physics2D::Raycast({-5, 0}, {1, 0}, 100, border));
         },
         {"Box"}},
        {"ray down through the floor",
         [] {
             // At x 5 the ray passes between the box, which ends at 3.5, and the trigger, which
             // begins at 5.5.
             return Of(Physics2D::RaycastAll({5, 5}, {0, -1}));
         },
         {"Floor"}},
        {"ray down through the hidden box, all layers",
         [=] {
             return Of(Physics2D::RaycastAll({0, 5}, {0, -1}, 10, all));
         },
         {"Hidden", "Ball", "Floor"}},
        {"line from box to trigger",
         [] {
             return Of(Physics2D::LinecastAll({2, 0}, {7, 0}));
         },
         {"Box", "Trigger"}},
        {"line ending before the trigger",
         [] {
             return Of(Physics2D::Linecast({4, 0}, {5.4f, 0}));
         },
         {}},
        {"circle cast clipping the box's corner",
         [] {
             // The circle's lowest point runs at y 0.4, below the box's top at 0.5. It meets the
             // ball too, as the centres pass 0.8 apart and the radii add up to 0.9.
             return Of(Physics2D::CircleCastAll({-5, 0.8f}, 0.4f, {1, 0}, 20));
         },
         {"Ball", "Box", "Trigger"}},
        {"thin circle cast above them",
         [] {
             return Of(Physics2D::CircleCastAll({-5, 1.2f}, 0.1f, {1, 0}, 20));
         },
         {}},
        {"box cast down onto the box",
         [] {
             return Of(Physics2D::BoxCast({3, 5}, {0.5f, 0.5f}, 0, {0, -1}));
         },
         {"Box"}},
        {"box cast down between ball and box",
         [] {
             return Of(Physics2D::BoxCastAll({1.5f, 5}, {0.5f, 0.5f}, 0, {0, -1}));
         },
         {"Floor"}},
        {"lying capsule cast down",
         [] {
             // The capsule's left end, at x -0.1, also sweeps through the hidden box, which the
             // default mask keeps out of the result.
             return Of(
                 Physics2D::CapsuleCastAll({1.5f, 5}, {3.2f, 0.4f}, CapsuleDirection2D::Horizontal, 0, {0, -1}, 10));
         },
         {"Ball", "Box", "Floor"}},
        {"upright capsule cast down",
         [] {
             return Of(
                 Physics2D::CapsuleCastAll({1.5f, 5}, {0.4f, 3.2f}, CapsuleDirection2D::Vertical, 0, {0, -1}, 10));
         },
         {"Floor"}},
    };
    // What is found, not in which order: the orders have tests of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are copies, so sorting leaves the table untouched. A mismatch does not end
        // the loop, and the remaining rows still run.
        Names found = c.run(), expected = c.expected;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

TEST_F(QueryTest, TriggersAreHitUnlessTurnedOff) {
    // The ray starts beyond the box's right side at 3.5, so the trigger is the only thing ahead of
    // it.
    EXPECT_EQ(Of(Physics2D::RaycastAll({4, 0}, {1, 0}, 10)), (Names{"Trigger"}));
    EXPECT_EQ(Of(Physics2D::OverlapPointAll({6, 0})), (Names{"Trigger"}));
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Of(Physics2D::RaycastAll({4, 0}, {1, 0}, 10)), Names{});
    EXPECT_EQ(Of(Physics2D::OverlapPointAll({6, 0})), Names{});
    EXPECT_EQ(Of(Physics2D::CircleCastAll({4, 0}, 0.2f, {1, 0}, 10)), Names{});
}

TEST_F(QueryTest, LongRaysReportEachHitInDistanceOrderWithItsColliderKind) {
    auto hits = Physics2D::RaycastAll({-5, 0}, {1, 0}, 1000.0f);
    ASSERT_EQ(hits.size(), 3u);
    // Near sides measured from the start at x -5: the ball's at -0.5 gives 4.5, the box's at 2.5
    // gives 7.5 and the trigger's at 5.5 gives 10.5.
    const float expected[] = {4.5f, 7.5f, 10.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(hits[i].distance, expected[i], 1e-4f);
        // The fraction is relative to the requested length: 4.5 out of 1000 is 0.0045.
        EXPECT_NEAR(hits[i].fraction, expected[i] / 1000.0f, 1e-6f);
        EXPECT_NEAR(hits[i].point.x, -5.0f + expected[i], 1e-4f);
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-5f) << "the surface faces the ray";
    }
    EXPECT_NE(dynamic_cast<CircleCollider2D*>(hits[0].collider), nullptr);
    EXPECT_NE(dynamic_cast<BoxCollider2D*>(hits[1].collider), nullptr);
    EXPECT_NE(dynamic_cast<BoxCollider2D*>(hits[2].collider), nullptr);
    EXPECT_TRUE(hits[2].collider->isTrigger);
    EXPECT_EQ(hits[0].rigidbody, ball->GetComponent<Rigidbody2D>());
    EXPECT_EQ(hits[0].transform, ball->transform());
    // The box has no Rigidbody2D, so its hit reports null here while the collider is still set.
    EXPECT_EQ(hits[1].rigidbody, nullptr);

    // An endless ray from far away still lands where it should on the floor, (3, -2).
    RaycastHit2D far = Physics2D::Raycast({-5000, -2.5f}, {5003, 0.5f});
    // The direction is not a unit vector, yet the distance is in world units, about 5003. The ray
    // climbs only 0.5 over that length, so an error of 0.000001 in y shifts the crossing by about
    // 0.01 in x, hence the looser tolerance for x.
    ASSERT_TRUE(far);
    EXPECT_EQ(far.collider->gameObject(), floor);
    EXPECT_NEAR(far.point.x, 3.0f, 0.01f);
    EXPECT_NEAR(far.point.y, -2.0f, 1e-4f);
    EXPECT_NEAR(far.distance, 5003.0f, 0.01f);
}

TEST_F(QueryTest, RaysAndCastsThatStartInsideAColliderHitItAtDistanceZero) {
    RaycastHit2D inside = Physics2D::Raycast({0.1f, 0}, {1, 0}, 10);
    EXPECT_EQ(inside.collider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(inside.distance, 0.0f);
    // With no distance travelled, the reported point is the ray's own start, not a spot on the
    // ball's surface.
    EXPECT_EQ(inside.point, Vector2(0.1f, 0));
    EXPECT_EQ(Physics2D::CircleCast({3, 0}, 0.2f, {1, 0}, 10).collider, box->GetComponent<Collider2D>());

    // With this off, a collider that holds the start is skipped and the query goes on to the next
    // one, so the ray finds the box and the circle cast finds the trigger.
    Physics2D::queriesStartInColliders = false;
    EXPECT_EQ(Of(Physics2D::Raycast({0.1f, 0}, {1, 0}, 10)), (Names{"Box"}));
    EXPECT_EQ(Of(Physics2D::CircleCast({3, 0}, 0.2f, {1, 0}, 10)), (Names{"Trigger"}));
}

TEST_F(QueryTest, CastsWithNoDirectionAreOverlapsAtTheStart) {
    EXPECT_EQ(Of(Physics2D::RaycastAll({0.1f, 0.1f}, {0, 0})), (Names{"Ball"}));
    EXPECT_EQ(Of(Physics2D::RaycastAll({1.5f, 0}, {0, 0})), Names{});
    EXPECT_EQ(Of(Physics2D::CircleCastAll({1.5f, 0}, 1.1f, {0, 0})), (Names{"Ball", "Box"}));
    // The box covers x 0.4 to 5.4: it just enters the ball, contains the box and stops short of
    // the trigger at 5.5.
    EXPECT_EQ(Of(Physics2D::BoxCastAll({2.9f, 0}, {5, 0.2f}, 0, {0, 0})), (Names{"Ball", "Box"}));
    EXPECT_EQ(Of(Physics2D::CircleCastAll({1.5f, 0}, 0.2f, {1, 0}, 0.0f)), Names{}) << "zero length too";
    RaycastHit2D h = Physics2D::CircleCast({1.5f, 0}, 1.1f, {0, 0});
    EXPECT_EQ(h.distance, 0.0f);
}

TEST_F(QueryTest, ShapeCastsReportWhereTheShapeStopped) {
    RaycastHit2D h = Physics2D::CircleCast({3, 5}, 0.25f, {0, -1}, 10);
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->gameObject(), box);
    // The box's top is at 0.5; Box2D's casts stop within its thin skin of it.
    EXPECT_NEAR(h.distance, 5.0f - 0.5f - 0.25f, 0.02f);
    // The centroid is the centre of the cast circle where it stopped, 5 - 4.25 = 0.75, while the
    // point lies on the surface that was hit, at 0.5.
    EXPECT_NEAR(h.centroid.y, 0.75f, 0.02f);
    EXPECT_NEAR(h.point.y, 0.5f, 0.02f);
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(h.fraction, h.distance / 10.0f, 1e-6f);

    RaycastHit2D side = Physics2D::BoxCast({-3, 0}, {0.5f, 0.5f}, 0, {1, 0}, 10);
    ASSERT_TRUE(side);
    EXPECT_EQ(side.collider->gameObject(), ball);
    // From the centre at x -3 the way to the ball's centre is 3; taking off its radius and half
    // the cast box's width leaves 2.25.
    EXPECT_NEAR(side.distance, 3.0f - 0.5f - 0.25f, 0.02f);
    EXPECT_NEAR(side.normal.x, -1.0f, 1e-3f);
}

TEST_F(QueryTest, ABoxCastWithAColliderTestReportsOnlyWhatItAcceptsInTheOrderOfAllHits) {
    std::array<RaycastHit2D, 8> hits{};
    // Reads only the first count entries, because the calls below share one buffer. The query is
    // the argument, so it has filled the buffer before this body runs.
    const auto names = [&](int count) {
        Names out;
        for (int i = 0; i < count; ++i) out.push_back(hits[static_cast<size_t>(i)].collider->gameObject()->name());
        return out;
    };
    const int all = Physics2D::kAllLayers;
    EXPECT_EQ(names(Physics2D::BoxCastNonAlloc({-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, hits, 20, all)),
              (Names{"Ball", "Box", "Trigger"}));
    const Physics2D::ColliderTest notTheBox = [](const Collider2D& c) { return c.gameObject()->name() != "Box"; };
    EXPECT_EQ(names(Physics2D::BoxCastNonAlloc({-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, hits, 20, all, notTheBox)),
              (Names{"Ball", "Trigger"}));
    // The test comes on top of the mask, not instead of it.
    EXPECT_EQ(names(Physics2D::BoxCastNonAlloc({-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, hits, 20,
                                               LayerMask::GetMask({"Item"}), notTheBox)),
              (Names{"Ball"}));
    const Physics2D::ColliderTest none = [](const Collider2D&) { return false; };
    EXPECT_EQ(Physics2D::BoxCastNonAlloc({-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, hits, 20, all, none), 0);
    // A null test lets everything through.
    EXPECT_EQ(Physics2D::BoxCastNonAlloc({-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, hits, 20, all, nullptr), 3);
}

TEST_F(QueryTest, NonAllocFormsFillTheBufferUpToItsSize) {
    std::array<Collider2D*, 1> one{};
    // The circle touches both ball and box, but the return value counts what was written, not what
    // was found. The ball takes the single slot because it was created first.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({1.5f, 0}, 1.1f, one), 1);
    EXPECT_EQ(one[0], ball->GetComponent<Collider2D>());
    std::array<Collider2D*, 8> many{};
    // Ball, box, trigger and floor lie in this area; the hidden box starts above it at y 2.5.
    EXPECT_EQ(Physics2D::OverlapAreaNonAlloc({-1, -3}, {7, 1}, many), 4);
    std::array<RaycastHit2D, 2> hits{};
    // Three colliders lie on the ray, and the two slots receive the nearest two in order of
    // distance.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({-5, 0}, {1, 0}, hits, 100), 2);
    EXPECT_EQ(hits[1].collider->gameObject(), box);
    EXPECT_EQ(Physics2D::LinecastNonAlloc({-5, 0}, {-4, 0}, hits), 0);
}

TEST_F(QueryTest, OverlapResultsComeInCreationOrderWhateverTheShapeOrder) {
    // Made in reverse x order so a spatial order would differ from the creation order.
    for (int i = 5; i >= 0; --i) StaticBox("S" + std::to_string(i), {static_cast<float>(i), 10}, {0.5f, 0.5f});
    Names expected{"S5", "S4", "S3", "S2", "S1", "S0"};
    // Compared without sorting, since the order itself is being tested here. The box query below
    // must give the same order as the area query.
    EXPECT_EQ(Of(Physics2D::OverlapAreaAll({-1, 9}, {7, 11})), expected);
    EXPECT_EQ(Of(Physics2D::OverlapBoxAll({2.5f, 10}, {7, 1}, 0)), expected);
}

TEST_F(QueryTest, QueriesSeeTransformsMovedByCodeBeforeTheNextStep) {
    box->transform()->SetPosition({20, 0, 0});
    EXPECT_EQ(Of(Physics2D::OverlapPoint({20, 0})), (Names{"Box"}));
    EXPECT_EQ(Of(Physics2D::OverlapPoint({3, 0})), Names{});
    // No setter runs, so nothing announces the change; the query itself has to notice the new
    // radius. The point at x 1.8 was outside the old one of 0.5.
    ball->GetComponent<CircleCollider2D>()->radius = 2;  // a plain field write
    EXPECT_EQ(Of(Physics2D::OverlapPoint({1.8f, 0}, Physics2D::kAllLayers)), (Names{"Ball"}));
    // From here on a moved transform reaches the queries only through the explicit SyncTransforms
    // call, so the trigger is still found at x 6 first.
    Physics2D::autoSyncTransforms = false;
    trigger->transform()->SetPosition({30, 0, 0});
    EXPECT_EQ(Of(Physics2D::OverlapPoint({6, 0})), (Names{"Trigger"})) << "until synced, the old pose";
    Physics2D::SyncTransforms();
    EXPECT_EQ(Of(Physics2D::OverlapPoint({30, 0})), (Names{"Trigger"}));
}

TEST_F(QueryTest, AwakeDuringASceneLoadCanQueryObjectsLaterInTheScene) {
    // Casts its ray from within Awake and keeps the result, so the test can see what was already
    // visible to queries at that moment.
    struct Prober : Behaviour {
        Collider2D* seen = nullptr;
        void Awake() override { seen = Physics2D::Raycast({0, 50}, {1, 0}, 100).collider; }
    };
    GameObject* first = GameObject::CreateUnactivated("First");
    auto* prober =
        static_cast<Prober*>(first->AddComponent(std::make_unique<Prober>(), ComponentTypeOf<Prober>(), false));
    GameObject* later = GameObject::CreateUnactivated("Later");
    later->transform()->SetPosition({10, 50, 0});
    later->AddComponent(std::make_unique<BoxCollider2D>(), ComponentTypeOf<BoxCollider2D>(), false);
    // First comes before Later in the list, so its Awake must already find the collider of an
    // object that follows it.
    Runtime::Get().ActivateBuilt({first, later});
    ASSERT_NE(prober->seen, nullptr);
    EXPECT_EQ(prober->seen->gameObject(), later);
}

TEST_F(QueryTest, DepthRangeFiltersOnTheCollidersZ) {
    box->transform()->SetPosition({3, 0, 5});
    // The last two arguments are the lowest and highest z accepted. The box at z 5 falls within 1
    // to 10, while the ball and trigger at z 0 do not.
    EXPECT_EQ(Of(Physics2D::RaycastAll({-5, 0}, {1, 0}, 100, Physics2D::kDefaultRaycastLayers, 1, 10)), (Names{"Box"}));
    EXPECT_EQ(Of(Physics2D::OverlapAreaAll({-1, -1}, {4, 1}, Physics2D::kDefaultRaycastLayers, -1, 1)),
              (Names{"Ball"}));
}

TEST_F(QueryTest, ConcavePolygonIsHitOnlyWhereItHasArea) {
    GameObject* cup = GameObject::Create("Cup");
    cup->transform()->SetPosition({0, 20, 0});
    // A U: the notch between the arms is outside the shape.
    cup->AddComponent<PolygonCollider2D>()->SetPoints(
        {{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}});
    EXPECT_EQ(Of(Physics2D::OverlapPoint({0, 20.5f})), (Names{"Cup"}));
    EXPECT_EQ(Of(Physics2D::OverlapPoint({1.5f, 22.5f})), (Names{"Cup"}));
    EXPECT_EQ(Of(Physics2D::OverlapPoint({0, 22})), Names{}) << "inside the notch";
    // If the notch were filled in, as in a convex hull, this ray would stop at y 23 instead of 21.
    RaycastHit2D down = Physics2D::Raycast({0, 25}, {0, -1}, 10);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.point.y, 21.0f, 1e-4f) << "the ray falls into the notch to its floor";
}

}  // namespace
