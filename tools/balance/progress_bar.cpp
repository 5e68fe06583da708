/*
 * Turns counts of finished runs into one line of text and decides when to write it. RunDone counts
 * and then asks Refresh, which calls Draw only when enough time has passed; Draw writes what Line
 * composes from the counts. On a terminal, `shown_` tells whether a bar stands on the current line
 * and must be wiped before anything else is printed there.
 */
#include "tools/balance/progress_bar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tools::balance {

namespace {
constexpr double kTerminalEvery = 0.2;
constexpr double kLogEvery = 15.0;
constexpr size_t kBarCells = 24;
}  // namespace

std::string FormatDuration(double seconds) {
    // Rounded before the unit is chosen, so 59.6 becomes 60 and reads "1 m 00 s", not "60 s".
    const long whole = std::lround(std::max(0.0, seconds));
    if (whole < 60) return fmt::format("{} s", whole);
    if (whole < 3600) return fmt::format("{} m {:02} s", whole / 60, whole % 60);
    return fmt::format("{} h {:02} m", whole / 3600, whole / 60 % 60);
}

// The width is at least 20, which keeps `width_ - 3` in Line from wrapping below zero.
ProgressBar::ProgressBar(std::FILE* out, bool terminal, size_t width, std::map<int, int> runsPerLevel)
    : out_(out), terminal_(terminal), width_(std::max<size_t>(width, 20)), total_(std::move(runsPerLevel)) {
    for (const auto& [level, runs] : total_) allRuns_ += runs;
}

void ProgressBar::RunDone(int level, double now) {
    ++done_[level];
    ++allDone_;
    Refresh(now);
}

void ProgressBar::Refresh(double now) {
    // `lastDrawn_` starts far in the past, so the first call draws at once.
    if (now - lastDrawn_ >= (terminal_ ? kTerminalEvery : kLogEvery)) Draw(now);
}

void ProgressBar::Print(const std::string& line, double now) {
    if (terminal_ && shown_) std::fputs("\r\x1b[K", out_);
    std::fprintf(out_, "%s\n", line.c_str());
    shown_ = false;
    // Drawn without asking Refresh, since the bar was just wiped to make room for the line.
    if (terminal_) Draw(now);
    std::fflush(out_);
}

void ProgressBar::Finish() {
    if (terminal_ && shown_) std::fputs("\r\x1b[K", out_);
    shown_ = false;
    std::fflush(out_);
}

void ProgressBar::Draw(double now) {
    lastDrawn_ = now;
    if (terminal_) {
        // The erase comes after the text, to clear what a longer earlier line left behind it.
        std::fprintf(out_, "\r%s\x1b[K", Line(now).c_str());
        shown_ = true;
    } else {
        std::fprintf(out_, "balance: %s\n", Line(now).c_str());
    }
    std::fflush(out_);
}

std::string ProgressBar::Line(double now) const {
    // With no runs planned the bar is full, and the division by zero is avoided.
    const double part = allRuns_ > 0 ? static_cast<double>(allDone_) / allRuns_ : 1.0;
    // Rounded down, so the last cell fills only when all runs are done: 47 of 48 gives 23.5, so 23
    // cells.
    const auto filled = static_cast<size_t>(std::floor(part * kBarCells));
    int levelsDone = 0;
    std::string underWay;
    for (const auto& [level, runs] : total_) {
        const auto found = done_.find(level);
        const int done = found == done_.end() ? 0 : found->second;
        // A level planned with 0 runs counts as done from the start.
        if (done >= runs)
            ++levelsDone;
        else if (done > 0)
            underWay += fmt::format("  level {} {}/{}", level, done, runs);
    }
    std::string line = fmt::format("[{}{}] {}/{} runs, {}/{} levels, {}{}", std::string(filled, '#'),
                                   std::string(kBarCells - filled, '.'), allDone_, allRuns_, levelsDone, total_.size(),
                                   Remaining(now), underWay);
    if (line.size() > width_) line = line.substr(0, width_ - 3) + "...";
    return line;
}

// From the pace so far: the runs are alike enough across a level list for that to hold.
std::string ProgressBar::Remaining(double now) const {
    if (allDone_ == 0) return "time left unknown";
    if (allDone_ >= allRuns_) return fmt::format("took {}", FormatDuration(now));
    // 10 of 40 runs done in 30 s is 3 s a run, so the other 30 give "1 m 30 s left".
    return FormatDuration(now / allDone_ * (allRuns_ - allDone_)) + " left";
}

}  // namespace tools::balance
