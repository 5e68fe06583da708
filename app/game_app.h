#pragma once
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/input/scripted_input.h"

namespace engine {
class Platform;
}

namespace app {

// Sets the engine up from the options, runs the frame loop until the window closes, the
// game quits or the frame budget is spent, and shuts everything down in order.
class GameApp {
public:
    GameApp(Options options, std::string executable);
    ~GameApp();
    int Run();

private:
    bool Start();
    void OpenDataFolder();
    void SeedRandom();
    bool LoadStartScene();
    void Loop();
    void Shutdown();
    void SaveScreenshot();
    std::string StartSceneName() const;

    Options options_;
    std::string executable_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::ScriptedInput> script_;
    int exitCode_ = 0;
};

}  // namespace app
