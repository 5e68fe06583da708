#pragma once
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

namespace tools::balance {

// Shows how far a balance run has got on stderr: on a terminal one line redrawn in place
// (a bar, runs done of all, the levels under way, the time left); elsewhere, as in a log or
// a CI job, a plain line now and then. Times are seconds since the run began, given by the
// caller.
class ProgressBar {
public:
    ProgressBar(std::FILE* out, bool terminal, size_t width, std::map<int, int> runsPerLevel);

    void RunDone(int level, double now);
    // Redraws the bar when it is due (five times a second, or every 15 s off a terminal).
    void Refresh(double now);
    // Prints a line of its own; on a terminal the bar is drawn again below it.
    void Print(const std::string& line, double now);
    // Takes the bar off the terminal's last line.
    void Finish();

    // The text of the bar as of `now`, at most `width` characters.
    std::string Line(double now) const;

private:
    void Draw(double now);
    std::string Remaining(double now) const;

    std::FILE* out_;
    bool terminal_;
    size_t width_;
    std::map<int, int> total_;  // runs per level
    std::map<int, int> done_;
    int allRuns_ = 0;
    int allDone_ = 0;
    double lastDrawn_ = -1e9;
    bool shown_ = false;
};

// "45 s", "3 m 05 s", "1 h 02 m".
std::string FormatDuration(double seconds);

}  // namespace tools::balance
