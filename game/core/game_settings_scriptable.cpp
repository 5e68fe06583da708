/*
 * Turns the life timer's three authored parts into seconds and loads the settings asset by its
 * fixed path.
 */
#include "game/core/game_settings_scriptable.h"

#include "engine/serial/resources.h"

namespace game {

float RestLifePeriodSeconds(float hours, float minutes, float seconds) {
    return hours * 3600.0f + minutes * 60.0f + seconds;
}

float GameSettingsScriptable::RestLifePeriodSeconds() const {
    // The game:: qualifier is needed: inside the class, the member's name hides the free function.
    return game::RestLifePeriodSeconds(TotalTimeForRestLifeHours, TotalTimeForRestLifeMin, TotalTimeForRestLifeSec);
}

std::shared_ptr<GameSettingsScriptable> LoadGameSettings() {
    return engine::Resources::Load<GameSettingsScriptable>(GameSettingsScriptable::kResourcePath);
}

}  // namespace game
