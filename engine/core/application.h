#pragma once
#include <string>

namespace engine {

// Process-wide facts and requests: whether the game loop runs, the frame rate to aim for,
// and a quit that takes effect after the current frame.
class Application {
public:
    static bool isPlaying() { return state().playing; }
    static int targetFrameRate() { return state().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }
    static void Quit() { state().quitRequested = true; }
    static bool quitRequested() { return state().quitRequested; }
    static bool isHeadless() { return state().headless; }
    // "dev" builds carry debugging aids; release builds do not.
    static bool isDevelopmentBuild();

    struct State {
        bool playing = false;
        bool quitRequested = false;
        bool headless = false;
        // Developer shortcuts in game code (set by the --debug-keys option); off for players.
        bool debugKeys = false;
        int targetFrameRate = 60;
        std::string dataPath;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace engine
