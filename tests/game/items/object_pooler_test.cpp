/*
 * Tests the object pool, which reads its entries from a settings asset, makes inactive copies of
 * their templates when it starts, and hands a free copy out by tag. The PooledObject handle
 * carries a generation number, so an old holder can tell that a copy has begun another life.
 * SetupFromPool on the copy then places it and resets its components. Tests write their settings
 * first and create the pool second, because the entries are read when the component is added. The
 * last test uses the repository's own content and sets up and clears the engine itself.
 */
#include "game/items/object_pooler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/register_render_types.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/register_ui_types.h"
#include "game/core/register_core_types.h"
#include "game/items/i_poolable.h"
#include "game/items/i_poolable_component.h"
#include "game/items/register_item_types.h"
#include "game/specials/register_specials_types.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace pool_test {

// Stands in for the item components that reset themselves when a copy is reused.
class ResetRecorder : public engine::Behaviour, public game::IPoolable {
public:
    std::string label = "first";
    void OnGetFromPool(engine::Vector2 p) override { Resets().push_back(fmt::format("{}@{},{}", label, p.x, p.y)); }
    // One list serves all recorders, so that the order across components shows. It outlives a
    // test, hence the clearing in SetUp.
    static std::vector<std::string>& Resets() {
        static std::vector<std::string> resets;
        return resets;
    }
};

// Something that keeps a handed-out copy and acts on it later, like a destroy callback.
class LateCallback : public engine::Behaviour {
public:
    // The wait runs on this component and not on the copy, so it goes on after the copy has been
    // deactivated.
    void DeactivateIn(game::PooledObject handle, float seconds) { StartCoroutine(Later(handle, seconds)); }

private:
    // The handle is taken by value, because a coroutine's reference parameter could dangle by the
    // time the wait ends.
    engine::Routine Later(game::PooledObject handle, float seconds) {
        co_await engine::WaitForSeconds{seconds};
        // current() gives null once the copy has gone back or begun another life, so a late call
        // does nothing then.
        if (engine::GameObject* o = handle.current()) o->SetActive(false);
    }
};

}  // namespace pool_test

REFLECT(pool_test::ResetRecorder, label)

namespace {

using engine::GameObject;
using engine::Ref;
using game::ObjectPooler;
using game::PooledObject;

// Position (1, 2, 3) is there for the placement checks. Two recorders on the root show the order
// of resets, and the one on the child shows that children are left out.
constexpr const char* kItemTemplate = R"({"name": "Item", "tag": "Item", "position": [1, 2, 3],
    "components": [{"type": "ResetRecorder"}, {"type": "IPoolableComponent"},
                   {"type": "ResetRecorder", "fields": {"label": "second"}}],
    "children": [{"name": "Sprite", "components": [{"type": "ResetRecorder", "fields": {"label": "child"}}]}]})";

// SetUp writes the templates but no settings and makes no pool: a test first writes its own
// entries and then creates the pool.
class ObjectPoolerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::state().playing = true;
        game::RegisterItemTypes();
        engine::ComponentTypeOf<pool_test::ResetRecorder>();
        engine::ComponentTypeOf<pool_test::LateCallback>();
        pool_test::ResetRecorder::Resets().clear();
        content_.Write("templates/Item.json", kItemTemplate);
        // Changes the name alone, so a BigItem copy still carries the tag "Item".
        content_.Write("templates/BigItem.json", R"({"template": "templates/Item", "name": "BigItem"})");
        content_.Write("templates/Score.json", R"({"name": "Score", "tag": "score"})");
        content_.Write("templates/Line.json", R"({"name": "Line", "tag": "line"})");
        content_.Write("templates/TouchCounter.json", R"({"name": "TouchCounter", "tag": "touch_counter"})");
        engine::Resources::SetRoots({content_.root()});
        engine::InstallContentLoaders();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::state().playing = false;
        engine::Resources::SetRoots({});
    }

    // entries: the JSON objects of itemsToPool, comma separated.
    void WriteSettings(const std::string& entries) {
        content_.Write("Settings/PoolSettings.json",
                       R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [)" + entries + "]}}");
    }
    // Doubled braces are literal braces for fmt. Entry("templates/Score", 1) gives
    // {"objectToPool": "templates/Score", "poolName": "Items", "amountToPool": 1, "shouldExpand":
    // true}.
    static std::string Entry(const char* templ, int amount, bool expand = true, const char* poolName = "Items") {
        return fmt::format(R"({{"objectToPool": "{}", "poolName": "{}", "amountToPool": {}, "shouldExpand": {}}})",
                           templ, poolName, amount, expand ? "true" : "false");
    }
    // A pool on its own object, started (its copies are made in Start, before the first Update).
    ObjectPooler* StartedPool() {
        ObjectPooler* pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        Step();
        return pool;
    }

    game_test::TempContent content_;
};

int CountTagged(const ObjectPooler& pool, const char* tag) {
    int n = 0;
    for (const auto& o : pool.pooledObjects) n += o && o->CompareTag(tag);
    return n;
}

TEST_F(ObjectPoolerTest, MakesEveryEntrysCopiesInactiveUnderItsGroupWhenItStarts) {
    // Copies are listed in entry order: 0 to 2 are items, 3 and 4 scores, 5 the line, six in all.
    // The three pool names cover the places a copy may go: a group under the pool, the pool
    // itself, and a group at the scene root.
    WriteSettings(Entry("templates/Item", 3) + "," + Entry("templates/Score", 2, true, "") + "," +
                  Entry("templates/Line", 1, true, "Pooled Objects"));
    ObjectPooler* pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
    EXPECT_EQ(ObjectPooler::Instance.get(), pool);
    EXPECT_TRUE(pool->pooledObjects.empty()) << "copies are made when the pool starts";
    Step();

    ASSERT_EQ(pool->pooledObjects.size(), 6u);
    for (const auto& copy : pool->pooledObjects) EXPECT_FALSE(copy->activeSelf()) << copy->name();
    GameObject* items = engine::Runtime::Get().Find("Items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->transform()->parent(), pool->transform());
    for (size_t i = 0; i < 3; ++i) {
        engine::Transform* copy = pool->pooledObjects[i]->transform();
        EXPECT_EQ(copy->parent(), items->transform());
        EXPECT_FLOAT_EQ(copy->localPosition().x, 1) << "the template's local placement is kept";
        EXPECT_FLOAT_EQ(copy->localPosition().y, 2);
    }
    for (size_t i = 3; i < 5; ++i)
        EXPECT_EQ(pool->pooledObjects[i]->transform()->parent(), pool->transform()) << "no poolName: under the pool";
    engine::Transform* root = pool->pooledObjects[5]->transform()->parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), ObjectPooler::DefaultRootObjectPoolName);
    EXPECT_EQ(root->parent(), nullptr) << "the root pool group sits at the scene root";
}

TEST_F(ObjectPoolerTest, OutsideAGameRunOnlyRequestsMakeCopies) {
    WriteSettings(Entry("templates/Item", 3));
    // Has to change before the pool starts, because the flag decides at that moment whether the
    // list is filled.
    engine::Application::state().playing = false;  // a tool loading the scene to check it
    ObjectPooler* pool = StartedPool();
    EXPECT_TRUE(pool->pooledObjects.empty());
    EXPECT_TRUE(pool->GetPooledObject("Item"));
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

// A copy's active flag is its in-use mark: a request takes an inactive copy with the tag and
// activates it, and deactivating is all an owner does to return it.
TEST_F(ObjectPoolerTest, HandsOutFreeCopiesByTagAndReusesThemOnceDeactivated) {
    WriteSettings(Entry("templates/Item", 3) + "," + Entry("templates/Score", 1));
    ObjectPooler* pool = StartedPool();

    PooledObject a = pool->GetPooledObject("Item");
    PooledObject b = pool->GetPooledObject("Item");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a.get(), b.get()) << "the first is active, so the second request gets another copy";
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(a->CompareTag("Item"));
    PooledObject score = pool->GetPooledObject("score");
    ASSERT_TRUE(score);
    EXPECT_TRUE(score->CompareTag("score"));

    a->SetActive(false);  // the owner gives it back
    PooledObject again = pool->GetPooledObject("Item");
    EXPECT_EQ(again.get(), a.get());
    EXPECT_EQ(pool->pooledObjects.size(), 4u) << "nothing new was made";
}

// The item entry starts with one copy and grows twice for three requests. The counter entry may
// not grow, so its second request returns none, unless the caller agrees to share the active copy.
TEST_F(ObjectPoolerTest, GrowsByOneWhenEveryCopyIsInUseUnlessTheEntryMayNot) {
    WriteSettings(Entry("templates/Item", 1) + "," + Entry("templates/TouchCounter", 1, false));
    ObjectPooler* pool = StartedPool();

    std::set<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        PooledObject item = pool->GetPooledObject("Item");
        ASSERT_TRUE(item);
        items.insert(item.get());
    }
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(CountTagged(*pool, "Item"), 3);

    PooledObject counter = pool->GetPooledObject("touch_counter");
    ASSERT_TRUE(counter);
    EXPECT_FALSE(pool->GetPooledObject("touch_counter")) << "in use and not growable: none";
    EXPECT_EQ(CountTagged(*pool, "touch_counter"), 1);

    // The one shared counter may be handed out again while in use; the old hand-out is stale.
    PooledObject shared = pool->GetPooledObject("touch_counter", true, true);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared.get(), counter.get());
    // Both handles point at the same object. The second hand-out changed the generation, which
    // makes the earlier handle stale although the copy never went inactive.
    EXPECT_FALSE(counter.IsCurrent());
    EXPECT_TRUE(shared.IsCurrent());
}

TEST_F(ObjectPoolerTest, AnUnknownTagReturnsNoneAndSaysSoOncePerTag) {
    WriteSettings(Entry("templates/Item", 1));
    ObjectPooler* pool = StartedPool();
    engine::LogCapture log;
    EXPECT_FALSE(pool->GetPooledObject("nope"));
    EXPECT_FALSE(pool->GetPooledObject("nope"));
    EXPECT_FALSE(pool->GetPooledObject(""));  // item kinds without a tag ask for ""
    EXPECT_EQ(log.Count("\"nope\""), 1);
    EXPECT_EQ(log.Count("\"\""), 1);
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

// Two callbacks fall due at the same moment, one for a life that has ended and one for a life
// still going. Without the second, a callback that never ran at all would pass the test.
TEST_F(ObjectPoolerTest, TheGenerationStampKeepsALateCallbackOffTheCopysNextLife) {
    WriteSettings(Entry("templates/Item", 2));
    ObjectPooler* pool = StartedPool();
    auto* callbacks = GameObject::Create("Callbacks")->AddComponent<pool_test::LateCallback>();

    PooledObject first = pool->GetPooledObject("Item");
    ASSERT_TRUE(first);
    callbacks->DeactivateIn(first, 1.0f);
    first->SetActive(false);  // its first life ends before the callback comes
    EXPECT_FALSE(first.IsCurrent()) << "returned to the pool";

    PooledObject second = pool->GetPooledObject("Item");
    ASSERT_EQ(second.get(), first.get()) << "the same copy starts its next life";
    EXPECT_NE(second.generation, first.generation);

    PooledObject other = pool->GetPooledObject("Item");
    ASSERT_TRUE(other);
    callbacks->DeactivateIn(other, 1.0f);  // a callback for a life that is still going

    // 70 frames are 1.17 s, so both one-second waits are over.
    Step(70);  // past the second
    EXPECT_TRUE(second->activeSelf()) << "the stale callback left the new life alone";
    EXPECT_TRUE(second.IsCurrent());
    EXPECT_FALSE(other->activeSelf()) << "a callback for the current life still acts";
}

TEST_F(ObjectPoolerTest, WithoutUsableSettingsThePoolComesUpEmptyAndSaysSoOnce) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no settings file at all
    };
    const Case cases[] = {
        {"no settings asset", nullptr},
        {"an asset of another kind", R"({"type": "PrefKey", "fields": {"key": "Gems"}})"},
        {"a malformed asset", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": 3}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool of the previous case has to go first, or its objects would carry over into this
        // one.
        engine::Runtime::Get().Reset();
        // A fresh folder per case keeps the previous case's file from being read; the first case
        // needs there to be none.
        game_test::TempContent content;
        if (c.file) content.Write("Settings/PoolSettings.json", c.file);
        engine::Resources::SetRoots({content.root()});
        engine::LogCapture log;
        ObjectPooler* pool = StartedPool();
        EXPECT_EQ(log.Count("pool settings"), 1);
        EXPECT_EQ(pool->PoolSettings, nullptr);
        EXPECT_TRUE(pool->itemsToPool.empty());
        EXPECT_TRUE(pool->pooledObjects.empty());
        EXPECT_FALSE(pool->GetPooledObject("Item"));
        EXPECT_EQ(log.Count("pool settings"), 1) << "a request does not repeat it";
    }
}

TEST_F(ObjectPoolerTest, AnEntryWithoutAUsableTemplateIsReportedOnceAndSkipped) {
    // Entries 0 and 1 are unusable and entry 2 is good. The second request finds the one item in
    // use and makes another, which gives 2 copies and must not repeat the reports about the bad
    // entries.
    WriteSettings(Entry("templates/Missing", 2) + "," + Entry("", 1) + "," + Entry("templates/Item", 1));
    engine::LogCapture log;
    ObjectPooler* pool = StartedPool();
    EXPECT_TRUE(pool->GetPooledObject("Item"));
    EXPECT_TRUE(pool->GetPooledObject("Item"));
    EXPECT_EQ(log.Count("templates/Missing"), 1);
    EXPECT_EQ(log.Count("names no template"), 1);
    EXPECT_EQ(pool->pooledObjects.size(), 2u) << "only the usable entry made copies";
    EXPECT_EQ(pool->EntryTag(0), "");
    EXPECT_EQ(pool->EntryTag(2), "Item");
}

TEST_F(ObjectPoolerTest, CopiesAlreadyInTheListCountTowardEachEntrysAmount) {
    // Two entries with one tag (the second template is built on the first), and a request
    // made before the pool starts, as a component woken before it could do.
    WriteSettings(Entry("templates/Item", 2) + "," + Entry("templates/BigItem", 3));
    ObjectPooler* pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
    PooledObject early = pool->GetPooledObject("Item");
    ASSERT_TRUE(early);
    EXPECT_EQ(pool->EntryTag(1), "Item") << "the tag comes from the template it is built on";
    Step();
    // Amounts are totals per tag, not sums. The early copy counts first: entry 0 wants 2 and adds
    // one Item, entry 1 wants 3 and adds one BigItem, so the list ends at 3 and not at 2 + 3 = 5.
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
    int big = 0;
    for (const auto& o : pool->pooledObjects) big += o->name() == "BigItem";
    EXPECT_EQ(big, 1);
    EXPECT_TRUE(early->activeSelf()) << "starting the pool leaves a handed-out copy alone";
}

TEST_F(ObjectPoolerTest, SetupFromPoolPlacesTheCopyAndResetsThePoolablesOnItsOwnObjectInOrder) {
    WriteSettings(Entry("templates/Item", 1));
    ObjectPooler* pool = StartedPool();
    PooledObject item = pool->GetPooledObject("Item");
    ASSERT_TRUE(item);
    auto* poolable = item->GetComponent<game::IPoolableComponent>();
    ASSERT_NE(poolable, nullptr);
    // GetPooledObject alone does not mark a copy as fresh; SetupFromPool does.
    EXPECT_FALSE(poolable->justPooled);

    pool_test::ResetRecorder::Resets().clear();
    poolable->SetupFromPool({4, 5});
    EXPECT_EQ(pool_test::ResetRecorder::Resets(), (std::vector<std::string>{"first@4,5", "second@4,5"}))
        << "the child's component is not called";
    const engine::Vector3 at = item->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 4);
    EXPECT_FLOAT_EQ(at.y, 5);
    EXPECT_FLOAT_EQ(at.z, 0) << "placed on the field's plane whatever the template said";

    EXPECT_TRUE(poolable->justPooled);
    Step(90);  // 1.5 s
    EXPECT_TRUE(poolable->justPooled);
    // 90 + 36 = 126 frames are 2.1 s, just past the two seconds during which a copy counts as
    // fresh.
    Step(36);  // past 2 s
    EXPECT_FALSE(poolable->justPooled);

    // Marks the copy as fresh again, to show that deactivation ends this at once without waiting
    // for the two seconds.
    poolable->SetupFromPool({0, 0});
    item->SetActive(false);
    EXPECT_FALSE(poolable->justPooled) << "a copy back in the pool is not fresh";
}

TEST_F(ObjectPoolerTest, SetupFromPoolSwitchesTheCollidersAndTheBodyBackOn) {
    WriteSettings(Entry("templates/Item", 1));
    ObjectPooler* pool = StartedPool();
    PooledObject item = pool->GetPooledObject("Item");
    ASSERT_TRUE(item);
    // Left as a type change leaves an old item: collider off, body parked.
    auto* body = item->AddComponent<engine::Rigidbody2D>();
    auto* collider = item->AddComponent<engine::CircleCollider2D>();
    body->SetBodyType(engine::RigidbodyType2D::Static);
    body->SetSimulated(false);
    collider->SetEnabled(false);

    item->GetComponent<game::IPoolableComponent>()->SetupFromPool({1, -2});
    EXPECT_TRUE(collider->enabled());
    // The body becomes dynamic because this copy has no sticks.
    EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Dynamic);
    EXPECT_TRUE(body->simulated);
    // Checked besides enabled(), since the collider must be back in the physics world and not just
    // flagged as on.
    EXPECT_TRUE(collider->inWorld());
}

// The Score template has no components, so the pool has to add the one that holds the generation.
// Without it a handle could not tell one life from the next.
TEST_F(ObjectPoolerTest, EveryCopyCarriesAGenerationStampEvenIfItsTemplateHasNone) {
    WriteSettings(Entry("templates/Score", 1));
    ObjectPooler* pool = StartedPool();
    PooledObject score = pool->GetPooledObject("score");
    ASSERT_TRUE(score);
    auto* stamp = score->GetComponent<game::IPoolableComponent>();
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->generation(), score.generation);
    EXPECT_TRUE(score.IsCurrent());
    EXPECT_FALSE(PooledObject{}.IsCurrent());
}

TEST_F(ObjectPoolerTest, HideObjectsDeactivatesEveryActiveObjectWithTheTag) {
    WriteSettings(Entry("templates/Item", 2) + "," + Entry("templates/Score", 1));
    ObjectPooler* pool = StartedPool();
    PooledObject a = pool->GetPooledObject("Item");
    PooledObject b = pool->GetPooledObject("Item");
    PooledObject score = pool->GetPooledObject("score");
    // This object never came from the pool. HideObjects works by tag over the scene, not over the
    // list of copies.
    GameObject* stray = GameObject::Create("Placed by hand");
    stray->SetTag("Item");
    pool->HideObjects("Item");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_TRUE(score->activeSelf());
}

TEST_F(ObjectPoolerTest, DestroyObjectsRemovesEveryCopyAtOnce) {
    WriteSettings(Entry("templates/Item", 2));
    ObjectPooler* pool = StartedPool();
    // Refs and not raw pointers: a Ref turns false once its object is destroyed. No frame runs
    // before the check, so the destruction has to take effect at once.
    std::vector<Ref<GameObject>> copies(pool->pooledObjects.begin(), pool->pooledObjects.end());
    pool->DestroyObjects();
    for (const auto& copy : copies) EXPECT_FALSE(copy);
    EXPECT_TRUE(pool->pooledObjects.empty());
    PooledObject fresh = pool->GetPooledObject("Item");
    ASSERT_TRUE(fresh) << "the entry may grow again";
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

// Runs without the fixture, so it registers the types that the shipped templates name and resets
// the shared state at its end. A template missing on disk is allowed as long as the pool reports
// it once.
TEST(ShippedPoolSettings, LoadAndPointAtTemplatesTheMissingOnesReportedOnceEach) {
    const std::string content = game_test::SourceContentDir();
    ASSERT_FALSE(content.empty()) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
    engine::Runtime::Get().Reset();
    engine::Application::state().playing = true;
    // The item templates draw this build's generated sprites and sounds.
    std::vector<std::string> roots{content};
    if (const char* generated = std::getenv("CHAINFALL_CONTENT_DIR")) roots.emplace_back(generated);
    engine::AudioSystem::Start({.headless = true});
    engine::RegisterRenderTypes();
    // The score pop-up and the touch counter are drawn with UI widgets.
    engine::RegisterUiTypes();
    engine::Resources::SetRoots(roots);
    engine::InstallContentLoaders();
    engine::RegisterAudioResources();
    game::RegisterItemTypes();
    // The touch counter's template carries its component.
    game::RegisterSpecialsTypes();
    // The score pop-up carries its motion, a component of the level interface.
    game::RegisterCoreTypes();

    auto settings = engine::Resources::TryLoad<game::PoolerScriptable>(game::PoolerScriptable::kResourcePath);
    ASSERT_TRUE(settings.ok()) << settings.error().ToString();
    ASSERT_FALSE(settings.value()->itemsToPool.empty());
    int missing = 0;
    for (const auto& entry : settings.value()->itemsToPool) {
        // rfind with position 0 can match at the start alone, so a result of 0 means that the path
        // begins with "templates/".
        EXPECT_EQ(entry.objectToPool.rfind("templates/", 0), 0u) << entry.objectToPool;
        EXPECT_GE(entry.amountToPool, 0);
        // empty() is true when no file is found, which adds 1 for each missing template.
        missing += engine::Resources::Locate(entry.objectToPool, ".json").empty();
    }

    engine::LogCapture log;
    ObjectPooler* pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
    engine::Runtime::Get().Frame(1.0f / 60.0f);
    // Asked for after the start, to show that a request does not add a second report.
    pool->GetPooledObject("Item");
    EXPECT_EQ(log.Count("it is skipped"), missing);
    engine::Application::state().playing = false;
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoots({});
}

}  // namespace
