/*
 * Tests the command-line parser with tables of accepted and refused lines, and holds the usage
 * text to the same set of options. Accepted rows are compared as whole option structs against the
 * defaults plus the row's own change, so a stray write to another field fails too. Refused rows
 * must give no result and an error holding a given piece of text. Option names are also read out
 * of the usage text by pattern and compared with the accepted rows and with the README, so an
 * option added to the usage needs an entry in both.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::Options;

// Quotes each argument so that empty ones and spaces show in a failure trace: {"--frames", " 5"}
// gives '--frames' ' 5'.
std::string Joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) line += (line.empty() ? "" : " ") + ("'" + a + "'");
    return line;
}

// One option line of a help text: "  --level N    start straight in level N" gives {"--level", "N"}.
struct UsageLine {
    std::string option;
    std::string placeholder;  // empty for options that take no value
};

std::vector<UsageLine> OptionLines(const std::string& text) {
    // The two or more spaces before the description separate it from the option, and one space
    // sets off an upper-case placeholder. Names may hold only lower-case letters and dashes. A
    // line of another shape is skipped silently, so a new option must keep this layout to be
    // checked at all.
    static const std::regex line(R"(^ +(--[a-z-]+)(?: ([A-Z]+))? {2,}\S)");
    std::vector<UsageLine> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        // When an option has no placeholder the second group does not take part in the match, and
        // its str() is empty.
        if (std::regex_search(l, m, line)) lines.push_back({m[1].str(), m[2].str()});
    }
    return lines;
}

// A set drops order and repeats, so two texts may list the same options in a different order and
// still compare equal.
std::set<std::string> OptionNames(const std::vector<UsageLine>& lines) {
    std::set<std::string> names;
    for (const UsageLine& l : lines) names.insert(l.option);
    return names;
}

// A file that cannot be opened gives an empty string rather than an error; the README test then
// stops where it looks for its heading.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An accepted command line and what it must change in the defaults; everything else stays.
struct Accepted {
    std::vector<std::string> args;
    // Applied to a default Options, so a row states only what differs. A plain function pointer is
    // enough because the lambdas capture nothing.
    void (*expect)(Options&);
};

// The first argument of a row names the option that the row counts as covering. The row with
// --screenshot and --frames therefore covers only --screenshot, and --frames needs rows of its
// own.
const Accepted kAccepted[] = {
    {{"--help"}, [](Options& o) { o.help = true; }},
    {{"-h"}, [](Options& o) { o.help = true; }},
    {{"--level", "7"}, [](Options& o) { o.level = 7; }},
    {{"--level", "1"}, [](Options& o) { o.level = 1; }},
    {{"--scene", "map"}, [](Options& o) { o.scene = "map"; }},
    {{"--headless"}, [](Options& o) { o.headless = true; }},
    {{"--frames", "30"}, [](Options& o) { o.frames = 30; }},
    {{"--frames", "0"}, [](Options& o) { o.frames = 0; }},
    {{"--frames", "2147483647"}, [](Options& o) { o.frames = std::numeric_limits<int>::max(); }},
    {{"--screenshot", "shot.png", "--frames", "1"},
     [](Options& o) {
         o.screenshot = "shot.png";
         o.frames = 1;
     }},
    {{"--seed", "42"},
     [](Options& o) {
         o.seed = 42;
         // The default seed is 1, so the value alone could not tell "--seed 1" from no seed at
         // all; this flag records that one was given.
         o.seedGiven = true;
     }},
    {{"--seed", "0"},
     [](Options& o) {
         o.seed = 0;
         o.seedGiven = true;
     }},
    {{"--seed", "18446744073709551615"},
     [](Options& o) {
         // The largest 64-bit unsigned value. The next number up, ending in 616, is in the refused
         // table, so both sides of the limit are tested.
         o.seed = std::numeric_limits<uint64_t>::max();
         o.seedGiven = true;
     }},
    {{"--fixed-delta", "0.02"}, [](Options& o) { o.fixedDelta = 0.02f; }},
    {{"--fixed-delta", "1"}, [](Options& o) { o.fixedDelta = 1.0f; }},
    {{"--script", "moves.txt"}, [](Options& o) { o.script = "moves.txt"; }},
    {{"--bot"}, [](Options& o) { o.bot = true; }},
    // Naming a policy asks for the bot.
    {{"--bot-policy", "random"},
     [](Options& o) {
         o.bot = true;
         o.botPolicy = "random";
     }},
    {{"--record", "game.txt"}, [](Options& o) { o.record = "game.txt"; }},
    {{"--summary", "run.json"}, [](Options& o) { o.summary = "run.json"; }},
    // Headless, the last frame is known without a frame count: the run ends with its level.
    {{"--headless", "--screenshot", "end.png"},
     [](Options& o) {
         o.headless = true;
         o.screenshot = "end.png";
     }},
    {{"--gallery"}, [](Options& o) { o.gallery = true; }},
    {{"--debug-keys"}, [](Options& o) { o.debugKeys = true; }},
    {{"--data-dir", "/tmp/chainfall data"}, [](Options& o) { o.dataDir = "/tmp/chainfall data"; }},
    {{"--content-dir", "content"}, [](Options& o) { o.contentDir = "content"; }},
    // A value may start with a single dash; only "--" starts the next option.
    {{"--scene", "-"}, [](Options& o) { o.scene = "-"; }},
    {{"--frames", "5", "--frames", "9"}, [](Options& o) { o.frames = 9; }},
};

TEST(ParseOptions, WithNoArgumentsGivesTheDefaults) {
    std::string error;
    const auto parsed = app::ParseOptions({}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(*parsed == Options{});
    // The comparison with Options{} would pass whatever the defaults were, so the values are also
    // pinned here one by one.
    EXPECT_EQ(parsed->frames, -1) << "run until closed";
    EXPECT_EQ(parsed->level, -1);
    EXPECT_EQ(parsed->seed, 1u);
    EXPECT_FALSE(parsed->seedGiven);
    EXPECT_FLOAT_EQ(parsed->fixedDelta, 1.0f / 60.0f);
}

TEST(ParseOptions, EveryOptionTheUsageListsSetsItsOwnFieldAndNothingElse) {
    std::set<std::string> tried;
    for (const Accepted& c : kAccepted) {
        SCOPED_TRACE(Joined(c.args));
        tried.insert(c.args.front());
        std::string error;
        const auto parsed = app::ParseOptions(c.args, error);
        ASSERT_TRUE(parsed) << error;
        // Starts from the defaults on every row, so nothing carries over from the row before.
        Options expected;
        c.expect(expected);
        EXPECT_TRUE(*parsed == expected);
        EXPECT_EQ(error, "");
    }
    const std::set<std::string> listed = OptionNames(OptionLines(app::UsageText()));
    // Without this floor, a usage layout that the pattern no longer matches would give an empty
    // set, and the loop below would pass without checking anything.
    ASSERT_GE(listed.size(), 10u) << "the usage lists its options one a line";
    // Checked in one direction only: a tried name that the pattern does not pick up, such as the
    // short "-h", is no failure.
    for (const std::string& option : listed) EXPECT_TRUE(tried.count(option)) << option << " has no case above";
}

// The README shows the players the same options the binary prints.
TEST(UsageText, ListsTheSameOptionsAsTheReadme) {
    const char* source = std::getenv("CHAINFALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
    const std::string readme = ReadFile(std::filesystem::path(source) / "README.md");
    const auto start = readme.find("## Command-line options");
    ASSERT_NE(start, std::string::npos);
    // The section runs up to the next second-level heading; a "### " heading does not end it,
    // because its third character is not a space. If no heading follows, find returns npos, the
    // length stays far too large, and substr stops at the end of the text.
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    // Only the names are compared, so a placeholder or description that differs between the two
    // texts goes unnoticed here.
    EXPECT_EQ(OptionNames(OptionLines(section)), OptionNames(OptionLines(app::UsageText())));
}

// Each option the usage shows with a value (--level N) refuses to come without one; the others
// take none and may end the line, so a usage line and the parser that disagree fail either way.
TEST(ParseOptions, AnOptionThatTakesAValueRefusesToEndTheLineOrToTakeTheNextOption) {
    for (const UsageLine& line : OptionLines(app::UsageText())) {
        SCOPED_TRACE(line.option);
        std::string error;
        // Put last on the line, the option has nothing left to take as its value.
        const auto last = app::ParseOptions({"--headless", line.option}, error);
        if (line.placeholder.empty()) {
            EXPECT_TRUE(last) << error;
            continue;
        }
        EXPECT_FALSE(last);
        EXPECT_EQ(error, line.option + " needs a value");
        // Emptied between calls, so a message left by one refusal cannot satisfy the check on the
        // next.
        error.clear();
        EXPECT_FALSE(app::ParseOptions({line.option, "--headless"}, error))
            << "a forgotten value must not swallow the next option";
        EXPECT_EQ(error, line.option + " needs a value, not the option '--headless'");
        error.clear();
        EXPECT_FALSE(app::ParseOptions({line.option, ""}, error)) << "an empty value is no value";
        EXPECT_EQ(error, line.option + " needs a value");
    }
}

// A refused command line and a piece of the error that must say what to fix.
struct Refused {
    std::vector<std::string> args;
    std::string errorPart;
};

// Uses EXPECT rather than ASSERT, so one failing row does not hide the rows after it. The piece of
// text must not be empty, since an empty string is found in every message.
void ExpectRefused(std::span<const Refused> cases) {
    for (const Refused& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.args, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(ParseOptions, RefusesNumbersThatAreNotWholeInRangeAndWithoutTrailingCharacters) {
    // The first row of each option checks the whole message, the later ones mostly the quoted
    // value. 2147483648 is one above the largest int. 4294967297 is 2^32 + 1, which would turn
    // into the valid level 1 if it were cut to 32 bits. A NaN compares false with both bounds, so
    // a check that only looks for values outside the range would let "nan" through, and 1e999 is
    // too large for a float or a double.
    const Refused cases[] = {
        {{"--frames", "12x"}, "--frames takes a whole number >= 0, not '12x'"},
        {{"--frames", "abc"}, "not 'abc'"},
        {{"--frames", "-1"}, "not '-1'"},
        {{"--frames", "1.5"}, "not '1.5'"},
        {{"--frames", "+5"}, "not '+5'"},
        {{"--frames", " 5"}, "not ' 5'"},
        {{"--frames", "5 "}, "not '5 '"},
        {{"--frames", "0x10"}, "not '0x10'"},
        {{"--frames", "2147483648"}, "not '2147483648'"},
        {{"--frames", "99999999999999999999"}, "not '99999999999999999999'"},
        {{"--level", "0"}, "--level takes a level number >= 1, not '0'"},
        {{"--level", "-3"}, "not '-3'"},
        {{"--level", "3x"}, "not '3x'"},
        {{"--level", "1e3"}, "not '1e3'"},
        {{"--level", "4294967297"}, "not '4294967297'"},
        {{"--seed", "-1"}, "--seed takes a whole number, not '-1'"},
        {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
        {{"--seed", "12x"}, "not '12x'"},
        {{"--seed", "seed"}, "not 'seed'"},
        {{"--fixed-delta", "0"}, "--fixed-delta takes seconds between 0 and 1, not '0'"},
        {{"--fixed-delta", "-0.1"}, "not '-0.1'"},
        {{"--fixed-delta", "1.5"}, "not '1.5'"},
        {{"--fixed-delta", "nan"}, "not 'nan'"},
        {{"--fixed-delta", "inf"}, "not 'inf'"},
        {{"--fixed-delta", "1e999"}, "not '1e999'"},
        {{"--fixed-delta", "0.02s"}, "not '0.02s'"},
        {{"--fixed-delta", "1/60"}, "not '1/60'"},
    };
    ExpectRefused(cases);
}

TEST(ParseOptions, RefusesUnknownOptionsNamingThem) {
    // Names are case-sensitive, and a value must be an argument of its own, so "--frames=3" is one
    // unknown name. The "7" after --headless shows that an option without a value leaves the next
    // argument to be read as an option.
    const Refused cases[] = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--Frames", "3"}, "unknown option '--Frames'"},
        {{"--frames=3"}, "unknown option '--frames=3'"},
        {{"-x"}, "unknown option '-x'"},
        {{"level1"}, "unknown option 'level1'"},
        {{""}, "unknown option ''"},
        {{"--headless", "7"}, "unknown option '7'"},
    };
    ExpectRefused(cases);
}

TEST(ParseOptions, AScreenshotNeedsALastFrame) {
    // A headless run may leave out the frame count, as the accepted table shows, but an explicit 0
    // is refused even there because no frame would be left to save.
    const Refused cases[] = {
        {{"--screenshot", "shot.png"}, "--screenshot saves the last frame, so a window needs --frames N with N >= 1"},
        {{"--screenshot", "shot.png", "--frames", "0"}, "a window needs --frames N with N >= 1"},
        {{"--headless", "--screenshot", "shot.png", "--frames", "0"}, "--frames 0 runs none"},
    };
    ExpectRefused(cases);
}

TEST(ParseOptions, OptionsThatWouldFightOverTheGameAreRefused) {
    // --bot-policy turns the bot on, so it clashes with --script even when --bot itself is absent.
    // The last two rows are refused for a missing value, before any clash between options matters.
    const Refused cases[] = {
        {{"--bot", "--script", "moves.txt"}, "--bot and --script both play the game: choose one"},
        {{"--bot-policy", "random", "--script", "moves.txt"}, "choose one"},
        {{"--script", "moves.txt", "--record", "moves.txt"}, "--record would overwrite the --script it plays"},
        {{"--bot-policy"}, "--bot-policy needs a value"},
        {{"--record", "--headless"}, "--record needs a value, not the option '--headless'"},
    };
    ExpectRefused(cases);
}

}  // namespace
