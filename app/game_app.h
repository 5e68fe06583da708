#pragma once
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/input/input_recorder.h"
#include "engine/input/script_recording.h"
#include "engine/input/scripted_input.h"
#include "game/bot/bot_player.h"
#include "game/core/level_outcome.h"

namespace engine {
class Platform;
}

namespace app {

// Sets the engine up from the options, runs the frame loop until the window closes, the
// game quits or the frame budget is spent, and shuts everything down in order. A headless run
// also ends once the level has ended and the script has nothing left to play (a recording's
// frame clock decides instead where there is one); its last frame is the only one drawn, and
// the run's summary is printed at the end.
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
    bool LoadScript();
    bool OpenRecorder();
    void Loop();
    float NextFrameDelta(double& lastNow);
    bool RunIsOver() const;
    void Shutdown();
    void SaveScreenshot();
    void ReportSummary();
    std::string StartSceneName() const;
    std::string PolicyName() const;

    Options options_;
    std::string executable_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::ScriptedInput> script_;
    std::unique_ptr<engine::RecordedFrameClock> frameClock_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    std::unique_ptr<game::BotPlayer> bot_;
    game::LevelOutcomeWatcher outcome_;
    uint64_t seed_ = 0;
    int frameLimit_ = -1;  // frames the run may last; -1 for no limit
    int64_t framesRun_ = 0;
    double startedAt_ = 0;  // the platform clock when the first frame began
    int exitCode_ = 0;
};

}  // namespace app
