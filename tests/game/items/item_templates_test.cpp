/*
 * Checks the shipped pool settings and item templates against what the game code relies on: tags,
 * components, sprites, sounds, draw order and lifetimes. Each test adds a pool, which has its
 * entries as soon as the component is added, and uses them to find a template by tag. Most checks
 * then load and instantiate that template directly, so a failure names the load error or the build
 * error. Where the pool's own hand-out matters, the copy comes from GetPooledObject instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/register_render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/core/register_core_types.h"
#include "game/items/auto_destructor.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item_sound.h"
#include "game/items/item_type.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/specials/register_specials_types.h"
#include "game/playfield/game_layers.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/shipped_templates_fixture.h"

namespace {

using engine::GameObject;

using ShippedItemTemplates = testing_support::ShippedTemplatesTest;

// The template a pool entry names for `tag`, found the way the pool finds it.
std::string TemplateFor(const game::ObjectPooler& pool, std::string_view tag) {
    // The first matching entry wins, so when two entries share a tag the callers see the template
    // of the earlier one. An entry whose template cannot be loaded has an empty tag and so matches
    // no real tag.
    for (size_t i = 0; i < pool.itemsToPool.size(); ++i)
        if (pool.EntryTag(i) == tag) return pool.itemsToPool[i].objectToPool;
    return {};
}

TEST_F(ShippedItemTemplates, EveryItemKindIsPooledFromATemplateThatBuildsAWholeItem) {
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    ASSERT_FALSE(pool->itemsToPool.empty()) << "the shipped pool settings load";

    std::vector<std::string> tags;
    // One kind per template is enough. StripedVer, Striped4Dir and Striped8Dir share the tag
    // "striped" with StripedHor, and Diamond has an empty tag, which is why the two diamond tags
    // are added by hand.
    for (game::ItemType kind :
         {game::ItemType::None, game::ItemType::Flower, game::ItemType::Potion, game::ItemType::Nested,
          game::ItemType::NestedBig, game::ItemType::Multicolor, game::ItemType::Key, game::ItemType::Spiral,
          game::ItemType::Secret, game::ItemType::StripedHor})
        tags.emplace_back(game::PoolTagOf(kind));
    tags.emplace_back("diamond");        // placed by level data and released by the opening sequence
    tags.emplace_back("diamond_midle");  // comes out of opened locks and boxes, then lies free in the field

    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        const std::string path = TemplateFor(*pool, tag);
        ASSERT_FALSE(path.empty()) << "no pool entry makes \"" << tag << "\"";
        // Both steps return a result that holds either a value or an error, so value() may be read
        // only after the assertion on the same result has passed.
        auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(path);
        ASSERT_TRUE(loaded) << loaded.error().ToString();
        auto built = engine::InstantiateTemplate(*loaded.value());
        ASSERT_TRUE(built) << built.error().ToString();
        GameObject* item = built.value();

        EXPECT_EQ(item->layer(), game::GameLayers::kItem);
        // A diamond is the level's goal, not an item: no hit may destroy it, so it has no Item
        // behaviour to hand a hit to.
        const bool goal = tag.starts_with("diamond");
        // Comparing two booleans checks both directions: a "potion" without an Item fails, and so
        // does a "diamond" with one.
        EXPECT_EQ(item->GetComponent<game::Item>() != nullptr, !goal);
        EXPECT_NE(item->GetComponent<game::IHighlightableComponent>(), nullptr);
        EXPECT_NE(item->GetComponent<game::IDestroyableComponent>(), nullptr);
        EXPECT_NE(item->GetComponent<game::ItemPhysicsManger>(), nullptr);
        EXPECT_NE(item->GetComponent<game::IPoolableComponent>(), nullptr);
        EXPECT_NE(item->GetComponent<engine::Rigidbody2D>(), nullptr);
        EXPECT_NE(item->GetComponent<engine::CircleCollider2D>(), nullptr);
        // GetChild(0) needs at least one child, so this has to stop the test and not merely note
        // the failure.
        ASSERT_GT(item->transform()->childCount(), 0) << "child 0 holds the visuals";
        auto* renderer = item->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->sprite, nullptr);
        // Item keeps its own reference to a renderer, and it must be the same object as the one on
        // child 0. Diamonds are left out because they have no Item to read it from.
        if (!goal) {
            EXPECT_EQ(item->GetComponent<game::Item>()->sprRenderer.get(), renderer);
        }

        auto* sound = item->GetComponent<game::ItemSound>();
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->destroySounds.empty());
        for (const auto& clip : sound->destroySounds) EXPECT_NE(clip, nullptr);

        // A coloured kind draws every colour a level may ask for.
        if (auto* colorable = item->GetComponent<game::IColorableComponent>();
            colorable && !colorable->Sprites.empty()) {
            // A colour is used as an index into Sprites, so the list needs kMaxColors entries to
            // cover the colours 0 to kMaxColors - 1. An empty list is accepted above and skips
            // this check.
            EXPECT_EQ(colorable->Sprites.size(), static_cast<size_t>(game::kMaxColors));
            for (const auto& sprite : colorable->Sprites) EXPECT_NE(sprite, nullptr);
        }
    }
}

// Every tag the game asks the pool for. A template whose own tag is misspelt still loads and
// builds, but no request ever finds it.
const std::set<std::string, std::less<>> kTagsTheGameAsksFor = {
    "Item",           "flower_item",    "potion",  "nested", "nested_big",   "multicolor",    "key",
    "spiral_bomb",    "secret",         "striped", "flower", "diamond",      "diamond_midle", "stars_lock",
    "explosion_wave", "striped_effect", "score",   "line",   "touch_counter", "explosion1"};

// The check runs both ways: each entry must carry a known tag, and each known tag must come from
// some entry. A new pooled template therefore needs its tag added to kTagsTheGameAsksFor, and a
// tag added there needs an entry in the shipped settings.
TEST_F(ShippedItemTemplates, EveryPoolEntryBuildsACopyWithATagTheGameAsksFor) {
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    ASSERT_FALSE(pool->itemsToPool.empty()) << "the shipped pool settings load";

    std::set<std::string, std::less<>> made;
    for (size_t i = 0; i < pool->itemsToPool.size(); ++i) {
        const std::string& path = pool->itemsToPool[i].objectToPool;
        SCOPED_TRACE(path);
        const std::string& tag = pool->EntryTag(i);
        // EntryTag gives an empty string when the template does not load, so the tag is checked
        // before it is looked up or compared.
        ASSERT_FALSE(tag.empty()) << "the entry's template loads";
        EXPECT_TRUE(kTagsTheGameAsksFor.contains(tag)) << "\"" << tag << "\" is asked for by nothing";

        auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(path);
        ASSERT_TRUE(loaded) << loaded.error().ToString();
        auto built = engine::InstantiateTemplate(*loaded.value());
        ASSERT_TRUE(built) << built.error().ToString();
        // The pool finds an entry by the tag it reads from the description, and a free copy by
        // the tag the copy carries: the two must agree, also for templates built on others.
        EXPECT_EQ(built.value()->tag(), tag);
        made.insert(tag);
    }
    for (const std::string& tag : kTagsTheGameAsksFor) EXPECT_TRUE(made.contains(tag)) << "no entry makes " << tag;
}

TEST_F(ShippedItemTemplates, PooledEffectsDrawAboveTheItemsTheyPlayOver) {
    struct Case {
        const char* tag;
        bool showsNumber;  // the game writes a number into its first text widget below the root
    };
    const Case cases[] = {{"flower", false},         {"stars_lock", false}, {"explosion_wave", false},
                          {"striped_effect", false}, {"line", false},       {"score", true},
                          {"touch_counter", true},   {"explosion1", false}};

    // A selected item is raised to "Item3" with the order its template gives it; effects go
    // above even that, so a chain never hides its own line, beam or burst.
    using DrawKey = std::pair<int, int>;  // sorting layer position, order in the layer
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    // No frame has run in this test, so the pool has not filled its list and the request itself
    // makes the copy.
    game::PooledObject item = pool->GetPooledObject(game::kItemTag);
    ASSERT_TRUE(item);
    // Pairs compare by layer first and by order only when the layers are equal. If "Item3" were at
    // position 5 and the item had order 1, then (5, 2) and (6, 0) would pass as above it, and (5,
    // 1) would not.
    const DrawKey selectedItem{engine::SortingLayer::GetLayerValueFromName("Item3"),
                               item->GetComponent<game::Item>()->sprRenderer->sortingOrder};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string path = TemplateFor(*pool, c.tag);
        ASSERT_FALSE(path.empty()) << "no pool entry makes \"" << c.tag << "\"";
        auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(path);
        ASSERT_TRUE(loaded) << loaded.error().ToString();
        auto built = engine::InstantiateTemplate(*loaded.value());
        ASSERT_TRUE(built) << built.error().ToString();
        GameObject* effect = built.value();

        // Counts renderers and root canvases together, since an effect may use either. At 0
        // neither loop checked anything, and the assertion after them fails.
        int drawn = 0;
        for (engine::Renderer* r : effect->GetComponentsInChildren<engine::Renderer>(true)) {
            SCOPED_TRACE(r->gameObject()->name());
            ++drawn;
            EXPECT_GT(DrawKey(engine::SortingLayer::GetLayerValueFromName(r->sortingLayerName), r->sortingOrder),
                      selectedItem);
            if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r)) {
                EXPECT_NE(sprite->sprite, nullptr);
            }
        }
        for (engine::Canvas* canvas : effect->GetComponentsInChildren<engine::Canvas>(true)) {
            // A nested canvas is neither compared nor counted; the root canvas above it stands for
            // the group.
            if (!canvas->isRootCanvas()) continue;
            ++drawn;
            EXPECT_TRUE(canvas->renderMode == engine::RenderMode::WorldSpace)
                << "drawn in the field until the game moves it under an interface canvas";
            EXPECT_GT(
                DrawKey(engine::SortingLayer::GetLayerValueFromName(canvas->sortingLayerName), canvas->sortingOrder),
                selectedItem);
        }
        EXPECT_GT(drawn, 0) << "the effect draws something";

        if (c.showsNumber) {
            auto* text = effect->GetComponentInChildren<engine::Text>(true);
            ASSERT_NE(text, nullptr);
            // The game looks for the text below the root, so a widget on the root itself would be
            // missed.
            EXPECT_NE(text->gameObject(), effect) << "the number sits on a child";
            EXPECT_NE(text->canvas(), nullptr) << "a text draws only under a canvas";
        }
    }
}

// Reads the configured lifetime from a built copy and runs no frames. The accepted range excludes
// 0 and includes 1.0: 0.5 and 1.0 pass, 0 and 1.01 fail.
TEST_F(ShippedItemTemplates, TheDestroyEffectHidesItselfWithinASecondOfBeingShown) {
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    const std::string path = TemplateFor(*pool, game::IDestroyableComponent::kExplosionTag);
    ASSERT_FALSE(path.empty()) << "no pool entry makes the destroy effect";
    auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(path);
    ASSERT_TRUE(loaded) << loaded.error().ToString();
    auto built = engine::InstantiateTemplate(*loaded.value());
    ASSERT_TRUE(built) << built.error().ToString();
    auto* destructor = built.value()->GetComponent<game::AutoDestructor>();
    ASSERT_NE(destructor, nullptr) << "nothing else gives the effect back to the pool";
    EXPECT_GT(destructor->SecondsToDestroy, 0.0f);
    EXPECT_LE(destructor->SecondsToDestroy, 1.0f);
}

// Follows the two steps that bring a copy onto the field: GetPooledObject activates it, and
// SetupFromPool resets it. After both, the sprite shown must match the colour value.
TEST_F(ShippedItemTemplates, TheOrdinaryItemDrawsItsColourWhenHandedOut) {
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    game::PooledObject item = pool->GetPooledObject(game::kItemTag);
    ASSERT_TRUE(item);
    auto* colorable = item->GetComponent<game::IColorableComponent>();
    ASSERT_NE(colorable, nullptr);
    item->GetComponent<game::IPoolableComponent>()->SetupFromPool({0, 0});
    // Both bounds are asserted before the colour is used as an index. A colour of -1 cast to
    // size_t would become a huge index and read outside Sprites.
    ASSERT_GE(colorable->color, 0);
    ASSERT_LT(colorable->color, game::kMaxColors);
    EXPECT_EQ(item->GetComponent<game::Item>()->sprRenderer->sprite, colorable->Sprites[static_cast<size_t>(colorable->color)]);
}

}  // namespace
