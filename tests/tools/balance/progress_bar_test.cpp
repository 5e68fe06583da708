/*
 * Feeds finished runs to the progress bar with made-up times and reads back what it prints through
 * an in-memory file. Since the caller passes the time, pace and intervals are exact and nothing
 * waits.
 */
#include "tools/balance/progress_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/balance/memory_file.h"

namespace {

using tools::balance::ProgressBar;

using Output = balance_test::MemoryFile;

TEST(ProgressBar, ShowsRunsDoneLevelsUnderWayAndTheTimeLeftAtThePaceSoFar) {
    Output out;
    ProgressBar bar(out.file(), false, 200, {{1, 2}, {2, 2}, {3, 2}});
    bar.RunDone(1, 1.0);
    bar.RunDone(1, 2.0);
    bar.RunDone(2, 3.0);
    // 3 of 6 runs fill 12 of 24 cells; 3 runs in 3 s leave 3 more at 1 s each. Level 2 alone is
    // part done.
    EXPECT_EQ(bar.Line(3.0), "[############............] 3/6 runs, 1/3 levels, 3 s left  level 2 1/2");
    // Levels come as 3, 3, 2, so they may finish out of order.
    for (int i = 0; i < 3; ++i) bar.RunDone(3 - i / 2, 4.0 + i);
    EXPECT_EQ(bar.Line(125.0), "[########################] 6/6 runs, 3/3 levels, took 2 m 05 s");
}

TEST(ProgressBar, KeepsItsLineWithinTheWidth) {
    Output out;
    ProgressBar bar(out.file(), true, 40, {{1, 50}, {2, 50}, {3, 50}});
    bar.RunDone(1, 1.0);
    bar.RunDone(2, 1.0);
    EXPECT_EQ(bar.Line(1.0).size(), 40u);
}

TEST(ProgressBar, OffATerminalPrintsAPlainLineOnlyNowAndThen) {
    Output out;
    ProgressBar bar(out.file(), false, 100, {{1, 100}});
    for (int i = 0; i < 30; ++i) bar.RunDone(1, i * 1.0);
    // Times run from 0 to 29 s, so a third line at 30 s is just missed.
    EXPECT_EQ(out.Lines(), 2u) << "at 0 s and at 15 s: " << out.text();
    EXPECT_EQ(out.text().find('\r'), std::string::npos);
    bar.Print("level 1: 100 runs in 30.0 s", 30.0);
    EXPECT_NE(out.text().find("level 1: 100 runs in 30.0 s\n"), std::string::npos);
}

TEST(ProgressBar, OnATerminalRedrawsOneLineAndClearsItForOtherLines) {
    Output out;
    ProgressBar bar(out.file(), true, 100, {{1, 4}});
    bar.RunDone(1, 0.0);
    bar.RunDone(1, 1.0);
    EXPECT_EQ(out.Lines(), 0u) << "the bar is redrawn in place";
    bar.Print("a failure", 1.5);
    // Carriage return, then the terminal code that erases to the line's end.
    EXPECT_NE(out.text().find("\r\x1b[Ka failure\n"), std::string::npos);
    bar.Finish();
    EXPECT_TRUE(out.text().ends_with("\r\x1b[K"));
}

}  // namespace
