/*
 * Drives IDestroyableComponent::Hit and checks what follows from it. A hit passes the guards,
 * reaches the object's IHittable behaviours together with a destroy-step callback and may spread
 * to neighbours; the destroy step then lets sticks or health absorb it, or takes the object away
 * with its effects, generator counts and the waking of items above. HitRecorder stands in as a
 * behaviour whose step runs at once or is held back, while pooled items use the real Item, which
 * destroys itself some frames later. The fixture supplies the pool and the level manager whose
 * moveID and game status the guards depend on.
 */
#include "game/items/i_destroyable_component.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_state.h"
#include "game/core/level_goal.h"
#include "game/core/level_manager.h"
#include "game/items/generator_items.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_healthable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable_component.h"
#include "game/items/i_stickable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/playfield/game_layers.h"
#include "game/playfield/placed_generator.h"
#include "game/playfield/register_playfield_types.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

// Components the hit tells apart by their type names.
namespace destroyable_test {
class SecretItem : public engine::Behaviour {};
class SecretItemHard : public engine::Behaviour {};
class Multicolor : public engine::Behaviour {};

// A behaviour of a destroyable object that notes each hit it is handed and, when asked,
// runs the destroy step at once.
class HitRecorder : public engine::Behaviour, public game::IHittable {
public:
    void Hit(engine::Vector2 position, std::function<void()> callback) override {
        hits.push_back(position);
        // Kept even when it is not run, so that a test can call it later, after the object has
        // started another life.
        destroyStep = callback;
        if (runsDestroyStep && callback) callback();
    }
    bool runsDestroyStep = true;
    std::vector<engine::Vector2> hits;
    std::function<void()> destroyStep;
};
}  // namespace destroyable_test

namespace {

using destroyable_test::HitRecorder;
using engine::GameObject;
using engine::Vector2;
using game::GameState;
using game::IDestroyableComponent;
using game::PooledObject;

// A pooled ordinary item (without a body, so it stays where it is put), its destruction's
// effects, and a flying flower.
constexpr const char* kItemTemplate = R"({"name": "Item", "tag": "Item", "layer": "Item", "components": [
    {"type": "CircleCollider2D", "fields": {"radius": 0.5}},
    {"type": "Item"},
    {"type": "IColorableComponent", "fields": {"color": 1, "RandomColorOnAwake": false}},
    {"type": "IHighlightableComponent"}, {"type": "IDestroyableComponent"}, {"type": "IPoolableComponent"}],
    "children": [{"name": "Sprite"}]})";
// SetUp fills in the two placeholders for each effect. The tag matters most, because effects are
// asked for by tag and Shown counts them the same way.
constexpr const char* kEffectTemplate = R"({"name": "%NAME%", "tag": "%TAG%", "components": [{"type": "IPoolableComponent"}]})";

// The defaults describe an ordinary chain item; Obstacle switches the colour off and, unless asked
// otherwise, selectability too.
struct Shape {
    bool colour = true;
    bool selectable = true;
};

class HitTest : public testing_support::EngineTestWith<engine::PhysicsWorld> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        engine::Application::state().playing = true;
        game::RegisterItemTypes();
        game::RegisterPlayfieldTypes();
        engine::ComponentTypeOf<engine::RectTransform>();
        // Templates and settings are written and the resource roots set before the pooler and the
        // level manager are created, so the content is in place whenever those two look for it.
        content_.Write("templates/Item.json", kItemTemplate);
        const std::pair<const char*, const char*> effects[] = {
            {"Explosion1", "explosion1"}, {"Spark", "spark"}, {"Flower", "flower"}};
        for (const auto& [name, tag] : effects) {
            std::string text = kEffectTemplate;
            // The lengths 6 and 5 are those of the placeholders %NAME% and %TAG%, and must change
            // along with them.
            text.replace(text.find("%NAME%"), 6, name);
            text.replace(text.find("%TAG%"), 5, tag);
            content_.Write(fmt::format("templates/{}.json", name), text);
        }
        // The amounts matter to the tests: with a single Spark and a single Flower, a test has to
        // give the object back before the next case can show it again.
        content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
            {"objectToPool": "templates/Item", "amountToPool": 2},
            {"objectToPool": "templates/Explosion1", "amountToPool": 2},
            {"objectToPool": "templates/Spark", "amountToPool": 1},
            {"objectToPool": "templates/Flower", "amountToPool": 1}]}})");
        content_.Write("Settings/GameSettingsScriptable.json", R"({"type": "GameSettingsScriptable", "fields": {}})");
        // Content cached under the same paths by an earlier test would otherwise be served instead
        // of the files just written.
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({content_.root()});
        engine::InstallContentLoaders();
        engine::Physics2D::SetAutoSimulation(true);
        engine::Time::SetTimeScale(1.0f);
        pool_ = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
        level_ = GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
        level_->SetGameStatus(GameState::Playing);
        Step();
    }
    void TearDown() override {
        // The base class tears down first, while the roots and the cache are still set up. The
        // playing flag, the roots and the time scale are global state and would carry over into
        // the next test if they were not put back.
        EngineTestWith::TearDown();
        engine::Application::state().playing = false;
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
        engine::Time::SetTimeScale(1.0f);
    }

    // A destroyable object at `at` built the way templates build them, with a recorder as
    // its one behaviour: a coloured item by default, an obstacle without colour on request.
    GameObject* Destroyable(const char* name, Vector2 at, Shape shape = {}) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition({at.x, at.y, 0});
        o->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        o->AddComponent<game::IHighlightableComponent>()->selectable = shape.selectable;
        if (shape.colour) {
            auto* colour = o->AddComponent<game::IColorableComponent>();
            colour->RandomColorOnAwake = false;
            colour->color = 0;
        }
        o->AddComponent<IDestroyableComponent>();
        o->AddComponent<HitRecorder>();
        return o;
    }
    // Not being selectable by default, an obstacle takes hits but does not pass them on to its
    // neighbours, which keeps tests with several obstacles independent of their spacing.
    GameObject* Obstacle(const char* name, Vector2 at, bool selectable = false) {
        return Destroyable(name, at, {.colour = false, .selectable = selectable});
    }
    static IDestroyableComponent& D(GameObject* o) { return *o->GetComponent<IDestroyableComponent>(); }
    static HitRecorder& Recorder(GameObject* o) { return *o->GetComponent<HitRecorder>(); }
    // Uses the object's own centre as the hit position, which is also the place its neighbours see
    // the hit come from.
    static void HitAtItself(GameObject* o, bool showEffect = true, bool pullItemAbove = true) {
        const engine::Vector3 at = o->transform()->position();
        D(o).Hit({at.x, at.y}, showEffect, pullItemAbove);
    }
    // Both signs are needed: an object merely switched off is inactive without being destroyed,
    // and a test can set the flag on an object that is still active.
    static bool Gone(GameObject* o) { return !o->activeSelf() && D(o).destroyed; }

    // Looks only at active objects, since the pool keeps its hidden ones in the same list; null
    // entries are skipped.
    std::vector<GameObject*> Shown(const char* tag) const {
        std::vector<GameObject*> out;
        for (const auto& o : pool_->pooledObjects)
            if (o && o->activeSelf() && o->CompareTag(tag)) out.push_back(o.get());
        return out;
    }

    // Takes an item from the pool and then places it with SetupFromPool. The hand-out leaves
    // forbidMoveID equal to the current moveID, so a test that wants the item to be hit while
    // playing must raise moveID first.
    GameObject* PooledItem(Vector2 at) {
        PooledObject handed = pool_->GetPooledObject("Item");
        EXPECT_TRUE(handed);
        handed->GetComponent<game::IPoolableComponent>()->SetupFromPool(at);
        return handed.get();
    }

    // Builds the generator through its scene description, the way a placed one is created, and not
    // by adding components by hand. Returns null when that fails, so callers assert the result
    // before using it.
    game::GeneratorItems* Generator(Vector2 position, Vector2 size, std::string name) {
        game::PlacedGenerator placed;
        placed.position = position;
        placed.size = size;
        const engine::ObjectTemplate description{"test generator", placed.SceneObject(std::move(name))};
        auto made = engine::InstantiateTemplate(description);
        EXPECT_TRUE(made.ok()) << made.error().ToString();
        return made.ok() ? made.value()->GetComponent<game::GeneratorItems>() : nullptr;
    }

    game_test::TempContent content_;
    game::ObjectPooler* pool_ = nullptr;
    game::LevelManager* level_ = nullptr;
};

// --- the destroy step -----------------------------------------------------------------------------

TEST_F(HitTest, HealthAndSticksAbsorbDestroyStepsBeforeTheObjectGoes) {
    struct Case {
        const char* name;
        int health;
        int sticks;
        int stepsToGo;  // destroy steps until the object is gone; 0: it never goes
    };
    // Each stick costs one destroy step and the step after the last stick destroys: two sticks go
    // 2, 1, 0 and the third step takes the object. Health above zero blocks the destruction for
    // good, because the destroy step itself does not lower it.
    const Case cases[] = {
        {"a plain object", 0, 0, 1},
        {"one stick", 0, 1, 2},
        {"two sticks", 0, 2, 3},
        {"health left", 1, 0, 0},
        {"health left and sticks", 2, 1, 0},
    };
    game::GeneratorItems* generator = Generator({0, 9}, {10, 10}, "Generator");
    ASSERT_NE(generator, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Obstacle("Obstacle", {0, 3});
        if (c.health > 0) o->AddComponent<game::IHealthableComponent>()->health = c.health;
        auto* sticks = c.sticks > 0 ? o->AddComponent<game::IStickableComponent>() : nullptr;
        if (sticks) sticks->stickCounts = c.sticks;
        // The generator is shared by all cases, so its count starts again at zero for each.
        generator->destroyCounter = 0;

        // An object that never goes is hit four times, enough to show that repeated steps do not
        // wear it down.
        const int tries = c.stepsToGo > 0 ? c.stepsToGo : 4;
        for (int step = 1; step <= tries; ++step) {
            SCOPED_TRACE(step);
            HitAtItself(o);
            const bool last = step == c.stepsToGo;
            ASSERT_EQ(Gone(o), last);
            EXPECT_EQ(generator->destroyCounter, last ? 1 : 0) << "only the destruction counts";
            EXPECT_EQ(Shown("explosion1").size(), last ? 1u : 0u) << "only the destruction shows";
            if (sticks) {
                // While health is left the sticks are not touched. Without health one goes per
                // step, and the floor of zero covers the destroying step itself, when none are
                // left to take.
                EXPECT_EQ(sticks->stickCounts, c.health > 0 ? c.sticks : std::max(0, c.sticks - step));
            }
        }
        // Absorption happens in the destroy step and not in the hit, so the behaviour sees even
        // the hits that change nothing.
        EXPECT_EQ(Recorder(o).hits.size(), static_cast<size_t>(tries)) << "every hit reached the behaviour";
        if (c.health > 0) {
            EXPECT_EQ(o->GetComponent<game::IHealthableComponent>()->health, c.health);
        }
        // The explosion of this case would otherwise still be active and be counted in the next
        // one.
        pool_->HideObjects("explosion1");
    }
}

TEST_F(HitTest, AnObjectInsideTwoGeneratorRectanglesCountsForBoth) {
    game::GeneratorItems* left = Generator({-2, 9}, {6, 10}, "Left");     // x -5 .. 1
    game::GeneratorItems* right = Generator({2, 9}, {6, 10}, "Right");    // x -1 .. 5
    ASSERT_TRUE(left && right);
    // The x ranges decide the counts: 0 lies in both rectangles and -4 only in the left one, while
    // the object at y 30 is outside both. That gives two for the left and one for the right.
    GameObject* shared = Obstacle("Shared", {0, 3});
    GameObject* leftOnly = Obstacle("LeftOnly", {-4, 3});
    GameObject* outside = Obstacle("Outside", {0, 30});
    Step();  // their first frame finds the generators
    for (GameObject* o : {shared, leftOnly, outside}) HitAtItself(o);
    EXPECT_EQ(left->destroyCounter, 2);
    EXPECT_EQ(right->destroyCounter, 1);

    // A generator gone since the object's first frame is left out.
    GameObject* late = Obstacle("Late", {0, 3});
    // Late must have had its frame before the right generator is destroyed, so that what it found
    // then includes one that no longer exists. The hit has to pass over that one and still raise
    // the left count from 2 to 3.
    Step();
    engine::DestroyImmediate(right->gameObject());
    HitAtItself(late);
    EXPECT_EQ(left->destroyCounter, 3);
}

TEST_F(HitTest, TheDestroyEffectsShowWhereTheObjectWasOnlyWithShowEffect) {
    struct Case {
        bool showEffect;
        const char* destroyEffectTag;
        size_t explosions;
        size_t sparks;
    };
    // The explosion depends on showEffect alone, and destroyEffectTag names a further effect. With
    // showEffect off neither appears, even though a tag is set.
    const Case cases[] = {
        {true, "", 1, 0},
        {true, "spark", 1, 1},
        {false, "spark", 0, 0},
        {true, "no_such_effect", 1, 0},  // the pool has none: left out, the object still goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.showEffect, c.destroyEffectTag));
        GameObject* o = Obstacle("Obstacle", {2, -3});
        D(o).destroyEffectTag = c.destroyEffectTag;
        HitAtItself(o, c.showEffect);
        EXPECT_TRUE(Gone(o));
        const auto explosions = Shown("explosion1");
        ASSERT_EQ(explosions.size(), c.explosions);
        EXPECT_EQ(Shown("spark").size(), c.sparks);
        for (GameObject* effect : explosions) {
            EXPECT_FLOAT_EQ(effect->transform()->position().x, 2.0f);
            EXPECT_FLOAT_EQ(effect->transform()->position().y, -3.0f);
        }
        // Both effects go back to the pool, which holds just one spark; otherwise the next case
        // would count leftovers.
        pool_->HideObjects("explosion1");
        pool_->HideObjects("spark");
    }
}

TEST_F(HitTest, ADestroyedObjectWakesTheAsleepItemsAboveItOnlyWithPullItemAbove) {
    for (bool pull : {true, false}) {
        SCOPED_TRACE(pull);
        GameObject* o = Obstacle("Obstacle", {0, 0});
        o->AddComponent<game::ItemPhysicsManger>();
        GameObject* above = GameObject::Create("Above");
        above->SetLayer(game::GameLayers::kItem);
        above->transform()->SetPosition({0, 1.5f, 0});
        auto* body = above->AddComponent<engine::Rigidbody2D>();
        above->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        above->AddComponent<game::ItemPhysicsManger>()->SetSleep(true);
        // Makes sure the body really starts out asleep. Had it been Dynamic from the beginning,
        // the pass with pulling would succeed without anything being woken.
        ASSERT_EQ(body->bodyType, engine::RigidbodyType2D::Static);

        HitAtItself(o, true, pull);
        EXPECT_TRUE(Gone(o));
        EXPECT_EQ(body->bodyType, pull ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Static);
        // The sleeper outlives the hit, so it is removed before the second pass puts its own at
        // the same place.
        engine::DestroyImmediate(above);
    }
}

TEST_F(HitTest, ALateDestroyStepFromAnEarlierLifeLeavesTheReusedObjectAlone) {
    GameObject* item = PooledItem({0, 0});
    auto* recorder = item->AddComponent<HitRecorder>();  // a behaviour that runs the step later
    recorder->runsDestroyStep = false;
    // Moves past the hand-out's move; otherwise the item would be immune and no destroy step would
    // be recorded.
    level_->moveID += 1;
    HitAtItself(item);
    ASSERT_TRUE(recorder->destroyStep);
    // A copy, so that the step from the first life stays callable whatever happens to the
    // recorder. No frame runs in this test after the hit, so the item's own delayed destruction
    // does not interfere.
    const std::function<void()> late = recorder->destroyStep;
    item->SetActive(false);  // taken off the field by something else meanwhile

    // The pool has to hand out the very same object, or the late step would be aimed at an idle
    // item and the test would prove nothing.
    ASSERT_EQ(pool_->GetPooledObject("Item").get(), item);
    item->GetComponent<game::IPoolableComponent>()->SetupFromPool({3, 0});
    late();
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(D(item).destroyed);
}

// --- the guards -------------------------------------------------------------------------------------

TEST_F(HitTest, AnObjectHandedOutDuringAMoveIsImmuneForThatMoveOnlyWhileTheLevelIsPlayed) {
    struct Case {
        const char* name;
        GameState state;
        int movesSince;  // moves made since the hand-out
        bool hit;
    };
    // Immunity needs both conditions at once: forbidMoveID equals the current moveID and the
    // status is Playing. One move later, or in another status within the same move, the hit goes
    // through.
    const Case cases[] = {
        {"same move, playing", GameState::Playing, 0, false},
        {"next move, playing", GameState::Playing, 1, true},
        {"same move, before the win", GameState::WaitBeforeWin, 0, true},
        {"same move, blocked", GameState::BlockedGame, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left another status behind, and the hand-out should take
        // place under the same one each time.
        level_->SetGameStatus(GameState::Playing);
        GameObject* item = PooledItem({0, 0});
        ASSERT_EQ(D(item).forbidMoveID, level_->moveID);
        level_->moveID += c.movesSince;
        level_->SetGameStatus(c.state);
        HitAtItself(item);
        // An Item is marked as destroying at once but goes only some frames later, so the mark is
        // checked right after the hit and Gone after the eight frames.
        EXPECT_EQ(item->GetComponent<game::Item>()->destroying, c.hit);
        Step(8);
        EXPECT_EQ(Gone(item), c.hit);
        // An item that was immune is still on the field; switching it off returns it to the pool
        // for the next case.
        item->SetActive(false);
    }
}

TEST_F(HitTest, NothingHappensToAnInactiveOrDestroyedObjectNorToOneWithoutASelectionLook) {
    GameObject* inactive = Obstacle("Inactive", {0, 0});
    inactive->SetActive(false);
    HitAtItself(inactive);
    EXPECT_TRUE(Recorder(inactive).hits.empty());
    EXPECT_FALSE(D(inactive).destroyed);

    GameObject* destroyed = Obstacle("Destroyed", {0, 0});
    // The flag is set by hand on an active object, so it alone must stop the hit. The object
    // staying active shows that no second destruction ran.
    D(destroyed).destroyed = true;
    HitAtItself(destroyed);
    EXPECT_TRUE(Recorder(destroyed).hits.empty());
    EXPECT_TRUE(destroyed->activeSelf());

    // It has no IHighlightableComponent, and without one a hit ends before any behaviour is
    // called.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<IDestroyableComponent>();
    auto* recorder = bare->AddComponent<HitRecorder>();
    HitAtItself(bare);
    EXPECT_TRUE(recorder->hits.empty());
    EXPECT_TRUE(bare->activeSelf());
}

// --- neighbours -----------------------------------------------------------------------------------

TEST_F(HitTest, EachChainItemHitsTheColourlessObstaclesNextToItOnceAndNoColouredNeighbour) {
    GameObject* first = Destroyable("First", {0, 0});
    GameObject* second = Destroyable("Second", {2, 0});
    // The box lies 1 away from both chain items, so each of the two hits reaches it. Coloured is
    // about 1.41 from both and is spared for its colour, whereas Far is simply out of reach.
    GameObject* box = Obstacle("Box", {1, 0});
    box->AddComponent<game::IHealthableComponent>()->health = 5;  // stands through every hit
    GameObject* coloured = Destroyable("Coloured", {1, 1});
    Recorder(coloured).runsDestroyStep = false;
    GameObject* far = Obstacle("Far", {6, 0});

    HitAtItself(first);
    HitAtItself(second);
    EXPECT_TRUE(Gone(first) && Gone(second));
    ASSERT_EQ(Recorder(box).hits.size(), 2u) << "once per chain item next to it";
    EXPECT_FLOAT_EQ(Recorder(box).hits[0].x, 0.0f) << "hit from the first chain item's place";
    EXPECT_FLOAT_EQ(Recorder(box).hits[1].x, 2.0f);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(Recorder(coloured).hits.empty()) << "coloured items are not obstacles";
    EXPECT_TRUE(Recorder(far).hits.empty());
}

TEST_F(HitTest, OnlyASelectableObjectThatIsNoSecretItemHitsItsNeighbours) {
    struct Case {
        const char* name;
        bool selectable;
        std::function<void(GameObject*)> mark;
        bool neighbourHit;
    };
    const Case cases[] = {
        {"a selectable item", true, [](GameObject*) {}, true},
        {"an item that cannot be selected", false, [](GameObject*) {}, false},
        {"a secret item", true, [](GameObject* o) { o->AddComponent<destroyable_test::SecretItem>(); }, false},
        {"a hard secret item", true, [](GameObject* o) { o->AddComponent<destroyable_test::SecretItemHard>(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* hit = Destroyable("Hit", {0, 0}, {.colour = true, .selectable = c.selectable});
        c.mark(hit);
        // The circles overlap, as 0.8 is less than 0.5 + 0.5, so distance cannot be the reason
        // when the box is not hit.
        GameObject* box = Obstacle("Box", {0.8f, 0});
        Recorder(box).runsDestroyStep = false;
        HitAtItself(hit);
        EXPECT_TRUE(Gone(hit)) << "the object itself is hit either way";
        EXPECT_EQ(Recorder(box).hits.size(), c.neighbourHit ? 1u : 0u);
        // The box survives its case and would be hit by the next one too. The hit object needs no
        // such removal, being inactive by then.
        engine::DestroyImmediate(box);
    }
}

TEST_F(HitTest, TwoColourlessSelectableNeighboursHitEachOtherOnlyOnce) {
    // Both can pass hits on and their circles overlap at 0.9. A's hit spreads to B and B's would
    // spread back to A, so without a guard on the hit in progress the two would call each other
    // endlessly.
    GameObject* a = Obstacle("A", {0, 0}, true);
    GameObject* b = Obstacle("B", {0.9f, 0}, true);
    Recorder(a).runsDestroyStep = false;
    Recorder(b).runsDestroyStep = false;

    HitAtItself(a);
    EXPECT_EQ(Recorder(a).hits.size(), 1u) << "B's hit back on A, while A hits its neighbours, is ignored";
    EXPECT_EQ(Recorder(b).hits.size(), 1u);

    // Once A's hit is over it can be hit again, by B this time.
    HitAtItself(b);
    EXPECT_EQ(Recorder(a).hits.size(), 2u);
    EXPECT_EQ(Recorder(b).hits.size(), 2u);
}

// --- behaviours ---------------------------------------------------------------------------------

TEST_F(HitTest, OnAMulticolourObjectOnlyItsFirstBehaviourTakesTheHit) {
    for (bool multicolour : {false, true}) {
        SCOPED_TRACE(multicolour);
        GameObject* o = Obstacle("Special", {0, 0});
        if (multicolour) o->AddComponent<destroyable_test::Multicolor>();
        // Multicolor takes no hits itself, so the two recorders are the object's only behaviours,
        // and Recorder returns the one added first.
        auto* second = o->AddComponent<HitRecorder>();
        Recorder(o).runsDestroyStep = false;
        second->runsDestroyStep = false;
        HitAtItself(o);
        // The second hit shows that the narrowing lasts: the first recorder is at 2 while the
        // other is still at 0 on a multicolour object.
        HitAtItself(o);
        EXPECT_EQ(Recorder(o).hits.size(), 2u);
        EXPECT_EQ(second->hits.size(), multicolour ? 0u : 2u);
        EXPECT_EQ(D(o).hittable.size(), multicolour ? 1u : 2u) << "narrowed for later hits";
    }
}

TEST_F(HitTest, AChainItemIsDestroyedATenthOfASecondAfterItsHitWithItsEffect) {
    GameObject* item = PooledItem({1, 1});
    level_->moveID += 1;  // handed out in the previous move
    HitAtItself(item);
    EXPECT_TRUE(item->activeSelf());
    EXPECT_TRUE(item->GetComponent<game::Item>()->destroying);
    // Four and eight frames bracket the delay: the item is still there after the first four and
    // gone after the second.
    Step(4);
    EXPECT_TRUE(item->activeSelf());
    Step(4);
    EXPECT_TRUE(Gone(item));
    EXPECT_EQ(Shown("explosion1").size(), 1u);
    EXPECT_FALSE(item->GetComponent<game::Item>()->destroying);
}

TEST_F(HitTest, AnItemHitWhileInactiveIsDestroyedByTheNextHitOnceHandedOutAgain) {
    GameObject* item = PooledItem({0, 0});
    auto* ordinary = item->GetComponent<game::Item>();
    // Leaves animationFinished set from the old life, so the check after the hand-out shows that
    // SetupFromPool clears it.
    ordinary->SetAnimationDestroyingFinished();
    item->SetActive(false);
    int steps = 0;
    // Calls the Item directly, because the destroyable component would turn away a hit on an
    // inactive object before it got here. Were the item marked as destroying now, that mark would
    // stay with it in the pool.
    ordinary->Hit({0, 0}, [&] { ++steps; });  // a late hit on the item back in the pool
    EXPECT_FALSE(ordinary->destroying) << "no routine could start, so no destruction is marked";

    ASSERT_EQ(pool_->GetPooledObject("Item").get(), item);
    item->GetComponent<game::IPoolableComponent>()->SetupFromPool({0, 0});
    EXPECT_FALSE(ordinary->animationFinished) << "a new life";
    level_->moveID += 1;
    HitAtItself(item);
    Step(8);
    // The callback of the late hit is dropped for good; the new life's destruction runs its own
    // step and not this one.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(Gone(item));
}

TEST_F(HitTest, AFlowerItemSetsAPooledFlowerOffFromItsPlace) {
    // Finds the pool's single flower through its tag. Shown would miss it, because the flower is
    // inactive again by the time the test looks, so its hand-out count and position are checked
    // instead.
    auto* flowerStamp = [&] {
        for (const auto& o : pool_->pooledObjects)
            if (o->CompareTag("flower")) return o->GetComponent<game::IPoolableComponent>();
        return static_cast<game::IPoolableComponent*>(nullptr);
    }();
    ASSERT_NE(flowerStamp, nullptr);
    for (game::ItemsTypes type : {game::ItemsTypes::NONE, game::ItemsTypes::FLOWER}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The count grows with every hand-out, so it is read anew for each type and only the
        // difference is compared.
        const uint32_t handOuts = flowerStamp->generation();
        GameObject* item = PooledItem({2, 4});
        item->GetComponent<game::Item>()->CurrentType = type;
        level_->moveID += 1;
        HitAtItself(item);
        Step(8);
        ASSERT_TRUE(Gone(item));
        const bool flower = type == game::ItemsTypes::FLOWER;
        EXPECT_EQ(flowerStamp->generation(), handOuts + (flower ? 1u : 0u));
        if (flower) {
            EXPECT_FLOAT_EQ(flowerStamp->transform()->position().x, 2.0f);
            EXPECT_FLOAT_EQ(flowerStamp->transform()->position().y, 4.0f);
            EXPECT_FALSE(flowerStamp->gameObject()->activeSelf()) << "without a FlowerFly it cannot fly and goes back";
        }
    }
}

TEST_F(HitTest, OnATimeLevelAnItemsFiveSecondsChildFliesOffAndAddsTimeOnlyWhilePlaying) {
    struct Case {
        const char* name;
        game::LIMIT limit;
        GameState state;
        int added;
        bool fliesOff;
    };
    // Flying off depends on the time limit alone, while adding time also needs the Playing status.
    // The limit of 20 thus becomes 25 in the first case and stays 20 in the second, although the
    // child leaves in both.
    const Case cases[] = {
        {"time level, playing", game::LIMIT::TIME, GameState::Playing, 5, true},
        {"time level, before the win", game::LIMIT::TIME, GameState::WaitBeforeWin, 0, true},
        {"move level", game::LIMIT::MOVES, GameState::Playing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level_->SetGameStatus(GameState::Playing);
        GameObject* item = PooledItem({0, 0});
        GameObject* bonus = GameObject::Create("5sec");
        bonus->transform()->SetParent(item->transform(), false);
        level_->limitType = c.limit;
        level_->Limit = 20;
        level_->moveID += 1;
        level_->SetGameStatus(c.state);
        HitAtItself(item);
        Step(8);
        ASSERT_TRUE(Gone(item));
        EXPECT_EQ(level_->Limit, 20 + c.added);
        // Taken while the child still exists, because the raw pointer cannot tell whether its
        // object has been destroyed, whereas the Ref then compares equal to null.
        const engine::Ref<GameObject> watched = bonus;
        EXPECT_EQ(bonus->transform()->parent() == nullptr, c.fliesOff);
        Step(70);  // a second and more
        EXPECT_EQ(watched == nullptr, c.fliesOff) << "a flown-off child is gone a second later";
        // On the move level the child still hangs on the pooled item and would come back with it
        // at a later hand-out.
        if (watched) engine::DestroyImmediate(watched.get());
    }
    level_->limitType = game::LIMIT::MOVES;
}

}  // namespace
