/*
 * Drives the item physics controller through real frames and direct calls, and checks when an
 * item's body turns Static or Dynamic. One fixture loads a level, waits for play to begin, stacks
 * two items on a shelf and steps frames so the controller's periodic check acts by itself. The
 * other uses a bare physics world, places colliders and calls the support and above-item queries
 * without stepping. Both share static state, namely the count of active bodies and the play
 * direction, so it is put back around each test. In the level tests StartLevel has to come before
 * BuildStack, which reads the camera's position.
 */
#include "game/items/item_physics_manger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/i_stickable_component.h"
#include "game/items/visibility_listener.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "tests/game/core/level_scene.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vector2;
using engine::Vector3;
using game::ItemPhysicsManger;
using game::VisibilityListener;

constexpr float kItemRadius = 0.6f;
// The table of support cases further down writes this layer as a plain 4, so the two have to
// change together.
constexpr int kWaterLayer = 4;

std::shared_ptr<engine::Sprite> UnitSprite() {
    return engine::Sprite::Create(engine::Texture2D::Create(100, 100), engine::Rect(0, 0, 100, 100));
}

// An item as the templates build one, cut down to what its physics reads: a body and a circle on
// the item layer, the picture on a child with the visibility listener, the highlight, the pool
// stamp and the physics controller.
GameObject* MakeItem(Vector3 at, const char* name = "Item", float radius = kItemRadius) {
    // The physics controller is added last, so the body, circle, picture child, highlight and pool
    // stamp are already there for whatever it looks up. Changing that order changes what it can
    // find when it is added. Made with the default radius, an item is 1.2 units wide, which the
    // stacking distances below rely on.
    GameObject* item = GameObject::Create(name);
    item->SetLayer(game::GameLayers::kItem);
    item->transform()->SetPosition(at);
    item->AddComponent<engine::Rigidbody2D>();
    item->AddComponent<engine::CircleCollider2D>()->radius = radius;
    GameObject* picture = GameObject::Create("Sprite");
    picture->transform()->SetParent(item->transform(), false);
    picture->AddComponent<engine::SpriteRenderer>()->sprite = UnitSprite();
    picture->AddComponent<VisibilityListener>();
    item->AddComponent<game::IHighlightableComponent>();
    item->AddComponent<game::IPoolableComponent>();
    item->AddComponent<ItemPhysicsManger>();
    return item;
}

// The position is the centre of the box, so its top lies half the height above it: a box 2 high
// placed at shelfTop - 1 has its top exactly at shelfTop.
GameObject* MakeBox(Vector3 at, Vector2 size, int layer = 0, bool trigger = false, const char* name = "Box") {
    GameObject* box = GameObject::Create(name);
    box->SetLayer(layer);
    box->transform()->SetPosition(at);
    auto* collider = box->AddComponent<engine::BoxCollider2D>();
    collider->size = size;
    collider->isTrigger = trigger;
    return box;
}

// Dereferences the lookup without a check, so it may only be given objects that carry the
// controller, as those from MakeItem do.
ItemPhysicsManger& Physics(GameObject* item) { return *item->GetComponent<ItemPhysicsManger>(); }
RigidbodyType2D BodyType(GameObject* item) { return item->GetComponent<engine::Rigidbody2D>()->bodyType; }

void PlaceBackground(game_test::SceneBuild& scene, float width) {
    GameObject* background = scene.Object("Background");
    auto* renderer = scene.Add<engine::SpriteRenderer>(background);
    // Converts at 100 pixels to the unit, the same scale as UnitSprite: a width of 10 gives a
    // texture 1000 pixels wide.
    const int pixels = static_cast<int>(width * 100.0f);
    renderer->sprite = engine::Sprite::Create(engine::Texture2D::Create(pixels, 4), {0, 0, float(pixels), 4});
}

// A level being played, with a small stack in view: a shelf, item A resting on it and item B on A.
class ItemPhysicsLevelTest : public game_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // The counters are static and outlive a test's scene. They are zeroed after the base
        // set-up and again before the base tear-down, so counts left by one test cannot shift the
        // exact numbers expected in the next.
        ItemPhysicsManger::activeBodies = 0;
        VisibilityListener::visibleItems = 0;
    }
    void TearDown() override {
        ItemPhysicsManger::activeBodies = 0;
        VisibilityListener::visibleItems = 0;
        LevelSceneTest::TearDown();
    }

    // A channel 80 units tall needs scrolling; the bowl fits the view. Without a goal the
    // camera stays where it starts, and play begins 3 s in.
    void StartLevel(bool tall) {
        // Starts from an empty runtime, so one test can call this several times, as the table of
        // settle cases does. Objects from an earlier call, such as a and b, must not be used until
        // BuildStack has made them again.
        engine::Runtime::Get().Reset();
        // The tall outline is a closed loop, its last point equal to its first, 10 units wide and
        // 80 high. The background added below has the same width of 10.
        game_test::LevelSceneLayout layout{tall ? std::vector<Vector2>{{-5, 0}, {5, 0}, {5, 80}, {-5, 80}, {-5, 0}}
                                                : game_test::Bowl()};
        layout.extra = [](game_test::SceneBuild& scene) { PlaceBackground(scene, 10.0f); };
        AddLevelScene("level1", layout);
        ASSERT_TRUE(Load("level1").ok());
        // The 600 frames are only a cap: a level that never reaches Playing fails the next
        // assertion instead of looping for ever.
        for (int frame = 0; frame < 600 && Controller().gameStatus() != game::GameState::Playing; ++frame) Step();
        ASSERT_EQ(Controller().gameStatus(), game::GameState::Playing);
        // Sleeping and the wake limit depend on whether the level scrolls, so the tests are only
        // meaningful if the camera agrees with the requested shape.
        ASSERT_EQ(Follower().needToScroll, tall);
        ASSERT_TRUE(engine::Physics2D::autoSimulation());
    }
    static game::Camera2DFollow& Follower() {
        return *engine::Runtime::Get().Find("Main Camera")->GetComponent<game::Camera2DFollow>();
    }
    // The shelf 3 units under the view's centre, the stack on it; then time to settle.
    void BuildStack() {
        const Vector3 view = engine::Runtime::Get().Find("Main Camera")->transform()->position();
        // With the view centre at y = 10 the shelf top is at 8 and the shelf's own centre at 7. A
        // then sits at 8.6 and B at 9.8, exactly one item width apart, so the two start in contact
        // and have no distance to fall.
        shelfTop = view.y - 2.0f;
        MakeBox({view.x, shelfTop - 1.0f, 0}, {8, 2}, 0, false, "Shelf");
        a = MakeItem({view.x, shelfTop + kItemRadius, 0}, "A");
        b = MakeItem({view.x, shelfTop + 3 * kItemRadius, 0}, "B");
        Run(1.0f);
    }
    // Frames until B is dynamic, at most `limit`; -1 when it never is.
    int FramesUntilAwake(GameObject* item, int limit = 60) {
        // Watches whichever item is passed in. It steps before it looks, so the smallest result is
        // 1, even for an item that was dynamic already.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (BodyType(item) == RigidbodyType2D::Dynamic) return frame;
        }
        return -1;
    }

    // A check comes every 0.2 s, so a wake due now happens within this many frames.
    static constexpr int kOneCheck = 13;

public:  // the cases of a table reach the stack
    // TEST_F bodies belong to a subclass of this fixture, and C++ does not let a subclass reach
    // protected members through a reference to the base class. The table's lambdas take such a
    // reference, so these fields have to be public.
    float shelfTop = 0.0f;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(ItemPhysicsLevelTest, OnAScrollingLevelRestingItemsGoStaticAndLosingTheSupportWakesTheOneAbove) {
    StartLevel(true);
    BuildStack();
    EXPECT_EQ(BodyType(a), RigidbodyType2D::Static);
    EXPECT_EQ(BodyType(b), RigidbodyType2D::Static);
    EXPECT_EQ(ItemPhysicsManger::activeBodies, 0) << "each counted its wake when made and its sleep at rest";
    EXPECT_TRUE(Physics(b).visible);
    EXPECT_EQ(b->GetComponent<engine::Rigidbody2D>()->sleepMode, engine::RigidbodySleepMode2D::NeverSleep);
    EXPECT_EQ(b->GetComponent<engine::Rigidbody2D>()->interpolation, engine::RigidbodyInterpolation2D::Interpolate);

    a->SetActive(false);  // the support goes back to the pool
    const int frames = FramesUntilAwake(b);
    EXPECT_GT(frames, 0) << "B wakes";
    EXPECT_LE(frames, kOneCheck) << "at its next check";
    EXPECT_EQ(ItemPhysicsManger::activeBodies, 1);

    // It falls onto the shelf, where the shelf holds it, and sleeps again.
    Run(2.0f);
    // B drops by one item width, from three radii above the shelf to one, and so ends where A was.
    EXPECT_NEAR(b->transform()->position().y, shelfTop + kItemRadius, 0.05f);
    EXPECT_EQ(BodyType(b), RigidbodyType2D::Static);
    EXPECT_EQ(ItemPhysicsManger::activeBodies, 0);
}

TEST_F(ItemPhysicsLevelTest, AnAsleepItemThatTouchesWaterWakesAtItsNextCheckThoughItIsHeld) {
    StartLevel(true);
    BuildStack();
    ASSERT_EQ(BodyType(b), RigidbodyType2D::Static);
    const Vector3 at = b->transform()->position();
    // The water's left edge is 0.5 to the right of B's centre, inside its radius of 0.6. Its lower
    // edge is level with B's centre, 0.6 above the top of A, so only B touches it. A still
    // supports B, which leaves the water as the sole reason to wake.
    MakeBox({at.x + 1.0f, at.y + 0.5f, 0}, {1, 1}, kWaterLayer, true, "Water");
    const int frames = FramesUntilAwake(b);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, kOneCheck);
    EXPECT_EQ(BodyType(a), RigidbodyType2D::Static) << "A is not in the water";
}

TEST_F(ItemPhysicsLevelTest, TheSettleRuleLeavesAloneItemsJustPooledOrForcedAndEverythingWhileNotPlaying) {
    // Each case sets one condition that should stop the check from waking B, and then the support
    // is removed. The first test shows that the same removal wakes B within kOneCheck frames when
    // no such condition holds.
    struct Case {
        const char* name;
        std::function<void(ItemPhysicsLevelTest&)> apply;
    };
    const Case cases[] = {
        {"handed out by the pool in the last 2 s",
         [](ItemPhysicsLevelTest& t) { t.b->GetComponent<game::IPoolableComponent>()->justPooled = true; }},
        {"under a forced sleep", [](ItemPhysicsLevelTest& t) { Physics(t.b).SetSleepForced(true); }},
        {"the level is not being played",
         [](ItemPhysicsLevelTest&) { Controller().SetGameStatus(game::GameState::BlockedGame); }},
        {"physics is switched off", [](ItemPhysicsLevelTest&) { engine::Physics2D::SetAutoSimulation(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(true);
        BuildStack();
        ASSERT_EQ(BodyType(b), RigidbodyType2D::Static);
        c.apply(*this);
        a->SetActive(false);
        // 60 frames span several checks but stay well inside the 2 s pool period, so the first
        // case does not run out while it is being watched.
        EXPECT_EQ(FramesUntilAwake(b, 60), -1) << "B stays asleep with nothing under it";
        // The last case turns simulation off, and the setting belongs to the physics engine rather
        // than to the level. StartLevel asserts that it is on, so it is restored after every case.
        engine::Physics2D::SetAutoSimulation(true);
    }
}

TEST_F(ItemPhysicsLevelTest, PastFortyCountedWakesAWakeIsHeldBackButTheItemMovesAndItsNextCheckRetriesIt) {
    StartLevel(true);
    BuildStack();
    ASSERT_EQ(BodyType(b), RigidbodyType2D::Static);
    // Sets the counter to its limit directly, which spares the test from making that many awake
    // items.
    ItemPhysicsManger::activeBodies = ItemPhysicsManger::kMaxCountedWakes;

    Physics(b).SetSleep(false);
    EXPECT_TRUE(Physics(b).waitWake);
    EXPECT_EQ(BodyType(b), RigidbodyType2D::Dynamic) << "held back from the count, not from moving";
    EXPECT_EQ(ItemPhysicsManger::activeBodies, ItemPhysicsManger::kMaxCountedWakes);

    // The sleep lowers the counter by one although the wake before it added nothing. That leaves
    // room for exactly one more, which the retried wake takes, bringing the count back to the
    // limit and clearing waitWake.
    Physics(b).SetSleep(true);  // asleep again before its next check, one count freed
    ASSERT_EQ(ItemPhysicsManger::activeBodies, ItemPhysicsManger::kMaxCountedWakes - 1);
    const int frames = FramesUntilAwake(b);
    EXPECT_GT(frames, 0) << "the held-back wake is retried although A still holds B";
    EXPECT_LE(frames, kOneCheck);
    EXPECT_FALSE(Physics(b).waitWake);
    EXPECT_EQ(ItemPhysicsManger::activeBodies, ItemPhysicsManger::kMaxCountedWakes);
}

TEST_F(ItemPhysicsLevelTest, OnALevelThatFitsTheScreenItemsNeverSleepAndEveryWakeCounts) {
    StartLevel(false);
    BuildStack();
    EXPECT_EQ(BodyType(a), RigidbodyType2D::Dynamic);
    EXPECT_EQ(BodyType(b), RigidbodyType2D::Dynamic);

    // The counter starts at the limit here too, so the rise to one above it shows that nothing is
    // held back on a level that does not scroll.
    ItemPhysicsManger::activeBodies = ItemPhysicsManger::kMaxCountedWakes;
    Physics(b).SetSleep(false);
    EXPECT_FALSE(Physics(b).waitWake) << "the limit only applies while the level scrolls";
    EXPECT_EQ(ItemPhysicsManger::activeBodies, ItemPhysicsManger::kMaxCountedWakes + 1);

    // The check made the item dynamic once and stopped: a sleep from elsewhere stays.
    Physics(b).SetSleep(true);
    // One second covers several checks, enough for a repeated wake to show up if the check were
    // still running.
    Run(1.0f);
    EXPECT_EQ(BodyType(b), RigidbodyType2D::Static);
}

TEST_F(ItemPhysicsLevelTest, AnItemThatLeavesTheScreenFallsAsleepAndTheListenersCountWhatIsInView) {
    StartLevel(true);
    BuildStack();
    const Vector3 view = engine::Runtime::Get().Find("Main Camera")->transform()->position();
    GameObject* c = MakeItem({view.x + 3.0f, view.y + 3.0f, 0}, "C");
    // C hangs in free air, so it is still falling and dynamic after two frames. That way the sleep
    // that follows can only come from leaving the view, not from settling. The three visible items
    // are A, B and C.
    Step(2);
    ASSERT_EQ(BodyType(c), RigidbodyType2D::Dynamic);
    EXPECT_TRUE(c->GetComponentInChildren<VisibilityListener>()->visible);
    EXPECT_EQ(VisibilityListener::visibleItems, 3);
    EXPECT_TRUE(Physics(c).visible);

    c->transform()->SetPosition({view.x + 3.0f, view.y + 40.0f, 0});  // far above the view
    Step(1);
    EXPECT_EQ(BodyType(c), RigidbodyType2D::Static);
    EXPECT_FALSE(Physics(c).visible);
    EXPECT_FALSE(c->GetComponentInChildren<VisibilityListener>()->visible);
    EXPECT_EQ(VisibilityListener::visibleItems, 2);
}

TEST_F(ItemPhysicsLevelTest, ItemsMadeAboveTheScreenSleepOnceAtRestAndARemovalBelowWakesThem) {
    StartLevel(true);
    const Vector3 view = engine::Runtime::Get().Find("Main Camera")->transform()->position();
    const float shelf = view.y + 40.0f;
    MakeBox({view.x, shelf - 1.0f, 0}, {8, 2}, 0, false, "High shelf");
    GameObject* d = MakeItem({view.x, shelf + kItemRadius, 0}, "D");
    // E starts 0.5 above the place where it would touch D, so it has to fall and settle before it
    // can sleep. This shows that an item made out of view is not put to sleep in mid-air.
    GameObject* e = MakeItem({view.x, shelf + 3 * kItemRadius + 0.5f, 0}, "E");
    Run(2.0f);
    EXPECT_FALSE(Physics(e).visible);
    EXPECT_EQ(BodyType(d), RigidbodyType2D::Static);
    EXPECT_EQ(BodyType(e), RigidbodyType2D::Static) << "E fell onto D, came to rest and sleeps out of view";
    EXPECT_EQ(ItemPhysicsManger::activeBodies, 0);

    // A chain takes D away, as the resolution does: the items above wake first.
    Physics(d).PullAbove();
    d->SetActive(false);
    EXPECT_EQ(BodyType(e), RigidbodyType2D::Dynamic);
    Run(2.0f);
    EXPECT_NEAR(e->transform()->position().y, shelf + kItemRadius, 0.05f) << "it fell onto the shelf";
    EXPECT_EQ(BodyType(e), RigidbodyType2D::Static);
}

TEST_F(ItemPhysicsLevelTest, AStickedItemWithNothingBelowIsNeverCountedAsWoken) {
    StartLevel(true);
    BuildStack();
    const Vector3 view = engine::Runtime::Get().Find("Main Camera")->transform()->position();
    GameObject* nailed = GameObject::Create("Nailed");
    nailed->SetLayer(game::GameLayers::kItem);
    nailed->transform()->SetPosition({view.x - 3.0f, view.y + 4.0f, 0});
    nailed->AddComponent<engine::Rigidbody2D>();
    nailed->AddComponent<engine::CircleCollider2D>()->radius = kItemRadius;
    GameObject* picture = GameObject::Create("Sprite");
    picture->transform()->SetParent(nailed->transform(), false);
    picture->AddComponent<engine::SpriteRenderer>()->sprite = UnitSprite();
    picture->AddComponent<VisibilityListener>();
    // The stick count is set before the controller is added, so the item is already stuck when its
    // physics starts. It hangs with nothing under it, and the tight position tolerance at the end
    // shows that it never fell, not even briefly.
    nailed->AddComponent<game::IStickableComponent>()->stickCounts = 1;
    nailed->AddComponent<ItemPhysicsManger>();

    // Every check finds it unsupported and "wakes" it; it stays static and uncounted.
    Run(3.0f);
    EXPECT_EQ(BodyType(nailed), RigidbodyType2D::Static);
    EXPECT_EQ(ItemPhysicsManger::activeBodies, 0);
    EXPECT_NEAR(nailed->transform()->position().y, view.y + 4.0f, 1e-4f);
}

// --- the support and above-item queries, in a bare physics world ---

class ItemQueriesTest : public testing_support::EngineTestWith<engine::PhysicsWorld> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        game::NameGameLayers();
        ItemPhysicsManger::activeBodies = 0;
        // The direction decides which way counts as above, and the threshold is cleared so that a
        // value found in it later must have been written when an item was made.
        game::Camera2DFollow::direction = 1.0f;
        ItemPhysicsManger::LowerDinamicTreshold = {};
    }
    void TearDown() override {
        game::Camera2DFollow::direction = 1.0f;
        ItemPhysicsManger::activeBodies = 0;
        EngineTestWith::TearDown();
    }
};

// The item is 1.2 wide. It is held when what it touches surrounds straight down, so that it can
// neither fall nor roll off, wherever the colliders' own objects lie.
TEST_F(ItemQueriesTest, AnItemIsHeldOnlyWhenSolidCollidersItTouchesCarryItAndBraceBothSidesAndNeverInWater) {
    struct Box {
        Vector3 at;
        Vector2 size;
        int layer;
        bool trigger;
    };
    struct Case {
        const char* name;
        std::vector<Box> around;
        bool held;
    };
    // The item is a circle of radius 0.6 at the origin. This box has its top at -0.6 and touches
    // the lowest point. cornerRight touches with its corner at (0.3, -0.5), about 0.58 from the
    // centre and to the right of straight down. besideLeft has its right edge at -0.55 and touches
    // level with the centre.
    const Box under{{0, -1.1f, 0}, {1, 1}, 0, false};
    const Box cornerRight{{0.8f, -1.0f, 0}, {1, 1}, 0, false};
    const Box besideLeft{{-1.05f, 0, 0}, {1, 1}, 0, false};
    // More neighbours than a first guess of room for them: what was made last still counts.
    const auto crowdThen = [](Box last) {
        std::vector<Box> boxes;
        // The triggers run from x = -0.6 to 0.55 at y = 0.4, and 21 of the 24 overlap the circle.
        // They neither support it nor count as water, so only the box added after them can decide
        // the result.
        for (int i = 0; i < 24; ++i)
            boxes.push_back({{-0.6f + 0.05f * static_cast<float>(i), 0.4f, 0}, {0.1f, 0.1f}, 0, true});
        boxes.push_back(last);
        return boxes;
    };
    // Measured from straight down, the right corner lies about 31 degrees to one side. The brace
    // above the centre has its corner at (-0.5, 0.4), about 129 degrees to the other, so the two
    // span 160 degrees and hold. The pinched pair spans a full 180 and does not. That brace corner
    // is 0.64 from the centre, so a gap of 0.04 still counts as touching, while one of 0.3 does
    // not.
    const Case cases[] = {
        {"resting on a box", {under}, true},
        {"in a crowd of triggers, resting on a box made last", crowdThen(under), true},
        {"held, but in a crowd with water made last",
         [&] {
             std::vector<Box> boxes = crowdThen({{0.8f, 0, 0}, {1, 1}, 4, true});
             // Puts the support first and leaves the water at the end, so the water is made after
             // the whole crowd.
             boxes.insert(boxes.begin(), under);
             return boxes;
         }(),
         false},
        {"on the corner of a box to the right, nothing to the left", {cornerRight}, false},
        {"on the corner of a box to the right, braced by a box on the left", {cornerRight, besideLeft}, true},
        {"on the corner of a box to the right, braced on the left above its centre",
         {cornerRight, {{-1.0f, 0.9f, 0}, {1, 1}, 0, false}}, true},
        {"pinched between two boxes level with its centre", {besideLeft, {{1.05f, 0, 0}, {1, 1}, 0, false}}, false},
        {"side by side", {{{1.0f, 0, 0}, {1, 1}, 0, false}}, false},
        {"beside a wall whose centre lies far below", {{{1.0f, -5.0f, 0}, {1, 10.8f}, 0, false}}, false},
        {"a box 0.3 under its rim", {{{0, -1.4f, 0}, {1, 1}, 0, false}}, false},
        {"resting on a trigger", {{{0, -1.1f, 0}, {1, 1}, 0, true}}, false},
        {"out of reach below", {{{0, -2.6f, 0}, {1, 1}, 0, false}}, false},
        {"held, but touching water", {under, {{0.8f, 0, 0}, {1, 1}, 4, true}}, false},
        {"nothing around", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        GameObject* item = MakeItem({0, 0, 0});
        // The item is put to sleep and no frame is run, so the query sees exactly the positions in
        // the table.
        Physics(item).SetSleep(true);
        for (const Box& box : c.around) MakeBox(box.at, box.size, box.layer, box.trigger);
        EXPECT_EQ(Physics(item).GetColliderBelow(), c.held);
    }
}

// Items one unit wide packed in rows: the one in the notch rests on two whose centres lie
// less than one unit below its own.
TEST_F(ItemQueriesTest, AnItemInTheNotchOfAPackedRowIsHeldAndTheRowWithNothingUnderItIsNot) {
    constexpr float kUnitRadius = 0.5f;
    GameObject* left = MakeItem({-0.5f, 0, 0}, "Left", kUnitRadius);
    GameObject* right = MakeItem({0.5f, 0, 0}, "Right", kUnitRadius);
    // 0.866 is about half the square root of 3, which puts the notch item one unit from both
    // others, so all three just touch. Its supports lie 30 degrees to either side of straight
    // down. The left item has only neighbours to its right, so nothing braces its other side.
    GameObject* notch = MakeItem({0, 0.866f, 0}, "Notch", kUnitRadius);
    for (GameObject* item : {left, right, notch}) Physics(item).SetSleep(true);
    EXPECT_TRUE(Physics(notch).GetColliderBelow());
    EXPECT_FALSE(Physics(left).GetColliderBelow()) << "its neighbour is beside it, not below";
}

TEST_F(ItemQueriesTest, TheItemsAboveAreFoundUpwardsOrDownwardsWithThePlayDirection) {
    GameObject* self = MakeItem({0, 0, 0}, "Self");
    GameObject* up1 = MakeItem({0, 1.5f, 0}, "Up1");
    GameObject* up2 = MakeItem({0.5f, 4.0f, 0}, "Up2");
    GameObject* down = MakeItem({0, -2.0f, 0}, "Down");
    MakeItem({3.0f, 1.5f, 0}, "Aside");
    // The search has a limited reach: an item 4 units up is found and this one at 25 is not.
    // Sideways, an offset of 0.5 is still found and one of 3 is not.
    GameObject* farAbove = MakeItem({0, 25.0f, 0}, "FarAbove");
    GameObject* notAnItem = MakeItem({0, 6.0f, 0}, "NotOnTheItemLayer");
    // Moved off the item layer after it was built, so it still has the physics controller and is
    // left out because of its layer alone.
    notAnItem->SetLayer(0);
    (void)farAbove;

    EXPECT_EQ(ItemPhysicsManger::LowerDinamicTreshold.y, 900.0f) << "reset as each item is made";

    auto names = [](const std::vector<ItemPhysicsManger*>& found) {
        std::vector<std::string> out;
        for (const ItemPhysicsManger* p : found) out.push_back(p->gameObject()->name());
        return out;
    };
    EXPECT_EQ(names(Physics(self).GetItemsAbove()), (std::vector<std::string>{"Up1", "Up2"})) << "nearest first";
    game::Camera2DFollow::direction = -1.0f;
    EXPECT_EQ(names(Physics(self).GetItemsAbove()), (std::vector<std::string>{"Down"}));
    MakeItem({10, 0, 0}, "MadeWhilePlayedUpwards");
    // The threshold's sign follows the play direction at the moment an item is made, so it takes a
    // new item, not just the changed direction, to turn 900 into -900.
    EXPECT_EQ(ItemPhysicsManger::LowerDinamicTreshold.y, -900.0f);

    // PullAbove wakes only the asleep ones of those.
    game::Camera2DFollow::direction = 1.0f;
    Physics(up1).SetSleep(true);
    Physics(down).SetSleep(true);
    // Read after both sleeps, so the rise of one belongs to up1. up2 was never asleep and adds
    // nothing, and down lies on the wrong side once the direction is positive again.
    const int counted = ItemPhysicsManger::activeBodies;
    Physics(self).PullAbove();
    EXPECT_EQ(BodyType(up1), RigidbodyType2D::Dynamic);
    EXPECT_EQ(BodyType(down), RigidbodyType2D::Static);
    EXPECT_EQ(BodyType(up2), RigidbodyType2D::Dynamic);
    EXPECT_EQ(ItemPhysicsManger::activeBodies, counted + 1) << "only the woken one is counted again";
}

}  // namespace
