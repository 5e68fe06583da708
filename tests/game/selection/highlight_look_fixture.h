#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector3.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/rect.h"
#include "engine/render/texture_2d.h"
#include "game/items/visibility_listener.h"
#include "game/selection/animation_item.h"
#include "tests/game/selection/selection_fixture.h"

namespace selection_test {

// How a test item differs from an ordinary one.
struct LookOptions {
    std::string tag = "Item";
    bool selectable = true;
    bool body = false;      // a kinematic body, so nothing falls
    bool listener = false;  // the picture brings its own visibility listener
};

// The selection fixture with items built the way a template builds them: the look is given
// only its templates and outline sprite and makes its wheel, outlines and glow itself.
class HighlightLookTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        content_.Write("templates/TestWheel.json", R"({"name": "TestWheel", "components": [
            {"type": "SpriteRenderer", "fields": {"sortingOrder": 2}}]})");
        content_.Write("templates/TestGlow.json", R"({"name": "TestGlow", "components": [
            {"type": "SpriteRenderer"}]})");
        wheel_ = engine::Resources::Load<engine::ObjectTemplate>("templates/TestWheel");
        glow_ = engine::Resources::Load<engine::ObjectTemplate>("templates/TestGlow");
        ASSERT_NE(wheel_, nullptr);
        ASSERT_NE(glow_, nullptr);
        outline_ = engine::Sprite::Create(engine::Texture2D::Create(4, 4), engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
    }

    // An item: a circle of radius 0.5 on the "Item" layer with a colour, a destroyable part,
    // the look, and its picture as child 0 (a sprite at order 1 on "Default").
    game::IHighlightableComponent* Build(const std::string& name, engine::Vector2 at, int color, const LookOptions& options) {
        engine::GameObject* item = engine::GameObject::Create(name);
        item->SetActive(false);
        item->SetTag(options.tag);
        item->SetLayer(game::GameLayers::kItem);
        item->transform()->SetPosition(at);
        if (options.body) item->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        item->AddComponent<engine::CircleCollider2D>()->radius = kItemRadius;
        auto* colour = item->AddComponent<game::IColorableComponent>();
        colour->color = color;
        colour->RandomColorOnAwake = false;
        auto* look = item->AddComponent<game::IHighlightableComponent>();
        look->selectable = options.selectable;
        look->lightWheelTemplate = wheel_;
        look->circleLightTemplate = glow_;
        look->selectionOutline = outline_;
        item->AddComponent<game::IDestroyableComponent>();
        engine::GameObject* picture = engine::GameObject::Create("Sprite");
        picture->transform()->SetParent(item->transform(), false);
        picture->AddComponent<engine::SpriteRenderer>()->sortingOrder = 1;
        if (options.listener) picture->AddComponent<game::VisibilityListener>();
        item->SetActive(true);
        items_[name] = look;
        return look;
    }
    game::IHighlightableComponent* Build(const std::string& name, engine::Vector2 at, int color) {
        return Build(name, at, color, LookOptions{});
    }

    static engine::Transform* Picture(const game::IHighlightableComponent* item) {
        return item->transform()->GetChild(0);
    }
    static engine::Vector3 PictureScale(const game::IHighlightableComponent* item) {
        return Picture(item)->localScale();
    }
    // The layer of the item's own picture.
    static std::string Layer(const game::IHighlightableComponent* item) {
        auto* renderer = Picture(item)->gameObject()->GetComponent<engine::SpriteRenderer>();
        return engine::SortingLayer::IDToName(renderer->sortingLayerID());
    }
    // The layer of every sprite of the item, when they all agree; "mixed" otherwise.
    static std::string AllSpritesLayer(const game::IHighlightableComponent* item) {
        std::string layer;
        for (const auto& renderer : item->spriteRenderers) {
            const std::string& name = engine::SortingLayer::IDToName(renderer->sortingLayerID());
            if (layer.empty()) layer = name;
            if (name != layer) return "mixed";
        }
        return layer;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    static engine::Color OutlineColor(const game::IHighlightableComponent* item) {
        return item->selectionOutlineObjects[0]->GetComponent<engine::SpriteRenderer>()->color;
    }

    std::shared_ptr<engine::ObjectTemplate> wheel_;
    std::shared_ptr<engine::ObjectTemplate> glow_;
    std::shared_ptr<engine::Sprite> outline_;
};

}  // namespace selection_test
