/*
 * Checks loading a whole JSON file into a typed record with LoadAssetFile. The fixture gives each
 * test an empty folder and a Write helper that returns the path to load. The tests then look
 * either at the record or at the error, which tells the file, the JSON path and the reason apart.
 */
#include "engine/serial/json_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/serial/serial_test_types.h"

using serial_test::Everything;

namespace {

class LoadAssetFile : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests do not see each other's files. It is
    // removed before being created, in case an earlier run stopped before TearDown.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) / (std::string("serial_") + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const auto path = (dir_ / name).string();
        // Binary mode keeps each newline as one byte, which the expected byte position depends on.
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(LoadAssetFile, ReadsARecordStartingFromItsDefaults) {
    const auto path = Write("settings.json", R"({
        "count": 12,
        "type": "Color2",
        "stripes": [{"width": 3, "color": "#00FF00"}]
    })");
    auto loaded = engine::LoadAssetFile<Everything>(path);
    ASSERT_TRUE(loaded) << loaded.error().ToString();
    EXPECT_EQ(loaded->count, 12);
    EXPECT_EQ(loaded->type, serial_test::ItemsTypes::Color2);
    ASSERT_EQ(loaded->stripes.size(), 1u);
    EXPECT_EQ(loaded->stripes[0].color, engine::Color::green());
    EXPECT_EQ(loaded->speed, 0.5f) << "fields the file leaves out keep the type's defaults";
}

TEST_F(LoadAssetFile, ErrorsNameTheFileAndWhereInItTheProblemIs) {
    struct Case {
        const char* name;
        const char* text;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"malformed", "{\n  \"count\": 1,\n  \"speed\": ,\n}", "", "malformed JSON at line 3, column 12"},
        {"unclosed", "{\n  \"count\": 1\n", "", "malformed JSON at line 3, column 1"},
        {"trailing", "{} x", "", "malformed JSON at line 1, column 4"},
        {"empty", "", "", "malformed JSON at line 1, column 1"},
        {"overflow", "{\"precise\":\n 1e999}", "",
         "malformed JSON at line 2, column 6 (byte 18): number overflow parsing '1e999'"},
        {"unknown", R"({"speeed": 1})", "/speeed", "unknown field 'speeed' for Everything"},
        {"wrong_type", R"({"label": 3})", "/label", "expected a string, got the number 3"},
        {"list_element", R"({"stripes": [{}, {}, {"color": [1, 2]}]})", "/stripes/2/color", "expected a colour"},
        {"not_an_object", "[1, 2]", "", "expected an object of Everything fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = Write(std::string(c.name) + ".json", c.text);
        auto loaded = engine::LoadAssetFile<Everything>(path);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().file, path);
        EXPECT_EQ(loaded.error().path, c.path);
        EXPECT_NE(loaded.error().reason.find(c.reason), std::string::npos) << loaded.error().reason;
    }
}

TEST_F(LoadAssetFile, AMissingFileIsAnErrorNamingIt) {
    // The folder itself exists, so the file name alone is what cannot be opened.
    const auto path = (dir_ / "absent.json").string();
    auto loaded = engine::LoadAssetFile<Everything>(path);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().file, path);
    EXPECT_NE(loaded.error().reason.find("cannot open"), std::string::npos) << loaded.error().reason;
}
