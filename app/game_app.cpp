#include "app/game_app.h"

#include <cstdio>
#include <exception>
#include <map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "app/all_types.h"
#include "app/content_roots.h"
#include "app/demo_scene.h"
#include "app/gallery_scene.h"
#include "app/ui_showcase.h"
#include "engine/anim/animation_resources.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/input/platform_event_source.h"
#include "engine/platform/platform.h"
#include "engine/render/render_backend.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/services/recording_services.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/player_prefs.h"
#include "engine/systems/standard_systems.h"
#include "game/core/level_scene_loader.h"

namespace app {
namespace {

// A headless run hears nothing: one line says which sounds the game asked for, and how often.
void LogRequestedSounds() {
    std::map<std::string, int> counts;
    int total = 0;
    for (const engine::AudioLog::Entry& e : engine::AudioLog::Entries()) {
        if (e.kind != engine::AudioLog::Entry::Kind::Play && e.kind != engine::AudioLog::Entry::Kind::OneShot) continue;
        ++counts[e.clip];
        ++total;
    }
    std::string each;
    for (const auto& [clip, count] : counts) each += fmt::format("{}{} x{}", each.empty() ? ": " : ", ", clip, count);
    engine::Log::Info("audio: {} sounds requested{}", total, each);
}

}  // namespace

GameApp::GameApp(Options options, std::string executable)
    : options_(std::move(options)), executable_(std::move(executable)) {}

GameApp::~GameApp() = default;

std::string GameApp::StartSceneName() const {
    if (!options_.scene.empty()) return options_.scene;
    if (options_.level > 0) return "level" + std::to_string(options_.level);
    return "map";
}

void GameApp::OpenDataFolder() {
    if (!options_.dataDir.empty()) engine::SetDataDirOverride(options_.dataDir);
    auto dir = engine::DataDir();
    if (!dir) {
        engine::Log::Error("no data folder: {}; progress will not be kept", dir.error().ToString());
        return;
    }
    engine::Application::state().dataPath = dir.value().string();
    if (!engine::Log::AttachFile((dir.value() / "chainfall.log").string()))
        engine::Log::Warning("cannot write the log file in {}", dir.value().string());
    // What the game reports to analytics is kept beside the log, one JSON line an event.
    engine::Analytics::Install(
        std::make_unique<engine::RecordingAnalytics>((dir.value() / "analytics.jsonl").string()));
    engine::PlayerPrefs::store();  // load now, so a damaged file is reported at start-up
}

void GameApp::SeedRandom() {
    // Headless runs and explicit seeds are reproducible; a player's game differs each time.
    uint64_t seed = options_.seed;
    if (!options_.headless && !options_.seedGiven) seed = static_cast<uint64_t>(platform_->Now() * 1e9) ^ 0x5eedu;
    engine::Random::InitState(static_cast<int>(static_cast<uint32_t>(seed ^ (seed >> 32))));
}

bool GameApp::LoadStartScene() {
    auto& runtime = engine::Runtime::Get();
    std::string name = StartSceneName();
    engine::Status status = runtime.LoadSceneNow(name);
    if (status.ok()) return true;
    engine::Log::Error("cannot open scene '{}': {}", name, status.error().ToString());
    if (name != "map") {
        engine::Log::Info("going back to the map");
        status = runtime.LoadSceneNow("map");
        if (status.ok()) return true;
        engine::Log::Error("cannot open the map either: {}", status.error().ToString());
    }
    return false;
}

bool GameApp::Start() {
    auto& state = engine::Application::state();
    state.headless = options_.headless;
    state.debugKeys = options_.debugKeys;
    state.playing = true;
    OpenDataFolder();
    RegisterAllTypes();
    engine::Resources::SetRoots(ContentRoots(options_.contentDir, executable_));
    engine::InstallContentLoaders();
    // Levels are one shared scene plus each level's data; a level that cannot be built sends
    // the player back to the map rather than into an empty world.
    game::InstallLevelSceneLoader();
    engine::SceneManager::SetFallbackScene("map");
    engine::RegisterAnimationResources();
    // Settings are saved with the frame only where there is a data folder to keep them in.
    engine::InstallStandardSystems({.saveSettings = !engine::Application::state().dataPath.empty()});
    // Clips are prepared for the backend that exists when they load: start audio first.
    engine::AudioSystem::Start({.headless = options_.headless});
    engine::RegisterAudioResources();
    if (!options_.script.empty()) {
        auto script = engine::ScriptedInput::Load(options_.script);
        if (!script) {
            engine::Log::Error("cannot play the input script: {}", script.error().ToString());
            return false;
        }
        script_ = std::make_unique<engine::ScriptedInput>(std::move(script).value());
    }

    engine::PlatformOptions platformOptions;
    platformOptions.headless = options_.headless;
    std::string error;
    platform_ = engine::Platform::Create(platformOptions, error);
    if (!platform_) {
        engine::Log::Error("{}", error);
        return false;
    }
    platform_->SetClearColor({0.13f, 0.16f, 0.26f, 1.0f});
    auto backend = platform_->CreateRenderBackend();
    if (!backend) {
        engine::Log::Error("the platform has no renderer to draw with");
        return false;
    }
    engine::RenderSystem::Get().SetBackend(std::move(backend));
    SeedRandom();
    if (options_.gallery) {
        BuildGalleryScene();
        return true;
    }
    if (options_.scene == "demo") {
        // The renderer's demo with the UI panel on top: one picture that shows both layers.
        SetDemoUserInterface([](engine::Transform* root) { BuildUiShowcase(root); });
        BuildDemoScene();
        return true;
    }
    // A window with nothing in it is no game: without even the map the player could only close it.
    if (!LoadStartScene()) {
        engine::Log::Error("no scene can be opened, not even the map: there is nothing to play");
        return false;
    }
    return true;
}

void GameApp::Loop() {
    // Step 1 of each frame reads the window's events, then the script's.
    engine::PlatformEventSource windowEvents(*platform_);
    engine::InputSystem::AddSource(&windowEvents);
    if (script_) engine::InputSystem::AddSource(script_.get());
    auto& runtime = engine::Runtime::Get();
    double last = platform_->Now();
    int frame = 0;
    while (!engine::Application::quitRequested()) {
        if (options_.frames >= 0 && frame >= options_.frames) break;
        float dt = options_.fixedDelta;
        if (!options_.headless) {
            double now = platform_->Now();
            dt = static_cast<float>(now - last);
            last = now;
        }
        platform_->Clear();
        runtime.Frame(dt);
        ++frame;
        // The last frame is complete here (end-of-frame routines have run) and not yet shown.
        // A game that quits before the frame budget is spent still leaves its last picture.
        const bool lastFrame = frame == options_.frames || engine::Application::quitRequested();
        if (lastFrame && !options_.screenshot.empty()) SaveScreenshot();
        platform_->Present();
    }
    if (script_) engine::InputSystem::RemoveSource(script_.get());
    engine::InputSystem::RemoveSource(&windowEvents);
}

void GameApp::SaveScreenshot() {
    if (engine::Status saved = engine::ScreenCapture::SaveScreenshot(options_.screenshot); !saved) {
        engine::Log::Error("--screenshot: {}", saved.error().ToString());
        exitCode_ = 1;
        return;
    }
    engine::Log::Info("saved the last frame to {}", options_.screenshot);
}

void GameApp::Shutdown() {
    if (options_.headless) LogRequestedSounds();
    engine::Runtime::Get().SendApplicationQuit();
    engine::Runtime::Get().Reset();
    engine::AudioSystem::Shutdown();
    // The backend's textures live in the platform's renderer: let them go first.
    engine::RenderSystem::Get().SetBackend(nullptr);
    platform_.reset();
    engine::Application::state().playing = false;
}

int GameApp::Run() {
    // Game code's exceptions stop at the engine boundary; this catches what escapes the engine
    // itself, so the process ends with a line in the log and a failing exit code, not a bare
    // terminate. What the player earned is saved on the way out.
    try {
        if (!Start()) return 1;
        Loop();
        Shutdown();
        return exitCode_;
    } catch (const std::exception& e) {
        engine::Log::Error("stopped by an unexpected error: {}", e.what());
    } catch (...) {
        engine::Log::Error("stopped by an unexpected error of unknown type");
    }
    engine::PlayerPrefs::SaveIfDirty();
    return 1;
}

}  // namespace app
