// Runs the real chainfall binary headless, each case in a fresh folder of its own that also
// holds the player's data, and checks what a person running it would see: exit code, printed
// text, the saved picture and the stored settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/platform/platform.h"
#include "engine/render/image_codec.h"
#include "tests/app/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using app_test::ProgramRun;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The size a PNG file declares: its first chunk, IHDR, starts with width and height.
std::optional<PngSize> ReadPngSize(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return PngSize{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

engine::DecodedImage DecodePng(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    auto decoded = engine::DecodeImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(decoded.ok()) << path << ": " << decoded.error().ToString();
    return decoded.ok() ? std::move(decoded).value() : engine::DecodedImage{};
}

size_t DistinctColours(const engine::DecodedImage& image) {
    std::set<uint32_t> colours;
    for (const engine::Color32& c : image.pixels)
        colours.insert(uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a);
    return colours.size();
}

class ChainfallBinary : public ::testing::Test {
protected:
    ProgramRun Run(std::vector<std::string> args) {
        return app_test::RunProgram(CHAINFALL_BINARY, std::move(args), folder_.path());
    }
    // Headless, keeping settings and the log in this case's data folder.
    ProgramRun RunHeadless(std::vector<std::string> args, const std::string& dataFolder = "data") {
        args.insert(args.begin(), {"--headless", "--data-dir", File(dataFolder)});
        return Run(std::move(args));
    }
    std::string File(const std::string& name) const { return (folder_ / name).string(); }

    testing_support::TempDir folder_{"app"};
};

TEST_F(ChainfallBinary, ALevelSavesItsLastFrameAsAPngOfTheWindowSizeAndLogsIntoTheDataFolder) {
    const ProgramRun run = RunHeadless({"--level", "1", "--frames", "30", "--screenshot", File("level1.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("going back to the map"), std::string::npos) << "level 1 opened: " << run.err;

    const auto size = ReadPngSize(File("level1.png"));
    ASSERT_TRUE(size) << "a PNG file at the --screenshot path";
    // The headless surface is as big as the window would be.
    const engine::PlatformOptions window;
    EXPECT_EQ(size->width, static_cast<uint32_t>(window.width));
    EXPECT_EQ(size->height, static_cast<uint32_t>(window.height));

    EXPECT_NE(ReadFile(folder_ / "data" / "chainfall.log").find("saved the last frame"), std::string::npos)
        << "the log is kept in --data-dir";
    EXPECT_TRUE(fs::is_empty(folder_ / "home")) << "nothing is written outside --data-dir";
}

TEST_F(ChainfallBinary, AHeadlessLevelKeepsItsAnalyticsBesideTheLogAndSaysWhichSoundsItAskedFor) {
    // The space key regenerates the field, which has a sound of its own.
    std::ofstream(folder_ / "regenerate.txt") << "4.0 key space\n";
    const ProgramRun run =
        RunHeadless({"--level", "1", "--frames", "300", "--debug-keys", "--script", File("regenerate.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadFile(folder_ / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const nlohmann::json& e) {
        return e.value("kind", "") == "custom" && e.value("name", "") == "OnEnterGame" && e.value("value", 0) == 1;
    })) << "the level reports its start with its number";
    // Items landing make their own sounds; the regeneration's is heard once among them.
    const std::string log = ReadFile(folder_ / "data" / "chainfall.log");
    const size_t summary = log.find(" sounds requested: ");
    ASSERT_NE(summary, std::string::npos) << run.err;
    const std::string line = log.substr(summary, log.find('\n', summary) - summary);
    EXPECT_NE(line.find("noMatch x1"), std::string::npos) << line;
}

TEST_F(ChainfallBinary, TheMapDrawsAPictureWhileContentWithoutAMapSaysSoAndExitsWithAFailure) {
    const ProgramRun map = RunHeadless({"--scene", "map", "--frames", "10", "--screenshot", File("map.png")});
    ASSERT_EQ(map.exitCode, 0) << map.err;
    EXPECT_EQ(map.err.find("[error]"), std::string::npos) << map.err;
    // The map's sky gradient alone has hundreds of shades.
    EXPECT_GT(DistinctColours(DecodePng(File("map.png"))), 100u);

    fs::create_directory(folder_ / "no-content");
    const ProgramRun empty =
        RunHeadless({"--content-dir", File("no-content"), "--frames", "10", "--screenshot", File("empty.png")});
    EXPECT_NE(empty.exitCode, 0) << "with no scene to open there is no game to run: " << empty.err;
    EXPECT_NE(empty.err.find("cannot open scene 'map'"), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("no scene can be opened, not even the map"), std::string::npos) << empty.err;
    EXPECT_FALSE(fs::exists(File("empty.png"))) << "no frame was run, so none was saved";
}

TEST_F(ChainfallBinary, AMissingLevelSaysSoAndGoesBackToTheMap) {
    const ProgramRun missing = RunHeadless({"--level", "999", "--frames", "10", "--screenshot", File("missing.png")});
    ASSERT_EQ(missing.exitCode, 0) << missing.err;
    EXPECT_NE(missing.err.find("cannot open scene 'level999'"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("going back to the map"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find("cannot open the map either"), std::string::npos) << missing.err;

    const ProgramRun map = RunHeadless({"--scene", "map", "--frames", "10", "--screenshot", File("map.png")});
    ASSERT_EQ(map.exitCode, 0) << map.err;
    const engine::DecodedImage fallback = DecodePng(File("missing.png"));
    EXPECT_FALSE(fallback.pixels.empty());
    EXPECT_TRUE(fallback.pixels == DecodePng(File("map.png")).pixels) << "the last frame shows the map";
}

TEST_F(ChainfallBinary, ACommandLineItCannotFollowExitsWithTwoPrintingTheErrorThenTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "12x"},
        {"--bogus"},
        {"--headless", "--level"},
        {"--data-dir", "--headless"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        std::string error;
        ASSERT_FALSE(app::ParseOptions(args, error));
        const ProgramRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "chainfall: " + error + "\n\n" + app::UsageText());
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(fs::is_empty(folder_ / "home")) << "nothing ran far enough to keep data";
}

TEST_F(ChainfallBinary, HelpPrintsTheUsageOnStandardOutputAndExitsWithZero) {
    const ProgramRun run = Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, app::UsageText());
    EXPECT_EQ(run.err, "");
}

TEST_F(ChainfallBinary, AnUnknownBotPolicyIsRefusedWithExitCodeTwoBeforeTheGameStarts) {
    const ProgramRun run = RunHeadless({"--bot-policy", "clever", "--level", "1"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.find("chainfall: --bot-policy takes greedy or random, not 'clever'\n"), 0u) << run.err;
    EXPECT_EQ(run.out, "") << "no summary is printed for a game that was not played";
    EXPECT_FALSE(fs::exists(folder_ / "data")) << "the game did not start";
}

// Level 1's best score as the settings file keeps it, or nothing when there is none.
std::optional<int> StoredLevelOneScore(const fs::path& dataFolder) {
    const auto settings = nlohmann::json::parse(ReadFile(dataFolder / "settings.json"), nullptr, false);
    EXPECT_TRUE(settings.is_object()) << "settings.json holds a JSON object";
    const nlohmann::json::json_pointer score("/values/Score1/value");
    if (!settings.is_object() || !settings.contains(score)) return std::nullopt;
    return settings.at(score).get<int>();
}

// The script reaches the level through the real input path; 'w' wins only with --debug-keys,
// and only if the run lasts until the script's time on the headless clock and through the end
// bonus (its banner, a flower for each move left, the striped items they make going off) that
// stores the score.
TEST_F(ChainfallBinary, AScriptedWinKeyScoresTheLevelOnlyWithDebugKeysAndWhenTheFramesLastUntilIt) {
    std::ofstream(folder_ / "win.txt") << "4.0 key w\n";
    struct Case {
        std::vector<std::string> options;
        bool scored;
        const char* why;
    };
    const Case cases[] = {
        {{"--debug-keys", "--fixed-delta", "0.05"}, true, "400 frames of 0.05 s reach the key at 4 s and the bonus"},
        {{"--fixed-delta", "0.05"}, false, "without --debug-keys 'w' does nothing"},
        {{"--debug-keys"}, false, "400 frames of the default 1/60 s end before the key"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string data = "data" + std::to_string(++n);
        std::vector<std::string> args = {"--level", "1", "--frames", "400", "--script", File("win.txt")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun run = RunHeadless(args, data);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto score = StoredLevelOneScore(folder_ / data);
        EXPECT_EQ(score.has_value(), c.scored);
        if (score) {
            EXPECT_GT(*score, 0);
        }
    }
}

// The one JSON line a headless run prints, as an object (null when the output is not one).
nlohmann::json Summary(const ProgramRun& run) {
    const auto summary = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_TRUE(summary.is_object()) << "stdout holds one JSON object: " << run.out;
    return summary.is_object() ? summary : nlohmann::json{};
}

// The moves a shipped level is given, as its file in the repository says (-1 when unreadable).
int ShippedLevelMoves(int level) {
    const char* source = std::getenv("CHAINFALL_SOURCE_DIR");
    const fs::path file =
        fs::path(source ? source : "") / "content" / "Levels" / ("level" + std::to_string(level) + ".json");
    const auto asset = nlohmann::json::parse(ReadFile(file), nullptr, false);
    return asset.is_object() && asset.contains("fields") ? asset["fields"].value("Moves", -1) : -1;
}

// The summary without what differs between two runs of the same game on a busy machine.
nlohmann::json WithoutWallTime(nlohmann::json summary) {
    summary.erase("wall_seconds");
    return summary;
}

TEST_F(ChainfallBinary, AHeadlessLevelEndsWithItsLevelAndPrintsWhatItCameTo) {
    std::ofstream(folder_ / "win.txt") << "3.0 key w\n";
    const ProgramRun run = RunHeadless(
        {"--level", "1", "--seed", "5", "--debug-keys", "--script", File("win.txt"), "--summary", File("run.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json summary = Summary(run);
    EXPECT_EQ(summary.value("level", 0), 1);
    EXPECT_EQ(summary.value("seed", 0), 5);
    EXPECT_EQ(summary.value("policy", ""), "script");
    EXPECT_EQ(summary.value("result", ""), "won");
    EXPECT_EQ(summary.value("moves_used", -1), 0);
    EXPECT_EQ(summary.value("moves_left", -1), ShippedLevelMoves(1))
        << "counted when the level was won, before the end bonus";
    EXPECT_GT(summary.value("score", 0), 0);
    EXPECT_GE(summary.value("stars", 0), 1);
    EXPECT_EQ(summary.value("diamonds_needed", 0), 1);
    // No chain was played; the end bonus turns an item striped for each move left (five at
    // most) and sets each of them off.
    const nlohmann::json setOff = {
        {"striped", std::min(ShippedLevelMoves(1), 5)}, {"multicolor", 0}, {"spiral_bomb", 0}};
    EXPECT_EQ(summary.value("specials", nlohmann::json{}), setOff);
    EXPECT_EQ(summary.value("regenerations", -1), 0);
    EXPECT_EQ(summary.value("hints", -1), 0) << "won at 3 s, before the first pulse is due";
    // The win at 3 s, its bonus, then one frame more: far from the frame cap.
    const int frames = summary.value("frames", 0);
    EXPECT_GT(frames, 180);
    EXPECT_LT(frames, 3000);
    EXPECT_NEAR(summary.value("simulated_seconds", 0.0), frames / 60.0, 0.01);
    EXPECT_TRUE(summary.contains("wall_seconds"));
    EXPECT_EQ(summary.value("version", ""), CHAINFALL_VERSION);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(folder_ / "run.json"), nullptr, false), summary)
        << "--summary keeps the same object";
}

TEST_F(ChainfallBinary, ALevelLeftUntouchedForHalfAMinuteShowsItsHintsAgainAndAgain) {
    const ProgramRun run = RunHeadless({"--level", "1", "--seed", "5", "--frames", "1800"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json summary = Summary(run);
    EXPECT_EQ(summary.value("result", ""), "unfinished");
    EXPECT_EQ(summary.value("moves_used", -1), 0);
    EXPECT_GE(summary.value("hints", 0), 2) << "the first some 9 s after play begins, then one every 7 s";
    EXPECT_EQ(summary.value("regenerations", -1), 0) << "the field dealt has a chain in view";
}

TEST_F(ChainfallBinary, AHeadlessRunWithoutADataFolderLeavesThePlayersFilesAlone) {
    std::ofstream(folder_ / "win.txt") << "3.0 key w\n";
    const ProgramRun run = Run({"--headless", "--level", "1", "--debug-keys", "--script", File("win.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Summary(run).value("result", ""), "won");
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(folder_ / "home")) << "no settings, log or analytics in the player's folders";
}

// A game recorded on uneven frames of 0.02 s replays from the recording alone: its seed, level
// and frame lengths come with it, and it comes to the same summary.
TEST_F(ChainfallBinary, ARecordedGamePlaysAgainFromItsRecordingToTheSameEnd) {
    std::ofstream(folder_ / "play.txt") << "2.0 press 300 500\n2.1 drag 420 520 over 0.4\n2.6 release\n"
                                        << "3.0 press 200 420\n3.1 drag 520 430 over 0.6\n3.8 release\n"
                                        << "5.0 key w\n";
    const ProgramRun original = RunHeadless({"--level", "2", "--seed", "77", "--fixed-delta", "0.02", "--debug-keys",
                                             "--script", File("play.txt"), "--record", File("game.input")});
    ASSERT_EQ(original.exitCode, 0) << original.err;
    const std::string recording = ReadFile(folder_ / "game.input");
    EXPECT_NE(recording.find("seed 77\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("scene level2\n"), std::string::npos) << recording;

    const ProgramRun replay = RunHeadless({"--debug-keys", "--script", File("game.input")}, "replay");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    nlohmann::json expected = WithoutWallTime(Summary(original));
    expected["policy"] = "script";
    EXPECT_EQ(WithoutWallTime(Summary(replay)), expected);
    EXPECT_EQ(Summary(replay).value("result", ""), "won");
}

TEST_F(ChainfallBinary, ABrokenRecordingIsRefusedWithItsFileAndLine) {
    std::ofstream(folder_ / "broken.input") << "version 0.12.0\nframes 10 0.016\nframes 0 0.016\n";
    const ProgramRun run = RunHeadless({"--script", File("broken.input")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(File("broken.input") + ": at line 3: \"frames\" takes a count >= 1"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << "no summary for a game that did not start";
}

TEST_F(ChainfallBinary, TheBotPlaysALevelThroughToItsEndWithEitherPolicy) {
    for (const char* policy : {"greedy", "random"}) {
        SCOPED_TRACE(policy);
        const ProgramRun run = RunHeadless({"--level", "1", "--seed", "3", "--bot-policy", policy}, policy);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json summary = Summary(run);
        EXPECT_EQ(summary.value("policy", ""), policy);
        EXPECT_NE(summary.value("result", ""), "unfinished") << "level 1 is decided long before the frame cap";
        EXPECT_GE(summary.value("moves_used", 0), 1);
    }
}

// What the bot played, recorded, is an ordinary script: replayed without the bot it makes the
// same game, move for move, to the same score on the same frame.
TEST_F(ChainfallBinary, ABotGameRecordedPlaysAgainWithoutTheBotToTheSameSummary) {
    const ProgramRun played =
        RunHeadless({"--level", "3", "--seed", "11", "--bot", "--record", File("bot.input")}, "played");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const ProgramRun replayed = RunHeadless({"--script", File("bot.input")}, "replayed");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    nlohmann::json expected = WithoutWallTime(Summary(played));
    EXPECT_GE(expected.value("moves_used", 0), 2);
    expected["policy"] = "script";
    EXPECT_EQ(WithoutWallTime(Summary(replayed)), expected);
}

}  // namespace
