/*
 * Tests an item's life on the field: changing type through the pool, being enabled and disabled,
 * timed destruction, the highlight glow, colours and sticks. ItemPoolTest writes small templates
 * and pool settings into a temporary folder, lets a pool start on them, and takes items from it in
 * two steps: a request, then SetupFromPool. The colour and stick tests assemble their objects by
 * hand and need no pool. The playing flag, the resource roots and the physics switch are shared by
 * the whole process, so ItemPoolTest sets them before it makes the pool and resets them
 * afterwards.
 */
#include "game/items/item.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/core/level_scriptable.h"
#include "game/items/i_color_changable.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_poolable.h"
#include "game/items/i_poolable_component.h"
#include "game/items/i_stickable_component.h"
#include "game/items/item_type.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/playfield/level_settings.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace item_test {

// On a pooled template: notes whether physics was running while the newcomer was set up.
class SwapProbe : public engine::Behaviour, public game::IPoolable {
public:
    void OnGetFromPool(engine::Vector2) override { simulatingDuringSetup = engine::Physics2D::autoSimulation(); }
    // Starts as true, so a newcomer that was never set up fails the check for false instead of
    // passing it.
    bool simulatingDuringSetup = true;
};

// Hears the colour of the item it rides on.
class ColorListener : public engine::Behaviour, public game::IColorChangable {
public:
    void OnColorChanged(int color) override { heard.push_back(color); }
    std::vector<int> heard;
};

}  // namespace item_test

namespace {

using engine::GameObject;
using game::Item;
using game::ItemsTypes;
using game::ItemType;
using game::ObjectPooler;
using game::PooledObject;

std::shared_ptr<engine::Sprite> TestSprite() {
    return engine::Sprite::Create(engine::Texture2D::Create(4, 4), engine::Rect(0, 0, 4, 4));
}

// --- items in a pool ---

constexpr const char* kItemTemplate = R"({"name": "Item", "tag": "%TAG%", "layer": "Item",
    "components": [
        {"type": "Rigidbody2D"}, {"type": "CircleCollider2D"},
        {"type": "Item"},
        {"type": "IColorableComponent", "fields": {"color": 5, "RandomColorOnAwake": false}},
        {"type": "IDestroyableComponent"}, {"type": "IPoolableComponent"}, {"type": "SwapProbe"}],
    "children": [{"name": "Sprite", "position": [0, 0.25, 0], "components": [{"type": "SpriteRenderer"}]}]})";

// The four templates differ in their tag alone: each has colour 5 and a sprite child 0.25 above
// the root. The tests measure against these two values to tell a template's own state from state
// passed on or changed.
class ItemPoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A pool makes its copies at start only during a game run, so the flag must be set before
        // the first Step.
        engine::Application::state().playing = true;
        game::RegisterItemTypes();
        engine::ComponentTypeOf<engine::SpriteRenderer>();
        engine::ComponentTypeOf<item_test::SwapProbe>();
        for (const char* tag : {"Item", "striped", "multicolor", "limited"}) {
            std::string text = kItemTemplate;
            // The 5 is the length of "%TAG%"; the surrounding JSON quotes stay. For "striped" the
            // template then reads "tag": "striped".
            text.replace(text.find("%TAG%"), 5, tag);
            content_.Write(fmt::format("templates/{}.json", tag), text);
        }
        content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
            {"objectToPool": "templates/Item", "poolName": "Items", "amountToPool": 2},
            {"objectToPool": "templates/striped", "poolName": "Items", "amountToPool": 1},
            {"objectToPool": "templates/multicolor", "poolName": "Items", "amountToPool": 1},
            {"objectToPool": "templates/limited", "poolName": "Items", "amountToPool": 1, "shouldExpand": false}]}})");
        // The templates have the same paths in each test but are written anew, so results cached
        // by an earlier test must go first.
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({content_.root()});
        engine::InstallContentLoaders();
        engine::Physics2D::SetAutoSimulation(true);
        GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        Step();
    }
    // Resets what outlives the test. The simulation switch matters in particular: one test below
    // ends with it off, while others expect to start with it on.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::state().playing = false;
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
        engine::Physics2D::SetAutoSimulation(true);
    }

    // An ordinary item on the field at (1, 2) in colour 2, waiting to become a flower item.
    Item* FieldItem() {
        PooledObject handed = ObjectPooler::Instance->GetPooledObject("Item");
        EXPECT_TRUE(handed);
        handed->GetComponent<game::IPoolableComponent>()->SetupFromPool({1, 2});
        Item* item = handed->GetComponent<Item>();
        item->SetColor(2);
        item->NextType = ItemsTypes::FLOWER;
        return item;
    }

    game_test::TempContent content_;
};

// ChangeType hands back the newcomer and retires the item it was called on. The newcomer takes
// over the position and, except for the multicolour item, the colour. The old item turns its
// pending type into its current one and goes back to the pool.
TEST_F(ItemPoolTest, ATypeChangePutsAPooledSpecialItemInTheItemsPlace) {
    struct Case {
        const char* tag;
        int newcomerColor;  // the old item's 2, except for the multicolour item
    };
    // The newcomer's template says 5. A result of 2 was therefore passed on by the old item, and a
    // result of 5 shows that it was not.
    const Case cases[] = {{"striped", 2}, {"multicolor", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Item* old = FieldItem();
        GameObject* oldObject = old->gameObject();

        const PooledObject newcomer = old->ChangeType(c.tag);
        ASSERT_TRUE(newcomer);
        EXPECT_TRUE(newcomer.IsCurrent());
        EXPECT_TRUE(newcomer->CompareTag(c.tag));
        EXPECT_FLOAT_EQ(newcomer->transform()->position().x, 1);
        EXPECT_FLOAT_EQ(newcomer->transform()->position().y, 2);
        EXPECT_EQ(newcomer->GetComponent<Item>()->color(), c.newcomerColor);
        EXPECT_FALSE(newcomer->GetComponent<item_test::SwapProbe>()->simulatingDuringSetup)
            << "no physics step may see the old item and the newcomer together";
        EXPECT_TRUE(engine::Physics2D::autoSimulation());

        EXPECT_FALSE(oldObject->activeSelf()) << "the old item went back to the pool";
        EXPECT_EQ(old->CurrentType, ItemsTypes::FLOWER);
        EXPECT_EQ(old->debugType, ItemsTypes::FLOWER);
        EXPECT_EQ(old->NextType, ItemsTypes::NONE);
        newcomer->SetActive(false);
    }
}

// A refused type change must have no side effect: the item stays active and solid, keeps its
// colour and both types, and the simulation runs as before. The cases cover three ways for the
// pool to come back empty: no entry, an empty tag, and an entry that is used up.
TEST_F(ItemPoolTest, ATypeChangeWithNothingInThePoolKeepsTheOldItemAndTheSimulation) {
    struct Case {
        const char* name;
        std::string tag;
        bool exhaust;  // take the entry's one copy first
    };
    const Case cases[] = {
        {"a tag no entry has", "no_such_tag", false},
        {"the empty tag of a kind without template", std::string(game::PoolTagOf(ItemType::Diamond)), false},
        {"every copy in use and the entry may not grow", "limited", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exhaust) {
            // Dropping the returned handle does not give the copy back. It stays active, and since
            // "limited" may not grow, ChangeType finds nothing to use.
            ASSERT_TRUE(ObjectPooler::Instance->GetPooledObject(c.tag));
        }
        Item* old = FieldItem();
        const ItemsTypes typeBefore = old->CurrentType;
        engine::LogCapture log;

        EXPECT_FALSE(old->ChangeType(c.tag));
        EXPECT_TRUE(old->gameObject()->activeSelf()) << "the old item stays on the field";
        EXPECT_TRUE(old->GetComponent<engine::CircleCollider2D>()->enabled()) << "and still collides";
        EXPECT_EQ(old->NextType, ItemsTypes::FLOWER) << "its pending type is not spent";
        EXPECT_EQ(old->CurrentType, typeBefore);
        EXPECT_EQ(old->color(), 2);
        EXPECT_TRUE(engine::Physics2D::autoSimulation()) << "the simulation is back on";
        EXPECT_TRUE(log.Contains("stays as it is"));
        old->gameObject()->SetActive(false);
    }

    // Without any pool the item stays as well.
    Item* old = FieldItem();
    // Clearing the instance stands for a scene without a pool. The next test's SetUp makes a new
    // pool, which sets the instance again.
    ObjectPooler::Instance = nullptr;
    EXPECT_FALSE(old->ChangeType("striped"));
    EXPECT_TRUE(old->gameObject()->activeSelf());
    EXPECT_TRUE(engine::Physics2D::autoSimulation());
}

// ChangeType must restore the switch to what it found, not simply turn it on. Both ways out are
// checked: a change that succeeds and one that the pool refuses.
TEST_F(ItemPoolTest, ATypeChangeLeavesTheSimulationOffWhenItWasOff) {
    // Pre-level boosts change items before the opening sequence switches physics on.
    Item* old = FieldItem();
    engine::Physics2D::SetAutoSimulation(false);
    ASSERT_TRUE(old->ChangeType("striped"));
    EXPECT_FALSE(engine::Physics2D::autoSimulation());
    Item* another = FieldItem();
    EXPECT_FALSE(another->ChangeType("no_such_tag"));
    EXPECT_FALSE(engine::Physics2D::autoSimulation());
}

TEST_F(ItemPoolTest, AReusedItemGetsItsSpriteChildAndColliderBack) {
    Item* old = FieldItem();
    GameObject* oldObject = old->gameObject();
    oldObject->transform()->GetChild(0)->SetLocalPosition({3, 3, 0});  // moved by an animation
    ASSERT_TRUE(old->ChangeType("striped"));
    EXPECT_FALSE(old->GetComponent<engine::CircleCollider2D>()->enabled());

    // The free copy first in the pool's list is the one just returned.
    PooledObject again = ObjectPooler::Instance->GetPooledObject("Item");
    // The checks below go through the old pointers, so they mean something only if the pool really
    // handed the same copy out again.
    ASSERT_EQ(again.get(), oldObject);
    again->GetComponent<game::IPoolableComponent>()->SetupFromPool({0, 0});
    EXPECT_TRUE(old->GetComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_FLOAT_EQ(oldObject->transform()->GetChild(0)->localPosition().y, 0.25f);
    // The name is built from "Item" and the instance id, for example "Item 42" for id 42, so
    // copies can be told apart.
    EXPECT_EQ(oldObject->name(), "Item " + std::to_string(oldObject->GetInstanceID()));
}

// Enabling an item has two outcomes. With a type pending it takes that type, clears NextType and
// does not fall; with nothing pending, as in the second round, it starts falling.
TEST_F(ItemPoolTest, APendingTypeIsTakenWhenTheItemIsEnabledAgain) {
    Item* item = FieldItem();
    item->NextType = ItemsTypes::PACKAGE;
    item->gameObject()->SetActive(false);
    item->gameObject()->SetActive(true);
    EXPECT_EQ(item->CurrentType, ItemsTypes::PACKAGE);
    EXPECT_EQ(item->NextType, ItemsTypes::NONE);
    EXPECT_FALSE(item->falling) << "an item that changed type on enable is not falling";

    item->gameObject()->SetActive(false);
    item->gameObject()->SetActive(true);
    EXPECT_TRUE(item->falling);
}

TEST_F(ItemPoolTest, AHitDestroysTheItemOnceATenthOfASecondLater) {
    Item* item = FieldItem();
    int destroySteps = 0;
    item->Hit({0, 0}, [&] { ++destroySteps; });
    // Adding 100 makes the second callback visible in the count: 101 if both ran, 100 if it
    // replaced the first, 1 if it was ignored.
    item->Hit({0, 0}, [&] { destroySteps += 100; });  // already being destroyed: ignored
    EXPECT_TRUE(item->destroying);
    Step(5);  // 0.083 s
    EXPECT_EQ(destroySteps, 0);
    // Seven frames are 7/60 = 0.117 s, so the wait of 0.1 s has ended; the five before were too
    // few.
    Step(2);
    EXPECT_EQ(destroySteps, 1);
    EXPECT_FALSE(item->destroying);
}

// Two things have to hold after the interruption: the pending callback is dropped, and the
// destroying flag no longer blocks, since Hit ignores an item that is already being destroyed.
TEST_F(ItemPoolTest, AnItemTakenOffTheFieldMidDestructionCanBeDestroyedInItsNextLife) {
    Item* item = FieldItem();
    int destroySteps = 0;
    item->Hit({0, 0}, [&] { ++destroySteps; });
    item->gameObject()->SetActive(false);  // a type change or a level reset took it away
    Step(10);
    EXPECT_EQ(destroySteps, 0) << "the cut-short destruction does not finish later";

    item->gameObject()->SetActive(true);
    item->Hit({0, 0}, [&] { ++destroySteps; });
    Step(10);
    EXPECT_EQ(destroySteps, 1);
}

TEST_F(ItemPoolTest, TheHighlightGlowStaysOnWhileItIsRenewed) {
    Item* item = FieldItem();
    GameObject* light = GameObject::Create("Light");
    item->light = light;
    item->SetHightlighted();
    for (int i = 0; i < 20; ++i) {  // a third of a second, renewed every 0.05 s
        // Three frames are 3/60 = 0.05 s. Twenty rounds make 60 frames, longer than one highlight
        // lasts, as the 30 frames without renewal below show.
        Step(3);
        item->SetHightlighted();
        ASSERT_TRUE(item->highlight) << "renewed at step " << i;
    }
    EXPECT_TRUE(light->activeSelf());
    Step(30);
    EXPECT_FALSE(item->highlight);
    EXPECT_FALSE(light->activeSelf()) << "not renewed: the glow goes";
}

// -1 asks for a random choice between 0 and 1, the subtypes of the horizontal and vertical kinds,
// while an explicit subtype such as 3 passes through unchanged. The fixed seed makes the 100 draws
// repeatable.
TEST(ItemStripes, TheDefaultDirectionIsHorizontalOrVertical) {
    engine::Random::InitState(99);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Item::ResolveStripedSubtype(-1));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    EXPECT_EQ(Item::ResolveStripedSubtype(3), 3);
}

// --- colour ---

class ItemColorTest : public testing_support::EngineTest {};

TEST_F(ItemColorTest, AColourBeyondTheSpritesKeepsItsValueAndTheSpriteAndIsReportedOnce) {
    GameObject* go = GameObject::Create("Item");
    GameObject* visual = GameObject::Create("Sprite");
    // The renderer's object has to be parented first to become child 0, where the colour component
    // looks for the renderer. The listener comes second.
    visual->transform()->SetParent(go->transform(), false);
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
    auto* listener = GameObject::Create("Box")->AddComponent<item_test::ColorListener>();
    listener->transform()->SetParent(go->transform(), false);
    auto* colorable = go->AddComponent<game::IColorableComponent>();
    colorable->Sprites = {TestSprite(), TestSprite(), TestSprite()};

    colorable->SetColor(1);
    EXPECT_EQ(colorable->color, 1);
    EXPECT_EQ(renderer->sprite, colorable->Sprites[1]) << "the renderer on child 0 shows the colour";

    engine::LogCapture log;
    colorable->SetColor(4);
    EXPECT_EQ(colorable->color, 4) << "the colour value is kept";
    EXPECT_EQ(renderer->sprite, colorable->Sprites[1]) << "the sprite is left as it was";
    colorable->SetColor(4);
    EXPECT_EQ(log.Count("colour 4"), 1) << "said once";

    colorable->SetColor(-1);
    EXPECT_EQ(colorable->color, 4) << "a negative colour changes nothing";
    // One entry for each accepted call: 1, 4 and the repeated 4. A colour without a sprite and a
    // repeated colour are still announced; the -1 is not.
    EXPECT_EQ(listener->heard, (std::vector<int>{1, 4, 4}));
}

TEST_F(ItemColorTest, ARandomColourComesFromTheLevelAndReachesEveryColourablePart) {
    GameObject* outline = GameObject::Create("Outline");
    auto* level = outline->AddComponent<game::LevelSettings>();
    level->LevelScriptable = std::make_shared<game::LevelScriptable>();
    // The limit is a number of colours, so 2 allows 0 and 1.
    level->LevelScriptable->ColorLimit = 2;

    GameObject* go = GameObject::Create("Item");
    go->AddComponent<Item>();
    auto* colorable = go->AddComponent<game::IColorableComponent>();
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(go->transform(), false);
    auto* inner = part->AddComponent<game::IColorableComponent>();

    engine::Random::InitState(5);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        colorable->OnAnimChangeColor();
        // Compared on each draw and not just at the end, because two independent random choices
        // would also agree about half the time.
        ASSERT_EQ(inner->color, colorable->color);
        seen.insert(colorable->color);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

// --- sticks ---

TEST_F(ItemColorTest, SticksDecideWhatIsShownAndWhetherTheItemMoves) {
    struct Case {
        int sticks;
        bool horizontal, vertical;
        engine::RigidbodyType2D body;
    };
    // One stick shows the horizontal part, two show both, and three show neither, while each of
    // the counts 1 to 3 holds the body static.
    const Case cases[] = {
        {0, false, false, engine::RigidbodyType2D::Dynamic},
        {1, true, false, engine::RigidbodyType2D::Static},
        {2, true, true, engine::RigidbodyType2D::Static},
        {3, false, false, engine::RigidbodyType2D::Static},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sticks);
        engine::Runtime::Get().Reset();
        GameObject* go = GameObject::Create("Sticked");
        // Kept inactive while the fields are filled in, so that the component first runs with its
        // count and stick objects in place.
        go->SetActive(false);
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        GameObject* horizontal = GameObject::Create("StickHorizontal");
        GameObject* vertical = GameObject::Create("StickVertical");
        auto* sticks = go->AddComponent<game::IStickableComponent>();
        sticks->stickCounts = c.sticks;
        sticks->stickHorizontal = horizontal;
        sticks->stickVertical = vertical;
        go->SetActive(true);  // the display follows when the component is created
        EXPECT_EQ(horizontal->activeSelf(), c.horizontal);
        EXPECT_EQ(vertical->activeSelf(), c.vertical);
        EXPECT_EQ(body->bodyType, c.body);
        EXPECT_EQ(game::IStickableComponent::IsSticked(*go), c.sticks > 0);
    }

    // Taking the sticks off one by one: the last one gone, the item falls again.
    GameObject* go = GameObject::Create("Sticked");
    go->SetActive(false);
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    auto* sticks = go->AddComponent<game::IStickableComponent>();
    sticks->stickCounts = 2;
    sticks->stickHorizontal = GameObject::Create("H");
    sticks->stickVertical = GameObject::Create("V");
    go->SetActive(true);
    sticks->DecreaseStick();
    EXPECT_FALSE(sticks->stickVertical->activeSelf());
    EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Static);
    sticks->DecreaseStick();
    // One call more than there are sticks: the count stops at 0 and does not reach -1.
    sticks->DecreaseStick();
    EXPECT_EQ(sticks->stickCounts, 0);
    EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Dynamic);
}

// SetupFromPool makes a body dynamic for reuse, but a copy that still has sticks must stay static
// or it would fall.
TEST_F(ItemColorTest, ThePoolHandsAStickedItemOutWithAStaticBody) {
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        GameObject* go = GameObject::Create("Pooled");
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        // No stick objects: only the pool decides the body here.
        go->AddComponent<game::IStickableComponent>()->stickCounts = count;
        go->AddComponent<game::IPoolableComponent>()->SetupFromPool({0, 0});
        EXPECT_EQ(body->bodyType, count > 0 ? engine::RigidbodyType2D::Static : engine::RigidbodyType2D::Dynamic);
        EXPECT_TRUE(body->simulated);
    }
}

}  // namespace
