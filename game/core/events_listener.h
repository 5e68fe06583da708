#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// Reports the level's start, win and loss to the engine's analytics service as custom events
// ("OnEnterGame", "OnWin", "OnLose") carrying the level number. It listens to the first eight
// level-flow notifications while enabled; the other five handlers have nothing to report.
class EventsListener : public engine::Behaviour {
public:
    // lifecycle
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMapState() {}
    void OnEnterGame();
    void OnLevelLoaded() {}
    void OnMenuPlay() {}
    void OnMenuComplete() {}
    void OnStartPlay() {}
    void OnWin();
    void OnLose();

    static void Report(const char* eventName);
};

}  // namespace game

REFLECT(game::EventsListener)
