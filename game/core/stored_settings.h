#pragma once
#include <string>
#include <string_view>

namespace game {

// The keys of the player's stored settings and the checked reads of their values. The
// settings file is the player's to edit, so every value is brought into its range before
// the game uses it; a value outside it is replaced by the nearest allowed one (or the
// default, for NaN and infinities) and logged.
namespace prefs {

inline constexpr std::string_view kOpenLevel = "OpenLevel";
inline constexpr std::string_view kOpenLevelTest = "OpenLevelTest";
inline constexpr std::string_view kLifes = "Lifes";
inline constexpr std::string_view kGems = "Gems";
inline constexpr std::string_view kRestLifeTimer = "RestLifeTimer";
inline constexpr std::string_view kDateOfExit = "DateOfExit";
inline constexpr std::string_view kLauched = "Lauched";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kRated = "Rated";
inline constexpr std::string_view kNeverShowRate = "never_show_rate";

inline constexpr int kMaxStars = 3;
// Far above anything the economy hands out, and low enough that adding a reward can never
// overflow an int.
inline constexpr int kMaxGems = 1'000'000'000;
inline constexpr int kMaxScore = 1'000'000'000;
inline constexpr int kMaxLevel = 100'000;

// "Level.007.StarsCount": the level number padded to at least three digits, never cut.
std::string LevelStarsKey(int level);
// "Score7": the level number as it is.
std::string LevelScoreKey(int level);

// The stored int for `key` (defaultValue when absent) kept within [min, max].
int ReadInt(std::string_view key, int min, int max, int defaultValue = 0);
// The stored float kept within [min, max]; NaN and infinities give defaultValue.
float ReadFloat(std::string_view key, float min, float max, float defaultValue = 0.0f);

// Best stars on a level, 0..3.
int ReadLevelStars(int level);
// Best score on a level, 0..kMaxScore.
int ReadLevelScore(int level);
// Current lives, 0..capOfLife.
int ReadLives(int capOfLife);
// Current gems, 0..kMaxGems.
int ReadGems();
// Seconds to the next life, 0..period.
float ReadRestLifeTimer(float period);
// An on/off switch ("Music", "Sound", "Lauched", "Rated"...): 0 or 1. Any other stored
// number counts as on when positive and off otherwise.
int ReadSwitch(std::string_view key);
// The level last opened on the map, 0..kMaxLevel.
int ReadOpenLevel();

}  // namespace prefs
}  // namespace game
