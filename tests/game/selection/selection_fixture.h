#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/platform/platform_event.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/systems/standard_systems.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_hittable.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "game/selection/register_selection_types.h"
#include "game/selection/selection_manager.h"
#include "game/specials/register_specials_types.h"
#include "game/specials/touch_counter.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace selection_test {

// A chain item's reaction to a hit: it leaves the field at once.
class LeavesWhenHit : public engine::Behaviour, public game::IHittable {
public:
    void Hit(engine::Vector2, std::function<void()> destroy) override {
        if (destroy) destroy();
    }
};

// How the player touches: the mouse (which the engine's input also presents as a finger) or
// a finger of a touch screen.
enum class Device { Mouse, Finger };

inline const char* DeviceName(Device d) { return d == Device::Mouse ? "mouse" : "finger"; }

// Counts the selection's two notifications while it lives.
class SelectionEvents {
public:
    SelectionEvents() {
        started_ = game::SelectionManager::OnSelectionStarted.AddListener([this] { ++started; });
        ended_ = game::SelectionManager::OnSelectionEnded.AddListener([this] { ++ended; });
    }
    ~SelectionEvents() {
        game::SelectionManager::OnSelectionStarted.RemoveListener(started_);
        game::SelectionManager::OnSelectionEnded.RemoveListener(ended_);
    }
    SelectionEvents(const SelectionEvents&) = delete;
    SelectionEvents& operator=(const SelectionEvents&) = delete;

    int started = 0;
    int ended = 0;

private:
    int started_ = 0;
    int ended_ = 0;
};

// A level controller in state Playing with the selection manager it adds on its object, a
// pool that holds line segments and the touch counter, a main camera that shows x -4.5..4.5
// and y -8..8, an event system, and items built by hand. Input goes in through the engine's
// input path: events pushed for step 1 of the next frame, then one frame.
class SelectionTest : public testing_support::EngineTest {
protected:
    static constexpr float kItemRadius = 0.5f;

    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallStandardSystems({.saveSettings = false});
        // The pool fills itself at start only while the game runs.
        engine::Application::state().playing = true;
        engine::RegisterUiTypes();
        game::RegisterItemTypes();
        game::RegisterSelectionTypes();
        game::RegisterSpecialsTypes();
        engine::ComponentTypeOf<engine::SpriteRenderer>();
        content_.Write("templates/Line.json", R"({"name": "Line", "tag": "line", "components": [
            {"type": "SpriteRenderer", "fields": {"drawMode": "Sliced", "size": [1, 0.25]}}]})");
        content_.Write("templates/TouchCounter.json", R"({"name": "TouchCounter", "tag": "touch_counter",
            "components": [{"type": "TouchCounter", "fields": {"text": "Count", "Arrows": ["A0", "A1", "A2", "A3"]}}],
            "children": [
                {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "A0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "A1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "A2", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "A3", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Bubble", "components": [{"type": "SpriteRenderer"},
                    {"type": "IColorableComponent", "fields": {"RandomColorOnAwake": false}}]}]})");
        content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
            {"objectToPool": "templates/Line", "poolName": "Effects", "amountToPool": 4},
            {"objectToPool": "templates/TouchCounter", "poolName": "Effects", "amountToPool": 1,
             "shouldExpand": false}]}})");
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({content_.root()});
        engine::InstallContentLoaders();
        engine::Physics2D::SetAutoSimulation(true);
        game::Camera2DFollow::direction = 1.0f;
        game::ItemPhysicsManger::LowerDinamicTreshold = {};

        engine::GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera_ = camera->AddComponent<engine::Camera>();
        camera_->orthographicSize = 8.0f;
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* controller = engine::GameObject::Create("LevelManager");
        level_ = controller->AddComponent<game::LevelManager>();
        Step();
        // The controller adds the selection next to itself when it starts.
        selection_ = controller->GetComponent<game::SelectionManager>();
        ASSERT_NE(selection_, nullptr);
        level_->SetGameStatus(game::GameState::Playing);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::state().playing = false;
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }

    // An item at `at`: a circle of radius 0.5 on the "Item" layer with a colour, a selection
    // look (two outline objects and a sprite) and a destroyable part.
    game::IHighlightableComponent* MakeItem(const std::string& name, engine::Vector2 at, int color,
                                            const std::string& tag = "Item") {
        engine::GameObject* item = engine::GameObject::Create(name);
        item->SetActive(false);
        item->SetTag(tag);
        item->SetLayer(game::GameLayers::kItem);
        item->transform()->SetPosition(at);
        item->AddComponent<engine::CircleCollider2D>()->radius = kItemRadius;
        auto* colour = item->AddComponent<game::IColorableComponent>();
        colour->color = color;
        colour->RandomColorOnAwake = false;
        auto* look = item->AddComponent<game::IHighlightableComponent>();
        item->AddComponent<selection_test::LeavesWhenHit>();
        item->AddComponent<game::IDestroyableComponent>();
        engine::GameObject* sprite = engine::GameObject::Create("Sprite");
        sprite->transform()->SetParent(item->transform(), false);
        sprite->AddComponent<engine::SpriteRenderer>();
        for (const char* outline : {"ChainOutline", "SelectedOutline"}) {
            engine::GameObject* o = engine::GameObject::Create(outline);
            o->transform()->SetParent(item->transform(), false);
            o->SetActive(false);
            look->selectionOutlineObjects.emplace_back(o);
        }
        item->SetActive(true);
        items_[name] = look;
        return look;
    }

    game::IHighlightableComponent* Item(const std::string& name) { return items_.at(name); }
    // Puts items a resolution took off the field back, as the pool would hand them out.
    void Restore(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            Item(name)->gameObject()->SetActive(true);
            Item(name)->GetComponent<game::IDestroyableComponent>()->destroyed = false;
        }
    }
    // Frames until the clock has run `seconds` more.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::Vector2 At(const std::string& name) { return Item(name)->transform()->position(); }

    // The chain as item names, in joining order.
    std::vector<std::string> Chain() const {
        std::vector<std::string> names;
        for (const auto& entry : selection_->highlightedList) names.push_back(entry ? entry->gameObject()->name() : "-");
        return names;
    }
    std::string LastDragged() const {
        game::IColorableComponent* last = level_->lastDraggedItem.get();
        return last ? last->gameObject()->name() : "";
    }
    static bool OutlineShown(const game::IHighlightableComponent* item) {
        return item->selectionOutlineObjects[0]->activeSelf();
    }
    static engine::Color Tint(const game::IHighlightableComponent* item) {
        return item->gameObject()->GetComponentInChildren<engine::SpriteRenderer>()->color;
    }
    // The pooled touch counter while it is shown, else null.
    static game::TouchCounter* ShownCounter() {
        for (game::TouchCounter* counter : engine::FindObjectsOfType<game::TouchCounter>()) return counter;
        return nullptr;
    }

    // --- input: each call is one frame whose step 1 reads the events ---
    engine::Vector2 Screen(engine::Vector2 world) const {
        const engine::Vector3 p = camera_->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {p.x, p.y};
    }
    engine::PlatformEvent Event(engine::PlatformEvent::Type type, engine::Vector2 world) const {
        engine::PlatformEvent e;
        e.type = type;
        const engine::Vector2 screen = Screen(world);
        e.x = screen.x;
        e.y = screen.y;
        return e;
    }
    void Frame(std::vector<engine::PlatformEvent> events) {
        engine::InputSystem::Push(events);
        Step();
    }
    void Press(Device d, engine::Vector2 world) {
        using T = engine::PlatformEvent::Type;
        if (d == Device::Mouse)
            Frame({Event(T::MouseMove, world), Event(T::MouseDown, world)});
        else
            Frame({Event(T::TouchDown, world)});
    }
    void MoveTo(Device d, engine::Vector2 world) {
        using T = engine::PlatformEvent::Type;
        Frame({Event(d == Device::Mouse ? T::MouseMove : T::TouchMove, world)});
    }
    void Release(Device d, engine::Vector2 world) {
        using T = engine::PlatformEvent::Type;
        if (d == Device::Mouse)
            Frame({Event(T::MouseMove, world), Event(T::MouseUp, world)});
        else
            Frame({Event(T::TouchUp, world)});
    }
    // Presses on the first point and drags through the others in steps of at most `step`
    // units, one frame each; the finger stays down.
    void PressAndDrag(Device d, const std::vector<engine::Vector2>& path, float step = 0.25f) {
        Press(d, path.front());
        engine::Vector2 from = path.front();
        for (size_t i = 1; i < path.size(); ++i) {
            const engine::Vector2 to = path[i];
            const int steps = std::max(1, static_cast<int>(std::ceil(engine::Vector2::Distance(from, to) / step)));
            for (int s = 1; s <= steps; ++s)
                MoveTo(d, engine::Vector2::Lerp(from, to, static_cast<float>(s) / static_cast<float>(steps)));
            from = to;
        }
    }
    std::vector<engine::Vector2> Through(const std::vector<std::string>& names) {
        std::vector<engine::Vector2> points;
        for (const std::string& name : names) points.push_back(At(name));
        return points;
    }

    game_test::TempContent content_;
    engine::Camera* camera_ = nullptr;
    game::LevelManager* level_ = nullptr;
    game::SelectionManager* selection_ = nullptr;
    std::map<std::string, game::IHighlightableComponent*> items_;
};

}  // namespace selection_test
