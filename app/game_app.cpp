#include "app/game_app.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "app/all_types.h"
#include "app/run_summary.h"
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
#include "engine/storage/durable_file.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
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
    if (script_ && !script_->recording().scene.empty()) return script_->recording().scene;
    return "map";
}

std::string GameApp::PolicyName() const {
    if (options_.bot) return options_.botPolicy;
    return script_ ? "script" : "none";
}

void GameApp::OpenDataFolder() {
    // A headless run is a test, a benchmark or the bot: it must not touch the player's
    // progress unless asked to keep its own somewhere.
    if (options_.headless && options_.dataDir.empty()) {
        engine::PlayerPrefs::Use(engine::SettingsStore::InMemory());
        engine::Log::Info("headless without --data-dir: settings stay in memory and no file is written");
        return;
    }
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
    // Headless runs and explicit seeds are reproducible, and a recording brings its own; a
    // player's game differs each time (and a recording of it keeps the seed it drew).
    uint64_t seed = options_.seed;
    const auto recorded = script_ ? script_->recording().seed : std::nullopt;
    if (!options_.seedGiven && recorded) seed = *recorded;
    else if (!options_.headless && !options_.seedGiven) seed = static_cast<uint64_t>(platform_->Now() * 1e9) ^ 0x5eedu;
    seed_ = seed;
    engine::Random::InitState(static_cast<int>(static_cast<uint32_t>(seed ^ (seed >> 32))));
}

bool GameApp::LoadScript() {
    if (options_.script.empty()) return true;
    auto script = engine::ScriptedInput::Load(options_.script);
    if (!script) {
        engine::Log::Error("cannot play the input script: {}", script.error().ToString());
        return false;
    }
    script_ = std::make_unique<engine::ScriptedInput>(std::move(script).value());
    const engine::ScriptRecording& recording = script_->recording();
    if (!recording.version.empty() && recording.version != CHAINFALL_VERSION)
        engine::Log::Warning("{} was recorded by version {}, this is {}: the game may not go the same way",
                             options_.script, recording.version, CHAINFALL_VERSION);
    if (recording.hasFrameClock()) frameClock_ = std::make_unique<engine::RecordedFrameClock>(recording.frames);
    return true;
}

bool GameApp::OpenRecorder() {
    if (options_.record.empty()) return true;
    engine::ScriptRecording header;
    header.version = CHAINFALL_VERSION;
    header.seed = seed_;
    header.scene = StartSceneName();
    header.screenWidth = platform_->width();
    header.screenHeight = platform_->height();
    auto recorder = engine::InputRecorder::Open(options_.record, header);
    if (!recorder) {
        engine::Log::Error("--record: {}", recorder.error().ToString());
        return false;
    }
    recorder_ = std::move(recorder).value();
    return true;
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
    if (!LoadScript()) return false;

    engine::PlatformOptions platformOptions;
    platformOptions.headless = options_.headless;
    // A replay draws on the screen its recording was played on: the camera frames by it.
    if (script_ && options_.headless && script_->recording().screenWidth > 0) {
        platformOptions.width = script_->recording().screenWidth;
        platformOptions.height = script_->recording().screenHeight;
    }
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
    if (!OpenRecorder()) return false;
    // The bot draws its own random numbers from the run's seed: the same run, the same game.
    if (options_.bot) bot_ = std::make_unique<game::BotPlayer>(*game::ParseBotPolicy(options_.botPolicy), seed_);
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
    // Step 1 of each frame reads the window's events, then the script's or the bot's.
    engine::PlatformEventSource windowEvents(*platform_);
    engine::InputSystem::AddSource(&windowEvents);
    if (script_) engine::InputSystem::AddSource(script_.get());
    if (bot_) engine::InputSystem::AddSource(bot_.get());
    engine::InputSystem::SetRecorder(recorder_.get());
    auto& runtime = engine::Runtime::Get();
    auto& render = engine::RenderSystem::Get();
    frameLimit_ = options_.frames;
    if (frameLimit_ < 0 && options_.headless) {
        // A replay lasts as long as the game it recorded; anything else has the cap.
        frameLimit_ = kHeadlessFrameCap;
        if (frameClock_) {
            const int64_t recorded = script_->recording().frameCount();
            frameLimit_ = static_cast<int>(std::min<int64_t>(recorded, std::numeric_limits<int>::max()));
            engine::Log::Info("replaying {} recorded frames ({:.1f} s of play)", frameLimit_,
                              script_->recording().duration());
        }
    }
    double lastNow = platform_->Now();
    startedAt_ = lastNow;
    bool closing = false;  // the run is over: one more frame, drawn, and it ends
    while (!engine::Application::quitRequested()) {
        if (frameLimit_ >= 0 && framesRun_ >= frameLimit_) break;
        const bool lastFrame = closing || framesRun_ + 1 == frameLimit_;
        const bool draw = !options_.headless || lastFrame;
        render.SetDrawing(draw);
        const float dt = NextFrameDelta(lastNow);
        if (draw) platform_->Clear();
        runtime.Frame(dt);
        ++framesRun_;
        outcome_.Observe();
        // The last frame is complete here (end-of-frame routines have run) and not yet shown.
        // A game that quits before the frame budget is spent still leaves its last picture.
        if ((lastFrame || engine::Application::quitRequested()) && !options_.screenshot.empty()) SaveScreenshot();
        if (draw) platform_->Present();
        if (lastFrame) break;
        closing = options_.headless && RunIsOver();
    }
    render.SetDrawing(true);
    engine::InputSystem::SetRecorder(nullptr);
    if (bot_) engine::InputSystem::RemoveSource(bot_.get());
    if (script_) engine::InputSystem::RemoveSource(script_.get());
    engine::InputSystem::RemoveSource(&windowEvents);
}

float GameApp::NextFrameDelta(double& lastNow) {
    const double now = platform_->Now();
    const float real = static_cast<float>(now - lastNow);
    lastNow = now;
    if (frameClock_)
        if (auto recorded = frameClock_->Next()) return *recorded;
    return options_.headless ? options_.fixedDelta : real;
}

bool GameApp::RunIsOver() const {
    // A recording's frame clock says how long its game lasted; the frame limit follows it.
    if (frameClock_) return false;
    return outcome_.ended() && (!script_ || script_->finished());
}

void GameApp::ReportSummary() {
    RunSummary summary;
    summary.outcome = outcome_.outcome();
    if (summary.outcome.level == 0 && options_.level > 0) summary.outcome.level = options_.level;
    summary.seed = seed_;
    summary.policy = PolicyName();
    summary.frames = framesRun_;
    summary.simulatedSeconds = engine::Time::state().unscaledTime;
    summary.wallSeconds = platform_ ? platform_->Now() - startedAt_ : 0.0;
    summary.version = CHAINFALL_VERSION;
    const std::string json = SummaryJson(summary);
    if (options_.headless) std::printf("%s\n", json.c_str());
    if (options_.summary.empty()) return;
    if (engine::Status written = engine::WriteFileDurably(options_.summary, json + "\n"); !written) {
        engine::Log::Error("--summary: {}", written.error().ToString());
        exitCode_ = 1;
    }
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
    if (recorder_) {
        if (engine::Status closed = recorder_->Close(); !closed) {
            engine::Log::Error("--record: {}", closed.error().ToString());
            exitCode_ = 1;
        }
        recorder_.reset();
    }
    ReportSummary();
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
