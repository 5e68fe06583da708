#include "app/game_app.h"

#include <cstdio>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() = default;

std::string GameApp::StartSceneName() const {
    if (!options_.scene.empty()) return options_.scene;
    if (options_.level > 0) return "level" + std::to_string(options_.level);
    return "map";
}

bool GameApp::Start() {
    auto& state = engine::Application::state();
    state.headless = options_.headless;
    state.playing = true;

    engine::PlatformOptions platformOptions;
    platformOptions.headless = options_.headless;
    std::string error;
    platform_ = engine::Platform::Create(platformOptions, error);
    if (!platform_) {
        engine::Log::Error("{}", error);
        return false;
    }
    platform_->SetClearColor({0.13f, 0.16f, 0.26f, 1.0f});
    return true;
}

void GameApp::Loop() {
    std::vector<engine::PlatformEvent> events;
    auto& runtime = engine::Runtime::Get();
    double last = platform_->Now();
    int frame = 0;
    while (!engine::Application::quitRequested()) {
        if (options_.frames >= 0 && frame >= options_.frames) break;
        platform_->PollEvents(events);
        for (const auto& e : events)
            if (e.type == engine::PlatformEvent::Type::Quit) engine::Application::Quit();
        float dt = options_.fixedDelta;
        if (!options_.headless) {
            double now = platform_->Now();
            dt = static_cast<float>(now - last);
            last = now;
        }
        platform_->Clear();
        runtime.Frame(dt);
        platform_->Present();
        ++frame;
    }
}

void GameApp::Shutdown() {
    engine::Runtime::Get().SendApplicationQuit();
    engine::Runtime::Get().Reset();
    platform_.reset();
    engine::Application::state().playing = false;
}

int GameApp::Run() {
    if (!Start()) return 1;
    Loop();
    Shutdown();
    return 0;
}

}  // namespace app
