/*
 * Builds a small table of won, lost and crashed runs and checks the Markdown and JSON reports made
 * from it, down to exact table rows. The same fixture writes reports to a temporary folder to
 * check that hand-written notes below the marker line survive a new report, and that a failed
 * write leaves the old file alone. The function that finds those notes is also tested by itself on
 * plain strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/tools/balance/run_records.h"
#include "tools/balance/balance_report.h"
#include "tools/balance/report_notes.h"

namespace {

using tools::balance::BalanceTable;
using tools::balance::kNotesMarker;
using tools::balance::ReportContext;
using tools::balance::RunRecord;
using tools::balance::RunResult;

// Binary mode keeps line ends as they are, which the byte-for-byte comparisons below rely on. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RunRecord Won(int level, uint64_t seed, int movesLeft, int stars, int64_t score) {
    return balance_test::Summarised(level, seed, RunResult::Won, movesLeft, stars, score, 2.5);
}

// Starts from a win and flips the result, with figures unlike the wins' on purpose: 0 moves left
// and a score of 100. If losses slipped into level 1's means, the score would show (4 x 1500 +
// 100) / 5 = 1220 instead of 1500, and moves left 2.4 instead of 3.0.
RunRecord Lost(int level, uint64_t seed) {
    RunRecord r = Won(level, seed, 0, 0, 100);
    r.summary->result = RunResult::Lost;
    return r;
}

// Level 1 won 4 of 5 (in the band), level 2 won 5 of 5 (above it), level 3 crashed once.
class BalanceReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of adding matters: the JSON test looks runs up by position, with the loss at
        // index 4 and the crash at index 10, after 4 + 1 + 5 others.
        for (uint64_t seed = 1; seed <= 4; ++seed) table_.Add(Won(1, seed, 3, 2, 1500));
        table_.Add(Lost(1, 5));
        for (uint64_t seed = 1; seed <= 5; ++seed) table_.Add(Won(2, seed, 6, 3, 4000));
        RunRecord crash;
        crash.level = 3;
        crash.seed = 2;
        crash.failure = "was killed by signal 11 (Segmentation fault)";
        // The second line holds a Markdown column separator and two bytes that are not valid
        // UTF-8, which the JSON library refuses to write out by default.
        crash.errLines = {"loading level 3", "a | bar and bad bytes \xff\xfe"};
        table_.Add(crash);
        // Levels 2 and 3 get no time, so their rows show 0.0.
        table_.SetLevelSeconds(1, 7.3);
        context_.command = {"balance", "--levels", "1-3", "--seeds", "5", "--out", "my reports"};
        context_.chainfall = "/build/bin/chainfall";
        context_.policy = "greedy";
        context_.seeds = {1, 2, 3, 4, 5};
        // Jobs and cores differ so that a mix-up between them would show in the JSON.
        context_.jobs = 4;
        context_.cores = 15;
        context_.totalSeconds = 12.5;
    }

    // The table row of a level in balance.md.
    static std::string Row(const std::string& md, int level) {
        std::istringstream lines(md);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("| " + std::to_string(level) + " |")) return line;
        return "";
    }

    BalanceTable table_{{1, 2, 3}};
    ReportContext context_;
    // GoogleTest builds a new fixture object for each test, so reports written by one test are not
    // seen by another.
    testing_support::TempDir folder_{"balance-report"};
};

TEST_F(BalanceReportTest, MarkdownHasARowPerLevelWithItsRatesMeansAndBandFlag) {
    const std::string md = tools::balance::BalanceMarkdown(table_, context_);
    // 4 wins of 5 runs give 80%. The star counts run from 0 to 3 stars and cover wins: four wins
    // with 2 stars, and the loss is not counted under 0.
    EXPECT_EQ(Row(md, 1), "| 1 | 5 | 4 | 80% | 3.0 | 2.00 | 0/0/4/0 | 1500 | 2.50 | 7.3 | 0 | 0 |  |");
    EXPECT_EQ(Row(md, 2), "| 2 | 5 | 5 | 100% | 6.0 | 3.00 | 0/0/0/5 | 4000 | 2.50 | 0.0 | 0 | 0 | above 95% |");
    // A crash counts as a failure and not as a run, so level 3 has 0 runs and shows dashes where a
    // rate or mean would need a division by zero.
    EXPECT_EQ(Row(md, 3), "| 3 | 0 | 0 | – | – | – | 0/0/0/0 | – | – | 0.0 | 0 | 1 | no runs |");
    // The folder name contains a space, so it is quoted to let the command be pasted into a shell
    // again.
    EXPECT_NE(md.find("`balance --levels 1-3 --seeds 5 --out 'my reports'`"), std::string::npos) << md;
    EXPECT_NE(md.find("chainfall 1.0.0"), std::string::npos);
    EXPECT_NE(md.find("seeds 1–5"), std::string::npos);
}

TEST_F(BalanceReportTest, MarkdownListsEachFailedRunWithTheEndOfItsStderr) {
    const std::string md = tools::balance::BalanceMarkdown(table_, context_);
    const size_t failures = md.find("## Failed runs (1)");
    ASSERT_NE(failures, std::string::npos) << md;
    // Searching from the heading's position proves the text stands in the failures section and not
    // somewhere above it.
    EXPECT_NE(md.find("- level 3 seed 2: was killed by signal 11", failures), std::string::npos);
    EXPECT_NE(md.find("  loading level 3\n", failures), std::string::npos);
}

TEST_F(BalanceReportTest, JsonCarriesTheFiguresEveryRunAndHowTheyWereMade) {
    // The "out" folder does not exist yet; writing the report has to make it.
    ASSERT_TRUE(tools::balance::WriteBalanceReport((folder_ / "out").string(), table_, context_).ok());
    ASSERT_TRUE(std::filesystem::exists(folder_ / "out" / "balance.md"));
    const auto json = nlohmann::json::parse(ReadFile(folder_ / "out" / "balance.json"));

    EXPECT_EQ(json["command_line"], "balance --levels 1-3 --seeds 5 --out 'my reports'");
    EXPECT_EQ(json["policy"], "greedy");
    EXPECT_EQ(json["seeds"], nlohmann::json({1, 2, 3, 4, 5}));
    EXPECT_EQ(json["cores"], 15);
    EXPECT_EQ(json["jobs"], 4);
    EXPECT_EQ(json["version"], "1.0.0");
    ASSERT_EQ(json["levels"].size(), 3u);
    const auto& one = json["levels"][0];
    EXPECT_EQ(one["level"], 1);
    EXPECT_DOUBLE_EQ(one["win_rate"].get<double>(), 0.8);
    EXPECT_DOUBLE_EQ(one["mean_moves_left"].get<double>(), 3.0);
    EXPECT_EQ(one["won_with_stars"], nlohmann::json({0, 0, 4, 0}));
    EXPECT_EQ(one["in_band"], true);
    EXPECT_EQ(json["levels"][1]["flag"], "above 95%");
    // Null tells a level without runs apart from one that was played and never won, which would be
    // 0.
    EXPECT_TRUE(json["levels"][2]["win_rate"].is_null());

    ASSERT_EQ(json["runs"].size(), 11u);
    EXPECT_EQ(json["runs"][4]["result"], "lost");
    const auto& crash = json["runs"][10];
    EXPECT_EQ(crash["seed"], 2);
    // A run that crashed has no summary to take a result from, so the key is left out.
    EXPECT_FALSE(crash.contains("result"));
    EXPECT_EQ(crash["stderr"][0], "loading level 3");
    EXPECT_NE(crash["stderr"][1].get<std::string>().find("bad bytes"), std::string::npos)
        << "bytes that are not UTF-8 are replaced, not a reason to fail";
}

TEST_F(BalanceReportTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    // A plain file where a parent folder is needed makes creating "file/out" fail.
    folder_.Write("file", "x");
    const auto written = tools::balance::WriteBalanceReport((folder_ / "file" / "out").string(), table_, context_);
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().ToString().find("file/out"), std::string::npos) << written.error().ToString();
}

TEST(ReportNotes, AreTheMarkerLineAndEverythingAfterItAndNothingWithoutOne) {
    const std::string marker(kNotesMarker);
    struct Case {
        const char* what;
        std::string report;
        std::optional<std::string> notes;
    };
    // The marker has to be alone on its line, though spaces and a carriage return around it are
    // allowed. The notes start at the beginning of that line, so its leading spaces are returned
    // too, and a second marker is just part of the notes.
    const Case cases[] = {
        {"no marker", "| 1 | 50 |\n\n## Notes\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"marker then notes", "| 1 |\n" + marker + "\n## Notes\ntext\n", marker + "\n## Notes\ntext\n"},
        {"marker first", marker + "\nnotes", marker + "\nnotes"},
        {"marker last, no line end", "table\n" + marker, marker},
        {"spaces and a carriage return round it", "table\r\n  " + marker + " \r\nnotes\r\n",
         "  " + marker + " \r\nnotes\r\n"},
        {"marker inside a line is text", "see " + marker + " below\nnotes\n", std::nullopt},
        {"the first of two", "t\n" + marker + "\na\n" + marker + "\nb\n", marker + "\na\n" + marker + "\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::balance::NotesOf(c.report), c.notes);
    }
}

TEST_F(BalanceReportTest, ARegeneratedReportKeepsTheNotesBelowTheMarkerUnderItsNewTable) {
    const std::string out = (folder_ / "out").string();
    ASSERT_TRUE(tools::balance::WriteBalanceReport(out, table_, context_).ok());
    const std::string first = ReadFile(folder_ / "out" / "balance.md");
    ASSERT_TRUE(first.ends_with("\n" + std::string(kNotesMarker) + "\n")) << "a new report ends with the marker: " << first;

    // The notes lack a final line end on purpose. The first rewrite adds one, and the next must
    // not add another, or the file would grow with each report.
    const std::string notes = "\n## Why level 2 is easy\n\n| a | b |\n|---|---|\n\nWritten by hand.";
    folder_.Write("out/balance.md", first + notes);
    // One loss takes level 2 from 5 of 5 to 5 of 6, or 83%, which also clears its "above 95%"
    // flag. The means stay, as they are taken over wins.
    table_.Add(Lost(2, 6));
    ASSERT_TRUE(tools::balance::WriteBalanceReport(out, table_, context_).ok());
    const std::string second = ReadFile(folder_ / "out" / "balance.md");
    EXPECT_EQ(Row(second, 2), "| 2 | 6 | 5 | 83% | 6.0 | 3.00 | 0/0/0/5 | 4000 | 2.50 | 0.0 | 0 | 0 |  |")
        << "the table is the new one";
    EXPECT_EQ(second.find("| 2 | 5 | 5 |"), std::string::npos) << "the old table is gone";
    EXPECT_TRUE(second.ends_with(std::string(kNotesMarker) + "\n" + notes + "\n")) << second;
    EXPECT_EQ(second.find(kNotesMarker), second.rfind(kNotesMarker)) << "one marker";

    ASSERT_TRUE(tools::balance::WriteBalanceReport(out, table_, context_).ok());
    EXPECT_EQ(ReadFile(folder_ / "out" / "balance.md"), second) << "the same runs, the same file";
}

TEST_F(BalanceReportTest, AReportThatCannotBeWrittenLeavesTheOldOneAndItsNotesAsTheyWere) {
    const std::string old = "old table\n" + std::string(kNotesMarker) + "\nnotes\n";
    folder_.Write("out/balance.md", old);
    // The new text is written beside the report first: a folder in its place stops that.
    std::filesystem::create_directories(folder_ / "out" / "balance.md.new" / "in the way");
    // The blocking folder has a folder inside it, so removing it as if it were a single file or an
    // empty folder would fail too.
    const auto written = tools::balance::WriteBalanceReport((folder_ / "out").string(), table_, context_);
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().ToString().find("balance.md"), std::string::npos) << written.error().ToString();
    EXPECT_EQ(ReadFile(folder_ / "out" / "balance.md"), old);
}

}  // namespace
