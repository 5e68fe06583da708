/*
 * Forwards level-flow notifications to analytics for as long as the component is enabled. Enabling
 * subscribes a handler to each notification and disabling removes the same set; the handlers that
 * report pass their event name to one shared function, which adds the current level number.
 */
#include "game/core/events_listener.h"

#include "engine/services/analytics.h"
#include "game/core/level_manager.h"

namespace game {

void EventsListener::OnEnable() {
    LevelManager::OnMapState.Add(this, &EventsListener::OnMapState);
    LevelManager::OnEnterGame.Add(this, &EventsListener::OnEnterGame);
    LevelManager::OnLevelLoaded.Add(this, &EventsListener::OnLevelLoaded);
    LevelManager::OnMenuPlay.Add(this, &EventsListener::OnMenuPlay);
    LevelManager::OnMenuComplete.Add(this, &EventsListener::OnMenuComplete);
    LevelManager::OnStartPlay.Add(this, &EventsListener::OnStartPlay);
    LevelManager::OnWin.Add(this, &EventsListener::OnWin);
    LevelManager::OnLose.Add(this, &EventsListener::OnLose);
}

// Mirrors OnEnable entry by entry: a handler added there but not removed here would stay
// subscribed while the component is disabled.
void EventsListener::OnDisable() {
    LevelManager::OnMapState.Remove(this, &EventsListener::OnMapState);
    LevelManager::OnEnterGame.Remove(this, &EventsListener::OnEnterGame);
    LevelManager::OnLevelLoaded.Remove(this, &EventsListener::OnLevelLoaded);
    LevelManager::OnMenuPlay.Remove(this, &EventsListener::OnMenuPlay);
    LevelManager::OnMenuComplete.Remove(this, &EventsListener::OnMenuComplete);
    LevelManager::OnStartPlay.Remove(this, &EventsListener::OnStartPlay);
    LevelManager::OnWin.Remove(this, &EventsListener::OnWin);
    LevelManager::OnLose.Remove(this, &EventsListener::OnLose);
}

void EventsListener::OnEnterGame() { Report("OnEnterGame"); }
void EventsListener::OnWin() { Report("OnWin"); }
void EventsListener::OnLose() { Report("OnLose"); }

// Without a level controller there is no level number to send, so the event is dropped. Winning
// level 12 sends "OnWin" with 12.
void EventsListener::Report(const char* eventName) {
    // The parameter is named like the event and holds the level number; the service's custom
    // events carry exactly one integer.
    if (!LevelManager::THIS) return;
    engine::Analytics::Get().CustomEvent(eventName, LevelManager::THIS->currentLevel);
}

}  // namespace game
