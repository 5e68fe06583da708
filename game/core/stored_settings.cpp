#include "game/core/stored_settings.h"

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"

namespace game::prefs {

std::string LevelStarsKey(int level) {
    // Padding applies to the digits, the sign goes in front: -7 -> "-007", so every level's key
    // has one spelling in the settings file. In 64 bits so that INT_MIN has a magnitude.
    const int64_t value = level;
    const int64_t magnitude = value < 0 ? -value : value;
    return fmt::format("Level.{}{:03}.StarsCount", value < 0 ? "-" : "", magnitude);
}

std::string LevelScoreKey(int level) { return fmt::format("Score{}", level); }

int ReadInt(std::string_view key, int min, int max, int defaultValue) {
    const int stored = engine::PlayerPrefs::GetInt(key, defaultValue);
    int value = stored < min ? min : stored > max ? max : stored;
    if (value != stored)
        engine::Log::Warning("stored setting \"{}\" = {} is outside {}..{}; using {}", key, stored, min, max, value);
    return value;
}

float ReadFloat(std::string_view key, float min, float max, float defaultValue) {
    const float stored = engine::PlayerPrefs::GetFloat(key, defaultValue);
    if (!std::isfinite(stored)) {
        engine::Log::Warning("stored setting \"{}\" is not a finite number; using {}", key, defaultValue);
        return defaultValue;
    }
    float value = stored < min ? min : stored > max ? max : stored;
    if (value != stored)
        engine::Log::Warning("stored setting \"{}\" = {} is outside {}..{}; using {}", key, stored, min, max, value);
    return value;
}

int ReadLevelStars(int level) { return ReadInt(LevelStarsKey(level), 0, kMaxStars); }

int ReadLevelScore(int level) { return ReadInt(LevelScoreKey(level), 0, kMaxScore); }

int ReadLives(int capOfLife) { return ReadInt(kLifes, 0, capOfLife < 0 ? 0 : capOfLife); }

int ReadGems() { return ReadInt(kGems, 0, kMaxGems); }

float ReadRestLifeTimer(float period) {
    const float top = std::isfinite(period) && period > 0.0f ? period : 0.0f;
    return ReadFloat(kRestLifeTimer, 0.0f, top, 0.0f);
}

int ReadSwitch(std::string_view key) {
    // Not through ReadInt: a 2 written by hand means "on", not a fault worth a log line.
    return engine::PlayerPrefs::GetInt(key, 0) > 0 ? 1 : 0;
}

int ReadOpenLevel() { return ReadInt(kOpenLevel, 0, kMaxLevel); }

}  // namespace game::prefs
