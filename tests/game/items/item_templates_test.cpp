#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item.h"
#include "game/items/item_components.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item_sound.h"
#include "game/items/item_type.h"
#include "game/items/object_pooler.h"
#include "game/playfield/game_layers.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;

class ShippedItemTemplates : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* generated = std::getenv("CHAINFALL_CONTENT_DIR");
        const std::string source = game_test::SourceContentDir();
        if (source.empty() || !generated ||
            !std::filesystem::exists(std::filesystem::path(generated) / "sprites" / "item_color1.png"))
            GTEST_SKIP() << "needs the repository's content and this build's generated sprites and sounds";
        engine::AudioSystem::Start({.headless = true});
        engine::RegisterRenderComponents();
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({source, generated});
        engine::InstallContentLoaders();
        engine::RegisterAudioResources();
        game::RegisterItemComponents();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }
};

// The template a pool entry names for `tag`, found the way the pool finds it.
std::string TemplateFor(const game::ObjectPooler& pool, std::string_view tag) {
    for (size_t i = 0; i < pool.itemsToPool.size(); ++i)
        if (pool.EntryTag(i) == tag) return pool.itemsToPool[i].objectToPool;
    return {};
}

TEST_F(ShippedItemTemplates, EveryItemKindIsPooledFromATemplateThatBuildsAWholeItem) {
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    ASSERT_FALSE(pool->itemsToPool.empty()) << "the shipped pool settings load";

    std::vector<std::string> tags;
    for (game::ItemType kind :
         {game::ItemType::None, game::ItemType::Flower, game::ItemType::Potion, game::ItemType::Nested,
          game::ItemType::NestedBig, game::ItemType::Multicolor, game::ItemType::Key, game::ItemType::Spiral,
          game::ItemType::Secret, game::ItemType::StripedHor})
        tags.emplace_back(game::PoolTagOf(kind));
    tags.emplace_back("diamond");  // placed by level data and released by the opening sequence

    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        const std::string path = TemplateFor(*pool, tag);
        ASSERT_FALSE(path.empty()) << "no pool entry makes \"" << tag << "\"";
        auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(path);
        ASSERT_TRUE(loaded) << loaded.error().ToString();
        auto built = engine::InstantiateTemplate(*loaded.value());
        ASSERT_TRUE(built) << built.error().ToString();
        GameObject* item = built.value();

        EXPECT_EQ(item->layer(), game::GameLayers::kItem);
        EXPECT_NE(item->GetComponent<game::Item>(), nullptr);
        EXPECT_NE(item->GetComponent<game::IHighlightableComponent>(), nullptr);
        EXPECT_NE(item->GetComponent<game::IDestroyableComponent>(), nullptr);
        EXPECT_NE(item->GetComponent<game::ItemPhysicsManger>(), nullptr);
        EXPECT_NE(item->GetComponent<game::IPoolableComponent>(), nullptr);
        EXPECT_NE(item->GetComponent<engine::Rigidbody2D>(), nullptr);
        EXPECT_NE(item->GetComponent<engine::CircleCollider2D>(), nullptr);
        ASSERT_GT(item->transform()->childCount(), 0) << "child 0 holds the visuals";
        auto* renderer = item->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->sprite, nullptr);
        EXPECT_EQ(item->GetComponent<game::Item>()->sprRenderer.get(), renderer);

        auto* sound = item->GetComponent<game::ItemSound>();
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->destroySounds.empty());
        for (const auto& clip : sound->destroySounds) EXPECT_NE(clip, nullptr);

        // A coloured kind draws every colour a level may ask for.
        if (auto* colorable = item->GetComponent<game::IColorableComponent>();
            colorable && !colorable->Sprites.empty()) {
            EXPECT_EQ(colorable->Sprites.size(), static_cast<size_t>(game::kMaxColors));
            for (const auto& sprite : colorable->Sprites) EXPECT_NE(sprite, nullptr);
        }
    }
}

TEST_F(ShippedItemTemplates, TheOrdinaryItemDrawsItsColourWhenHandedOut) {
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    game::PooledObject item = pool->GetPooledObject(game::kItemTag);
    ASSERT_TRUE(item);
    auto* colorable = item->GetComponent<game::IColorableComponent>();
    ASSERT_NE(colorable, nullptr);
    item->GetComponent<game::IPoolableComponent>()->SetupFromPool({0, 0});
    ASSERT_GE(colorable->color, 0);
    ASSERT_LT(colorable->color, game::kMaxColors);
    EXPECT_EQ(item->GetComponent<game::Item>()->sprRenderer->sprite, colorable->Sprites[colorable->color]);
}

}  // namespace
