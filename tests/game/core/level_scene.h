#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/serial/resources.h"
#include "engine/services/analytics.h"
#include "engine/services/recording_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "engine/systems/standard_systems.h"
#include "engine/ui/text.h"
#include "game/core/events_listener.h"
#include "game/core/init_script.h"
#include "game/core/level_manager.h"
#include "game/core/pre_play_banner.h"
#include "game/core/register_core_types.h"
#include "game/core/stored_settings.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "game/playfield/level_settings.h"
#include "game/playfield/register_playfield_types.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace game_test {

// Builds a scene in code the way the scene loader builds one from a file: every object
// exists first, then Awake and OnEnable run in (execution order, scene order). Scenes built
// this way therefore show whether components rely on their order in the scene.
class SceneBuild {
public:
    engine::GameObject* Object(std::string name, engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject* o = engine::GameObject::CreateUnactivated(std::move(name));
        if (parent)
            o->transform()->SetParent(parent->transform(), false);
        else
            roots_.push_back(o);
        if (!active) o->SetActive(false);
        return o;
    }
    template <typename T>
    T* Add(engine::GameObject* o) {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        o->AddComponent(std::move(component), engine::ComponentTypeOf<T>(), false);
        return raw;
    }
    void Activate() { engine::Runtime::Get().ActivateBuilt(roots_); }

private:
    std::vector<engine::GameObject*> roots_;
};

// A level scene with what the level flow needs, in a deliberately unhelpful scene order: the
// level controller comes first, the parts it relies on after it.
struct LevelSceneLayout {
    std::vector<engine::Vector2> outline;
    // Places a goal object (a component named "Diamond") when set.
    std::function<void(SceneBuild&)> extra;
    bool withPrePlay = true;
    int outlineLayer = game::GameLayers::kBorder;
    // More popups under "CanvasGlobal" ("Tutorial", ...).
    std::vector<std::string> extraPopups;
    // Whether the level interface "LevelUI" starts switched on.
    bool levelUIActive = true;
    // More objects under "LevelUI/Canvas" by path ("PreFailed", "Panel/Stars/Star1"); the last
    // object of each path starts switched off.
    std::vector<std::string> levelPanels;
};

inline std::vector<engine::Vector2> Bowl() { return {{-5, 0}, {5, 0}, {5, 8}, {-5, 8}, {-5, 0}}; }

inline void BuildLevelScene(const LevelSceneLayout& layout) {
    SceneBuild scene;
    engine::GameObject* controller = scene.Object("LevelManager");
    scene.Add<game::LevelManager>(controller);
    engine::GameObject* ui = scene.Object("LevelUI", nullptr, layout.levelUIActive);
    engine::GameObject* canvas = scene.Object("Canvas", ui);
    for (const std::string& path : layout.levelPanels) {
        engine::GameObject* parent = canvas;
        for (size_t from = 0; from <= path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, slash - from);
            engine::Transform* existing = parent->transform()->Find(name);
            parent = existing ? existing->gameObject() : scene.Object(name, parent, slash < path.size());
            from = slash + 1;
        }
    }
    if (layout.withPrePlay) {
        engine::GameObject* banner = scene.Object("PrePlay", canvas, false);
        scene.Add<game::PrePlayBanner>(banner);
        scene.Add<engine::Text>(scene.Object("Label", banner));
    }
    engine::GameObject* popups = scene.Object("CanvasGlobal");
    for (const char* name : {"MenuFailed", "MenuComplete", "MenuPause", "Loading"}) scene.Object(name, popups);
    for (const std::string& name : layout.extraPopups) scene.Object(name, popups);
    scene.Object("MessageToast", popups);
    engine::GameObject* camera = scene.Object("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -10});
    scene.Add<engine::Camera>(camera);
    scene.Add<game::Camera2DFollow>(camera);
    engine::GameObject* outline = scene.Object("Outline");
    outline->SetLayer(layout.outlineLayer);
    scene.Add<engine::EdgeCollider2D>(outline)->points = layout.outline;
    scene.Add<engine::SpriteShapeController>(outline);
    scene.Add<game::LevelSettings>(outline);
    scene.Add<game::EventsListener>(scene.Object("Analytics"));
    scene.Add<game::InitScript>(scene.Object("InitScript"));
    if (layout.extra) layout.extra(scene);
    scene.Activate();
}

// One level scene test: its own content (settings, level assets), an in-memory settings store,
// a recording analytics backend and scenes built in code by name.
class LevelSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The app's systems, but for the settings save: the store is the test's own and the
        // tests read it in memory, so nothing needs writing to disk with the frame.
        engine::InstallStandardSystems({.saveSettings = false});
        game::RegisterCoreTypes();
        game::RegisterPlayfieldTypes();
        engine::ComponentTypeOf<engine::EdgeCollider2D>();
        content_.Write("Settings/GameSettingsScriptable.json",
                       R"({"type": "GameSettingsScriptable", "fields": {"FailedCost": 7, "ExtraFailedMoves": 4}})");
        WriteLevel(1, 12, 0);
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({content_.root()});
        auto store = std::make_unique<engine::SettingsStore>(content_.root());
        store->SetInt(game::prefs::kLauched, 1);
        store->SetInt(game::prefs::kLifes, 5);
        store->SetInt(game::prefs::kMusic, 1);
        store->SetInt(game::prefs::kSound, 1);
        engine::PlayerPrefs::Use(std::move(store));
        auto analytics = std::make_unique<engine::RecordingAnalytics>();
        analytics_ = analytics.get();
        engine::Analytics::Install(std::move(analytics));
        engine::Runtime::Get().SetSceneLoader([this](const std::string& name) -> engine::Status {
            auto it = scenes_.find(name);
            if (it == scenes_.end()) return engine::Error{name, "", "no such test scene"};
            it->second();
            return engine::Ok{};
        });
        scenes_["map"] = [] {};
        engine::Physics2D::SetAutoSimulation(true);
        engine::Time::SetTimeScale(1.0f);
        game::Camera2DFollow::direction = 1.0f;
        game::SaveBoost::boostType.clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Runtime::Get().SetSceneLoader({});
        engine::Analytics::Install(std::make_unique<engine::RecordingAnalytics>());
        engine::PlayerPrefs::Use(nullptr);
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
        engine::Physics2D::SetAutoSimulation(true);
        engine::Time::SetTimeScale(1.0f);
    }

    void WriteLevel(int number, int moves, int tutorial) {
        content_.Write("Levels/level" + std::to_string(number) + ".json",
                       R"({"type": "LevelScriptable", "fields": {"Collect": 2, "Moves": )" + std::to_string(moves) +
                           R"(, "ColorLimit": 4, "Stars": [100, 200, 300], "Tutorial": )" + std::to_string(tutorial) +
                           "}}");
    }

    void AddLevelScene(const std::string& name, LevelSceneLayout layout) {
        scenes_[name] = [layout] { BuildLevelScene(layout); };
    }
    engine::Status Load(const std::string& name) { return engine::Runtime::Get().LoadSceneNow(name); }

    // Frames until the clock has run `seconds` more (fixed 1/60 s frames).
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static game::LevelManager& Controller() { return *game::LevelManager::THIS; }

    TempContent content_;
    engine::RecordingAnalytics* analytics_ = nullptr;
    std::map<std::string, std::function<void()>> scenes_;
};

// Writes down the level flow as it happens: every notification, every state reported to the
// ads layer, each with the time it happened.
class FlowRecorder {
public:
    struct Entry {
        std::string what;
        float time;
    };

    FlowRecorder() {
        Listen(game::LevelManager::OnMapState, "OnMapState");
        Listen(game::LevelManager::OnEnterGame, "OnEnterGame");
        Listen(game::LevelManager::OnLevelLoaded, "OnLevelLoaded");
        Listen(game::LevelManager::OnMenuPlay, "OnMenuPlay");
        Listen(game::LevelManager::OnMenuComplete, "OnMenuComplete");
        Listen(game::LevelManager::OnStartPlay, "OnStartPlay");
        Listen(game::LevelManager::OnWin, "OnWin");
        Listen(game::LevelManager::OnLose, "OnLose");
        Listen(game::LevelManager::OnNextMove, "OnNextMove");
        adsToken_ = game::InitScript::OnAdsStateEntered.AddListener([this](game::GameState state) {
            entries_.push_back({"ads " + std::string(engine::EnumName(state)), engine::Time::time()});
        });
        releaseToken_ = game::Camera2DFollow::OnReleaseGoal.AddListener([this](engine::GameObject* goal) {
            entries_.push_back({"release " + goal->name(), engine::Time::time()});
        });
    }
    ~FlowRecorder() {
        for (auto& [event, token] : tokens_) event->RemoveListener(token);
        game::InitScript::OnAdsStateEntered.RemoveListener(adsToken_);
        game::Camera2DFollow::OnReleaseGoal.RemoveListener(releaseToken_);
    }
    FlowRecorder(const FlowRecorder&) = delete;
    FlowRecorder& operator=(const FlowRecorder&) = delete;

    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (const Entry& e : entries_) out.push_back(e.what);
        return out;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries_) n += e.what == what ? 1 : 0;
        return n;
    }
    void Note(std::string what) { entries_.push_back({std::move(what), engine::Time::time()}); }

private:
    void Listen(game::GameStateEvents& event, std::string name) {
        tokens_.emplace_back(&event, event.AddListener([this, name] { Note(name); }));
    }

    std::vector<Entry> entries_;
    std::vector<std::pair<game::GameStateEvents*, int>> tokens_;
    int adsToken_ = 0;
    int releaseToken_ = 0;
};

}  // namespace game_test
