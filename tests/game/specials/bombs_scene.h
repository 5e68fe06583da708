#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/line_renderer.h"
#include "engine/render/rect.h"
#include "game/items/i_hittable.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/selection/selection_manager.h"
#include "game/specials/lightning.h"
#include "game/specials/multicolor.h"
#include "game/specials/spiral_bomb.h"
#include "tests/game/specials/specials_scene.h"

namespace bombs_test {

// One hit an item took: which item and when.
struct HitEntry {
    std::string item;
    float time;
};

inline std::vector<HitEntry>& Hits() {
    static std::vector<HitEntry> hits;
    return hits;
}

// Writes down each hit its item takes, under the item's label (an Item renames its object);
// with `leaves`, the item then leaves the field at once (otherwise another behaviour decides
// when).
class HitLog : public engine::Behaviour, public game::IHittable {
public:
    std::string label;
    bool leaves = true;
    void Hit(engine::Vector2, std::function<void()> destroy) override {
        Hits().push_back({label, engine::Time::time()});
        if (leaves && destroy) destroy();
    }
};

// How many hits the item of that name took.
inline int HitsOf(const std::string& item) {
    int n = 0;
    for (const HitEntry& hit : Hits()) n += hit.item == item ? 1 : 0;
    return n;
}

// The level scene of the specials tests with a pool that also holds explosion waves, a
// lightning template, and builders for the items of these tests: all made by hand, without
// bodies, so they stay exactly where they are put.
class BombsScene : public specials_test::SpecialsScene {
protected:
    static constexpr int kRed = 0;
    static constexpr int kBlue = 3;

    void SetUp() override {
        SpecialsScene::SetUp();
        engine::ComponentTypeOf<engine::LineRenderer>();
        content_.Write("templates/Lightning.json", R"({"name": "Lightning", "components": [
            {"type": "LineRenderer", "fields": {"blendMode": "Additive"}}, {"type": "Lightning"}]})");
        content_.Write("templates/ExplosionWave.json", R"({"name": "ExplosionWave", "tag": "explosion_wave",
            "components": [{"type": "ExplosionWaveEffect"}]})");
        content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
            {"objectToPool": "templates/ExplosionWave", "poolName": "Effects", "amountToPool": 1, "shouldExpand": true}]}})");
        engine::Resources::ClearCache();
        Hits().clear();
    }

    // The part of the view the camera counts as showing items.
    static engine::Rect Visible() { return engine::FindObjectOfType<game::Camera2DFollow>()->VisibleRect(); }
    static game::SelectionManager& Selection() { return *Controller().GetComponent<game::SelectionManager>(); }

    // A plain object of the item layer at `at` with a circle of radius 0.5 and a picture child
    // (child 0, which the selection look needs); `parts` adds its components, in order.
    static engine::GameObject* Piece(const std::string& name, engine::Vector2 at,
                                     const std::function<void(engine::GameObject&)>& parts) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetActive(false);
        o->SetLayer(game::GameLayers::kItem);
        o->transform()->SetPosition({at.x, at.y, 0.0f});
        o->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        engine::GameObject* picture = engine::GameObject::Create("Picture");
        picture->transform()->SetParent(o->transform(), false);
        picture->AddComponent<engine::SpriteRenderer>();
        parts(*o);
        o->SetActive(true);
        return o;
    }

    static void Colour(engine::GameObject& o, int color) {
        auto* colour = o.AddComponent<game::IColorableComponent>();
        colour->RandomColorOnAwake = false;
        colour->color = color;
    }
    static void Look(engine::GameObject& o, bool selectable) {
        o.AddComponent<game::IHighlightableComponent>()->selectable = selectable;
    }

    // An item of `color` that a chain can take. It leaves the field as soon as it is hit, or,
    // `asAnItem`, as an ordinary item does (Item), a tenth of a second later.
    static engine::GameObject* Coloured(const std::string& name, engine::Vector2 at, int color, bool asAnItem = false) {
        return Piece(name, at, [color, asAnItem](engine::GameObject& o) {
            Colour(o, color);
            Look(o, true);
            if (asAnItem) o.AddComponent<game::Item>();
            auto* log = o.AddComponent<HitLog>();
            log->label = o.name();
            log->leaves = !asAnItem;
            o.AddComponent<game::IDestroyableComponent>();
            o.AddComponent<game::IPoolableComponent>();
        });
    }

    // A multicolour item: Multicolor its first behaviour and a HitLog after it, which must
    // never hear of a hit (only the first behaviour of a multicolour item takes it). Its
    // colour part starts with a colour, which the item drops.
    game::Multicolor* Multicolour(const std::string& name, engine::Vector2 at) {
        auto lightning = engine::Resources::Load<engine::ObjectTemplate>("templates/Lightning");
        engine::GameObject* o = Piece(name, at, [lightning](engine::GameObject& item) {
            item.AddComponent<game::Multicolor>()->LightningTemplate = lightning;
            Colour(item, kBlue);
            Look(item, true);
            item.AddComponent<HitLog>()->label = item.name();
            item.AddComponent<game::IDestroyableComponent>();
            item.AddComponent<game::IPoolableComponent>();
        });
        return o->GetComponent<game::Multicolor>();
    }

    // A spiral bomb: no colour, not selectable, so a chain item beside it hits it.
    static game::SpiralBomb* Bomb(const std::string& name, engine::Vector2 at) {
        engine::GameObject* o = Piece(name, at, [](engine::GameObject& item) {
            item.AddComponent<game::SpiralBomb>();
            Look(item, false);
            item.AddComponent<game::IDestroyableComponent>();
            item.AddComponent<game::IPoolableComponent>();
        });
        return o->GetComponent<game::SpiralBomb>();
    }

    static game::IDestroyableComponent& Destroyable(const engine::GameObject& o) {
        return *o.GetComponent<game::IDestroyableComponent>();
    }
    static game::IDestroyableComponent& Destroyable(const engine::Component& c) { return Destroyable(*c.gameObject()); }
    // The hit entry point, from the object's own position.
    static void HitAtItsPlace(const engine::Component& c) { Destroyable(c).Hit(At(c), true, true); }
    static void HitAtItsPlace(const engine::GameObject& o) { Destroyable(o).Hit(At(*o.transform()), true, true); }
};

}  // namespace bombs_test
