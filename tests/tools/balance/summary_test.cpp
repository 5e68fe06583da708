/*
 * Checks that ParseRunSummary turns the text one run printed into a summary, or into an error that
 * says which run, which field and why. The cases start from one good line, and With swaps a single
 * piece of it, so a refusal can be put down to that piece. The second argument of the parser is a
 * label for the run, which comes back as the error's file.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/balance/run_summary.h"

namespace {

using tools::balance::ParseRunSummary;
using tools::balance::RunResult;

// The pieces join into one line with no break between them, which matters because text of more
// than one line is refused. The cases search for exact spellings such as "40.0" and "1.9", so a
// change here has to be carried into them.
const std::string kGood = R"({"level":3,"seed":7,"policy":"greedy","result":"won","moves_used":12,"moves_left":8,)"
                          R"("score":4200,"stars":2,"diamonds_collected":3,"diamonds_needed":3,"frames":2400,)"
                          R"("simulated_seconds":40.0,"wall_seconds":1.9,"version":"0.12.0"})";

// kGood with the text `from` replaced by `to`.
std::string With(const std::string& from, const std::string& to) {
    // Only the first match is replaced. A text that is not found throws, since the case would
    // otherwise test the good line unchanged.
    std::string text = kGood;
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + from + " in the summary");
    return text.replace(at, from.size(), to);
}

TEST(RunSummary, ReadsEveryFieldOfTheRunnersLine) {
    // The line break at the end must be accepted: it does not count as a second line.
    const auto s = ParseRunSummary(kGood + "\n", "level 3 seed 7");
    ASSERT_TRUE(s.ok()) << s.error().ToString();
    EXPECT_EQ(s->level, 3);
    EXPECT_EQ(s->seed, 7u);
    EXPECT_EQ(s->policy, "greedy");
    EXPECT_EQ(s->result, RunResult::Won);
    EXPECT_EQ(s->movesUsed, 12);
    EXPECT_EQ(s->movesLeft, 8);
    EXPECT_EQ(s->score, 4200);
    EXPECT_EQ(s->stars, 2);
    EXPECT_EQ(s->diamondsCollected, 3);
    EXPECT_EQ(s->diamondsNeeded, 3);
    EXPECT_EQ(s->frames, 2400);
    EXPECT_DOUBLE_EQ(s->simulatedSeconds, 40.0);
    EXPECT_DOUBLE_EQ(s->wallSeconds, 1.9);
    EXPECT_EQ(s->version, "0.12.0");
}

TEST(RunSummary, AcceptsFieldsItDoesNotKnowAndSecondsWrittenAsWholeNumbers) {
    std::string text = With("\"frames\":2400", "\"frames\":2400,\"extra\":{\"a\":[1,2]}");
    // JSON keeps 40 as an integer and 40.0 as a floating number, so the reader has to take both
    // kinds for a duration.
    text.replace(text.find("40.0"), 4, "40");
    const auto s = ParseRunSummary(text, "run");
    ASSERT_TRUE(s.ok()) << s.error().ToString();
    EXPECT_DOUBLE_EQ(s->simulatedSeconds, 40.0);
}

TEST(RunSummary, RefusesAnythingButOneWellFormedLineNamingTheRunPathAndReason) {
    struct Case {
        std::string text;
        std::string path;
        std::string reason;  // a part of it
    };
    // The path is empty where the text is refused as a whole, before any field is read. That
    // covers 1e999 too: it is too large for a double, so the JSON itself fails to parse.
    // 18446744073709551615 is the largest unsigned 64-bit number, so it must be refused and not
    // wrapped to a small or negative level.
    const Case cases[] = {
        {"", "", "printed no summary"},
        {"\n  \n", "", "printed no summary"},
        {"log line\n" + kGood, "", "more than one line"},
        {kGood + "\n" + kGood, "", "more than one line"},
        {"Segmentation fault", "", "malformed JSON"},
        {"{\"level\":3", "", "malformed JSON"},
        {"[1,2,3]", "", "not a JSON object"},
        {With("\"level\":3,", ""), "/level", "missing"},
        {With("\"stars\":2", "\"stars\":4"), "/stars", "out of range 0..3"},
        {With("\"stars\":2", "\"stars\":2.5"), "/stars", "whole number"},
        {With("\"moves_left\":8", "\"moves_left\":-1"), "/moves_left", "out of range"},
        {With("\"level\":3", "\"level\":0"), "/level", "out of range"},
        {With("\"level\":3", "\"level\":18446744073709551615"), "/level", "out of range"},
        {With("\"seed\":7", "\"seed\":-7"), "/seed", "whole number >= 0"},
        {With("\"seed\":7", "\"seed\":\"7\""), "/seed", "whole number"},
        {With("\"won\"", "\"draw\""), "/result", "\"won\", \"lost\" or \"unfinished\""},
        {With("\"won\"", "1"), "/result", "expected a string"},
        {With("\"policy\":\"greedy\"", "\"policy\":null"), "/policy", "expected a string"},
        {With("40.0", "-1"), "/simulated_seconds", "duration >= 0"},
        {With("1.9", "1e999"), "", "malformed JSON"},
        {With("1.9", "true"), "/wall_seconds", "number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto s = ParseRunSummary(c.text, "level 3 seed 7");
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().file, "level 3 seed 7");
        EXPECT_EQ(s.error().path, c.path);
        EXPECT_NE(s.error().reason.find(c.reason), std::string::npos) << s.error().reason;
    }
}

TEST(RunSummary, ShowsOnlyTheStartOfALongBadValue) {
    // The unknown result is 5000 letters long, and the whole reason must stay under 200
    // characters, so the value cannot be quoted in full.
    const auto s = ParseRunSummary(With("\"won\"", "\"" + std::string(5000, 'w') + "\""), "run");
    ASSERT_FALSE(s.ok());
    EXPECT_LT(s.error().reason.size(), 200u);
}

}  // namespace
