/*
 * Checks how settings keys are spelled and how stored values are corrected when they are read. The
 * fixture parses a settings text full of out-of-range values and installs it as the store behind
 * PlayerPrefs, which the prefs readers use without being handed a store. Each reader is then
 * compared with the corrected value and with whether a correction was logged.
 */
#include "game/core/stored_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"

namespace {

namespace prefs = game::prefs;

TEST(StoredSettingsKeys, FormatLevelNumbersAsTheSettingsFileSpellsThem) {
    struct Case {
        int level;
        const char* stars;
        const char* score;
    };
    // Only the star key pads its number, to at least three digits; the score key takes the plain
    // number. The padding counts digits without the sign, so -7 becomes -007.
    const Case cases[] = {
        {7, "Level.007.StarsCount", "Score7"},    {1234, "Level.1234.StarsCount", "Score1234"},  // widened, never cut
        {42, "Level.042.StarsCount", "Score42"},  {0, "Level.000.StarsCount", "Score0"},
        {-7, "Level.-007.StarsCount", "Score-7"},  // the sign stays in front of the padding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(prefs::LevelStarsKey(c.level), c.stars);
        EXPECT_EQ(prefs::LevelScoreKey(c.level), c.score);
    }
}

// The player's settings file as someone edited it by hand.
class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<engine::SettingsStore>("");
        // A text that fails to parse ends SetUp here, and gtest then skips the test body, so no
        // test runs on a half-made store.
        ASSERT_TRUE(store
                        ->LoadFromBytes(R"({"version": 1, "values": {
            "Level.003.StarsCount": {"type": "int", "value": 7},
            "Level.004.StarsCount": {"type": "int", "value": -2},
            "Level.005.StarsCount": {"type": "int", "value": 2},
            "Score3": {"type": "int", "value": -100},
            "Score4": {"type": "int", "value": 2147483647},
            "Lifes": {"type": "int", "value": 99},
            "Gems": {"type": "int", "value": -40},
            "RestLifeTimer": {"type": "float", "value": 100000.0},
            "Music": {"type": "int", "value": 2},
            "Sound": {"type": "int", "value": -1},
            "OpenLevel": {"type": "string", "value": "twelve"}
        }})")
                        .ok());
        // Ownership passes to PlayerPrefs, which is shared by the whole process. TearDown
        // therefore has to withdraw the store, or these values would reach later tests.
        engine::PlayerPrefs::Use(std::move(store));
    }
    void TearDown() override { engine::PlayerPrefs::Use(nullptr); }
};

TEST_F(StoredSettingsTest, ValuesAreBroughtIntoTheirRangesBeforeUse) {
    struct Case {
        const char* what;
        // The readers return different types and some take an argument such as the life cap or the
        // timer period; wrapping them as functions to float lets one table hold them all.
        std::function<float()> read;
        float expected;
        bool logged;
    };
    // Out-of-range numbers move to the nearest bound: 7 stars become 3, -2 become 0, and 99 lives
    // with a cap of 5 become 5. Switches are different: they are reduced to on or off by sign, so
    // 2 reads as 1 and -1 as 0 without counting as a correction.
    const Case cases[] = {
        {"stars above 3", [] { return float(prefs::ReadLevelStars(3)); }, 3, true},
        {"negative stars", [] { return float(prefs::ReadLevelStars(4)); }, 0, true},
        {"stars in range", [] { return float(prefs::ReadLevelStars(5)); }, 2, false},
        {"stars never stored", [] { return float(prefs::ReadLevelStars(6)); }, 0, false},
        {"negative score", [] { return float(prefs::ReadLevelScore(3)); }, 0, true},
        {"huge score", [] { return float(prefs::ReadLevelScore(4)); }, float(prefs::kMaxScore), true},
        {"lives above the cap", [] { return float(prefs::ReadLives(5)); }, 5, true},
        {"negative gems", [] { return float(prefs::ReadGems()); }, 0, true},
        {"life timer beyond one period", [] { return prefs::ReadRestLifeTimer(960.0f); }, 960, true},
        {"any positive switch value is on", [] { return float(prefs::ReadSwitch(prefs::kMusic)); }, 1, false},
        {"a negative switch value is off", [] { return float(prefs::ReadSwitch(prefs::kSound)); }, 0, false},
        {"a value of the wrong type reads as the default", [] { return float(prefs::ReadOpenLevel()); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        // A corrected value logs exactly one line. Silence is checked as well, for values in
        // range, missing values, switches and the string stored where a number belongs.
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    }
}

TEST_F(StoredSettingsTest, ABrokenCapOrPeriodStillGivesAUsableValue) {
    // The stored 99 would have to fit between 0 and -3, a range with no values in it, so the cap
    // is raised to 0 first.
    EXPECT_EQ(prefs::ReadLives(-3), 0) << "a negative cap allows no lives rather than an inverted range";
    EXPECT_EQ(prefs::ReadRestLifeTimer(-1.0f), 0.0f);
    // NaN compares false with every number, so a plain minimum or maximum could pass it on; the
    // period needs a test that catches it.
    EXPECT_EQ(prefs::ReadRestLifeTimer(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
