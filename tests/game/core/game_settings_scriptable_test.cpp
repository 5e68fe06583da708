/*
 * Guards the game settings asset and the ways other code reads it: loading through reflection,
 * copying fields by name into a controller, and adding up the time for one life. The fixture
 * points Resources at the repository's content, and expected values come from the same JSON file
 * parsed without reflection, so tuning a number there needs no change here. The last test stands
 * apart from the fixture and loads a deliberately wrong asset from temporary content.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/serial/field_io.h"
#include "engine/serial/resources.h"
#include "game/core/game_settings_scriptable.h"
#include "game/core/pref_key.h"
#include "tests/game/core/temp_content.h"

// What the level controller takes from the settings asset, spelled as the controller spells
// it, plus fields that must NOT be filled: one the asset lacks, one of another type, and one
// whose name differs only in case.
namespace settings_test {
// The -1 defaults mark a number as untouched, so a copy that skipped a field it should fill shows
// up as -1 unless the asset holds that same value.
struct LevelControllerFields {
    int FailedCost = -1;
    int ExtraFailedMoves = -1;
    bool FacebookEnable = true;
    bool PlayFab = true;
    int Limit = 30;           // no such field in the asset: keeps its own default
    float CapOfLife = -1.0f;  // the asset's CapOfLife is an int: not the same thing
    int failedCost = -1;      // spelled differently: skipped
};
}  // namespace settings_test

// The copy by name works on the fields listed here, so a member added to the struct takes part
// only once it is added to this list too.
REFLECT(settings_test::LevelControllerFields, FailedCost, ExtraFailedMoves, FacebookEnable, PlayFab, Limit, CapOfLife,
        failedCost)

namespace {

using game::GameSettingsScriptable;

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = game_test::SourceContentDir();
        // A failed ASSERT leaves SetUp before the empty path reaches SetRoots. GoogleTest then
        // skips the test body but still runs TearDown.
        ASSERT_FALSE(content_.empty()) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
        engine::Resources::SetRoots({content_});
    }
    // The roots are shared by the whole process, so they are emptied to keep later tests from
    // reading the repository's content.
    void TearDown() override { engine::Resources::SetRoots({}); }

    // The shipped file read as plain JSON, independent of the reflection under test.
    nlohmann::json ShippedFields() const {
        // If the file cannot be opened, parse throws on the empty stream, and at() throws when
        // "fields" is absent. Either way the test fails instead of comparing against made-up
        // values.
        std::ifstream in(content_ + "/Settings/GameSettingsScriptable.json");
        return nlohmann::json::parse(in).at("fields");
    }

    std::string content_;
};

TEST_F(GameSettingsTest, TheShippedAssetLoadsWithoutAWord) {
    // The capture has to exist before the load, or lines logged during it would be lost.
    engine::LogCapture log;
    auto settings = game::LoadGameSettings();
    ASSERT_NE(settings, nullptr);
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // line, so front() is never called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    // Every ad rule must be countable: the ad counter divides by everyLevel.
    for (const auto& rule : settings->adsEvents) EXPECT_GE(rule.everyLevel, 1);
}

TEST_F(GameSettingsTest, CopyByFieldNameFeedsTheControllerFieldsThatShareNameAndType) {
    auto settings = game::LoadGameSettings();
    ASSERT_NE(settings, nullptr);
    const nlohmann::json shipped = ShippedFields();

    settings_test::LevelControllerFields controller;
    const int copied = engine::CopyFieldsByName(*settings, controller);

    // Seven fields are reflected, and Limit, CapOfLife and failedCost must be passed over, which
    // leaves 4.
    EXPECT_EQ(copied, 4);
    // at() needs each of these four keys in the shipped file. Leaving one out there to rely on the
    // default in code makes this test throw.
    EXPECT_EQ(controller.FailedCost, shipped.at("FailedCost").get<int>());
    EXPECT_EQ(controller.ExtraFailedMoves, shipped.at("ExtraFailedMoves").get<int>());
    EXPECT_EQ(controller.FacebookEnable, shipped.at("FacebookEnable").get<bool>());
    EXPECT_EQ(controller.PlayFab, shipped.at("PlayFab").get<bool>());
    EXPECT_EQ(controller.Limit, 30) << "a controller field with no asset counterpart keeps its default";
    EXPECT_EQ(controller.CapOfLife, -1.0f) << "same name, other type: not copied";
    EXPECT_EQ(controller.failedCost, -1) << "names are compared exactly";
}

// The controllers find these fields by name; a rename here would cut them off silently.
TEST_F(GameSettingsTest, DeclaresEveryFieldTheControllersCopyByNameInOrder) {
    // The comparison covers names, order and length, so a field that is added, removed or moved in
    // the settings has to be changed here as well.
    const std::vector<std::string> expected = {"CapOfLife",
                                               "TotalTimeForRestLifeHours",
                                               "TotalTimeForRestLifeMin",
                                               "TotalTimeForRestLifeSec",
                                               "FirstGems",
                                               "rewardedGems",
                                               "losingLifeEveryGame",
                                               "CostIfRefill",
                                               "FailedCost",
                                               "ExtraFailedMoves",
                                               "levelColor",
                                               "enableEngineAds",
                                               "enableGoogleMobileAds",
                                               "enableChartboostAds",
                                               "FacebookEnable",
                                               "PlayFab",
                                               "admobUIDBannerAndroid",
                                               "admobUIDBannerIOS",
                                               "admobUIDAndroid",
                                               "admobUIDIOS",
                                               "admobUIDRewardAndroid",
                                               "admobUIDRewardIOS",
                                               "ShowRateEvery",
                                               "RateURL",
                                               "RateURLIOS",
                                               "adsEvents"};
    std::vector<std::string> declared;
    for (const auto& field : engine::TypeOf<GameSettingsScriptable>().fields) declared.push_back(field.name);
    EXPECT_EQ(declared, expected);

    // PrefKey is held to the same rule, with its two fields in this order.
    std::vector<std::string> prefKey;
    for (const auto& field : engine::TypeOf<game::PrefKey>().fields) prefKey.push_back(field.name);
    EXPECT_EQ(prefKey, (std::vector<std::string>{"key", "type"}));
}

TEST_F(GameSettingsTest, TheLifePeriodAddsHoursMinutesAndSeconds) {
    struct Case {
        float hours, minutes, seconds, period;
    };
    // The period is hours * 3600 + minutes * 60 + seconds. The first row gives 15 * 60 + 60 = 960,
    // the second 3600 + 30 = 3630, and half a minute gives 30, so fractions count and nothing is
    // rounded to whole minutes.
    const Case cases[] = {
        {0, 15, 60, 960},  // the defaults: 15 min plus 60 s, not 15 min
        {1, 0, 30, 3630},
        {0, 0, 0, 0},
        {0, 0.5f, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << " h " << c.minutes << " min " << c.seconds << " s");
        EXPECT_FLOAT_EQ(game::RestLifePeriodSeconds(c.hours, c.minutes, c.seconds), c.period);
    }
    // Settings built without an asset must reach the same 960, which ties the member function to
    // the free one and to the defaults of the first row.
    EXPECT_FLOAT_EQ(GameSettingsScriptable{}.RestLifePeriodSeconds(), 960.0f);

    // The third route uses the shipped values, with the sum worked out again from the raw JSON.
    auto shipped = game::LoadGameSettings();
    ASSERT_NE(shipped, nullptr);
    const nlohmann::json f = ShippedFields();
    EXPECT_FLOAT_EQ(shipped->RestLifePeriodSeconds(), f.at("TotalTimeForRestLifeHours").get<float>() * 3600.0f +
                                                          f.at("TotalTimeForRestLifeMin").get<float>() * 60.0f +
                                                          f.at("TotalTimeForRestLifeSec").get<float>());
}

TEST(GameSettingsContent, AnUnknownFieldInTheAssetIsAContentErrorNamingIt) {
    // The asset holds one valid field and one whose name has an extra "s", so the failure can only
    // come from the second.
    game_test::TempContent content;
    content.Write("Settings/GameSettingsScriptable.json",
                  R"({"type": "GameSettingsScriptable", "fields": {"CapOfLife": 4, "CapOfLifes": 9}})");
    engine::Resources::SetRoots({content.root()});
    // TryLoad hands back the error as a value, which lets the test read its text.
    auto loaded = engine::Resources::TryLoad<GameSettingsScriptable>(GameSettingsScriptable::kResourcePath);
    ASSERT_FALSE(loaded.ok());
    // "CapOfLife" is a prefix of "CapOfLifes", so the search uses the longer name. A message
    // naming just the valid field would not match.
    EXPECT_NE(loaded.error().ToString().find("CapOfLifes"), std::string::npos) << loaded.error().ToString();
    engine::Resources::SetRoots({});
}

}  // namespace
