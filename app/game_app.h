#pragma once
#include <memory>

#include "app/options.h"

namespace engine {
class Platform;
}

namespace app {

// Sets the engine up from the options, runs the frame loop until the window closes, the
// game quits or the frame budget is spent, and shuts everything down in order.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    int Run();

private:
    bool Start();
    void Loop();
    void Shutdown();
    std::string StartSceneName() const;

    Options options_;
    std::unique_ptr<engine::Platform> platform_;
};

}  // namespace app
