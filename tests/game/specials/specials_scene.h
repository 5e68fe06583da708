#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/register_ui_types.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/playfield/game_layers.h"
#include "game/specials/item_fly_animation.h"
#include "game/specials/register_specials_types.h"
#include "tests/game/core/level_scene.h"

namespace specials_test {

// The collection clip as the game ships it: one second of flight, then the landing event.
inline constexpr const char* kCollectTimeline = R"({"type": "Timeline", "duration": 1, "tracks": [
    {"type": "Custom", "clips": [{"start": 0, "duration": 1, "behaviour": "TransformMove"}]},
    {"type": "Signal", "signals": [{"time": 1, "method": "OnAnimationFinished", "component": "Diamond"}]}]})";

// A level scene ("level1", two diamonds to collect, 12 moves) played from its start, with a
// pool of striped items and box diamonds built from small templates of the test's own. Field
// items are made by hand and hold still (no body), so where things land is known exactly.
class SpecialsScene : public game_test::LevelSceneTest {
protected:
    void SetUp() override {
        // Templates load through the content loaders; the level scene's own loader, set up
        // next, then replaces theirs for scenes.
        engine::InstallContentLoaders();
        LevelSceneTest::SetUp();
        engine::Application::state().playing = true;  // the pool fills itself only in play
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        game::RegisterItemTypes();
        game::RegisterSpecialsTypes();
        content_.Write("Timelines/DiamondCollect.json", kCollectTimeline);
        content_.Write("templates/Striped.json", R"({"name": "Striped", "tag": "striped", "layer": "Item",
            "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}, {"type": "Item"},
                {"type": "IColorableComponent", "fields": {"RandomColorOnAwake": false}},
                {"type": "IHighlightableComponent"}, {"type": "IDestroyableComponent"},
                {"type": "ItemPhysicsManger"}, {"type": "IPoolableComponent"}],
            "children": [{"name": "Sprite", "components": [
                {"type": "SpriteRenderer", "fields": {"sortingLayerName": "Item1", "sortingOrder": 4}}]}]})");
        content_.Write("templates/DiamondMidle.json", R"({"name": "DiamondMidle", "tag": "diamond_midle",
            "layer": "Item", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}, {"type": "Item"},
                {"type": "IPoolableComponent"}, {"type": "Diamond"},
                {"type": "PlayableDirector", "fields": {"playableAsset": "Timelines/DiamondCollect",
                    "playOnAwake": false}}],
            "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]}]})");
        content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
            {"objectToPool": "templates/Striped", "poolName": "Items", "amountToPool": 3},
            {"objectToPool": "templates/DiamondMidle", "poolName": "Effects", "amountToPool": 1, "shouldExpand": true}]}})");
        engine::Resources::ClearCache();
        game::ItemPhysicsManger::LowerDinamicTreshold = {};
        game::ItemFlyAnimation::listFlyActive.clear();
    }
    void TearDown() override {
        LevelSceneTest::TearDown();
        engine::Application::state().playing = false;
        game::ItemFlyAnimation::listFlyActive.clear();
    }

    // Loads the level with `extra` placed in it and plays until the level is being played.
    void StartLevel(std::function<void(game_test::SceneBuild&)> extra = {}) {
        // A fresh world for each case of a table.
        engine::Runtime::Get().Reset();
        engine::Physics2D::SetAutoSimulation(true);
        game::ItemFlyAnimation::listFlyActive.clear();
        game_test::LevelSceneLayout layout{game_test::Bowl()};
        layout.extra = [extra](game_test::SceneBuild& scene) {
            scene.Add<game::ObjectPooler>(scene.Object("Pool"));
            if (extra) extra(scene);
        };
        AddLevelScene("level1", layout);
        const engine::Status loaded = Load("level1");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        for (int frame = 0; frame < 400 && Controller().gameStatus() != game::GameState::Playing; ++frame) Step();
        ASSERT_EQ(Controller().gameStatus(), game::GameState::Playing);
    }

    // A field item at `at` in colour `color`: an Item with its colour, destroyable and pool
    // parts and a circle of radius 0.5 on the "Item" layer, without a body.
    static game::IColorableComponent* FieldItem(engine::Vector2 at, int color = 0) {
        engine::GameObject* item = engine::GameObject::Create("Field item");
        item->SetActive(false);
        item->SetLayer(game::GameLayers::kItem);
        item->transform()->SetPosition({at.x, at.y, 0.0f});
        item->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        item->AddComponent<game::Item>();
        auto* colour = item->AddComponent<game::IColorableComponent>();
        colour->RandomColorOnAwake = false;
        colour->color = color;
        item->AddComponent<game::IDestroyableComponent>();
        item->AddComponent<game::IPoolableComponent>();
        item->SetActive(true);
        return colour;
    }

    // The active pooled copies with this tag.
    static std::vector<engine::GameObject*> Handed(const std::string& tag) {
        std::vector<engine::GameObject*> out;
        for (const auto& object : game::ObjectPooler::Instance->pooledObjects)
            if (object && object->activeInHierarchy() && object->CompareTag(tag)) out.push_back(object.get());
        return out;
    }

    static engine::Vector2 At(const engine::Component& c) {
        const engine::Vector3 p = c.transform()->position();
        return {p.x, p.y};
    }
};

}  // namespace specials_test
