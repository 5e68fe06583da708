/*
 * Turns the balance tool's command line into a BalanceOptions, or into an error text when
 * something in it is refused. ParseBalanceOptions starts from the defaults and walks the arguments
 * once; an option with a value passes its index by reference to TakeOptionValue, so the walk can
 * go on behind that value. The first refusal ends the walk and drops what was gathered so far.
 * Level lists are expanded and number ranges checked here, before a run is planned.
 */
#include "tools/balance/balance_options.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/option_value.h"
#include "tools/balance/report_notes.h"

namespace tools::balance {

namespace {

// Highest level a list may name: "1-999" passes, "1-1000" is refused. Tested before a range is
// expanded, it also bounds that loop.
constexpr int kMostLevel = 999;
// The levels the game ships, played when no --levels is given.
constexpr int kShippedLevels = 17;

using engine::ParseOptionNumber;
using engine::TakeOptionValue;

// Text that is no number and a number below `least` share one message, such as: --seeds takes a
// whole number >= 1, not '0'. After a false return `out` may already hold the refused number, so
// the caller must drop it.
bool TakeWholeNumber(const std::vector<std::string>& args, size_t& i, int least, int& out, std::string& error) {
    // Copied before TakeOptionValue gets `i` by reference, so the message names the option even if
    // the index has moved on.
    const std::string option = args[i];
    std::string v;
    if (!TakeOptionValue(args, i, v, error)) return false;
    if (!ParseOptionNumber(v, out) || out < least) {
        error = option + " takes a whole number >= " + std::to_string(least) + ", not '" + v + "'";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<int>> ParseLevelList(const std::string& text) {
    std::vector<int> levels;
    size_t start = 0;
    // <= rather than <, so that empty text, or the end after a trailing comma, still goes through
    // the number check as an empty part.
    while (start <= text.size()) {
        // After the last comma find gives npos; min turns that into the text's length, so `start`
        // becomes size + 1 and the loop ends.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const size_t dash = part.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string::npos) {
            if (!ParseOptionNumber(part, first)) return std::nullopt;
            last = first;
        } else if (!ParseOptionNumber(part.substr(0, dash), first) || !ParseOptionNumber(part.substr(dash + 1), last)) {
            return std::nullopt;
        }
        if (first < 1 || last < first || last > kMostLevel) return std::nullopt;
        // "7-9,1,8" gives 7, 8, 9, 1: the order typed is kept and the second 8 is dropped.
        for (int level = first; level <= last; ++level)
            if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
        start = comma + 1;
    }
    return levels;
}

// The defaults are typed into the text, so a change to kShippedLevels or to the initial values in
// BalanceOptions has to be repeated here.
std::string BalanceUsageText() {
    return "usage: balance [options]\n"
           "Plays each level over many seeds with chainfall's bot, one headless chainfall process a run,\n"
           "and writes balance.md and balance.json (win rate, moves left, stars, score per level).\n"
           "  --levels LIST        levels to play: \"1-12\", \"3\", \"1,4,7-9\" (default 1-17)\n"
           "  --seeds K            play seeds 1..K of every level (default 50)\n"
           "  --policy P           the bot's policy, greedy or random (default greedy)\n"
           "  --chainfall PATH     the game binary (default: chainfall beside this tool)\n"
           "  --jobs J             runs at once (default: the cores this process may use)\n"
           "  --time-limit SEC     kill a run still going after SEC seconds (default 300)\n"
           "  --frames F           pass --frames F on to every run (default: chainfall's own cap)\n"
           "  --out DIR            folder for balance.md and balance.json (default: here)\n"
           "  --keep-going         after a failed run, still play the rest and write the report\n"
           "  --fail-unfinished    count a run that ends \"unfinished\" as failed\n"
           "  --help               show this text\n"
           "A run fails when it exits non-zero, prints no valid summary or is killed; the tool then\n"
           "names it with the end of its stderr and exits with status 1.\n"
           "A balance.md written again keeps everything from its line\n" +
           std::string(kNotesMarker) + " on, below the new table.\n";
}

std::optional<BalanceOptions> ParseBalanceOptions(const std::vector<std::string>& args, std::string& error) {
    BalanceOptions o;
    o.levels.resize(kShippedLevels);
    std::iota(o.levels.begin(), o.levels.end(), 1);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad option after --help still ends in an error.
            o.help = true;
        } else if (a == "--levels") {
            if (!TakeOptionValue(args, i, v, error)) return std::nullopt;
            const auto levels = ParseLevelList(v);
            if (!levels) {
                error = "--levels takes level numbers >= 1 such as 1-12 or 1,4,7-9, not '" + v + "'";
                return std::nullopt;
            }
            o.levels = *levels;
        } else if (a == "--seeds") {
            if (!TakeWholeNumber(args, i, 1, o.seeds, error)) return std::nullopt;
        } else if (a == "--policy") {
            if (!TakeOptionValue(args, i, v, error)) return std::nullopt;
            if (v != "greedy" && v != "random") {
                error = "--policy takes greedy or random, not '" + v + "'";
                return std::nullopt;
            }
            o.policy = v;
        } else if (a == "--chainfall") {
            if (!TakeOptionValue(args, i, o.chainfall, error)) return std::nullopt;
        } else if (a == "--jobs") {
            if (!TakeWholeNumber(args, i, 1, o.jobs, error)) return std::nullopt;
        } else if (a == "--time-limit") {
            if (!TakeOptionValue(args, i, v, error)) return std::nullopt;
            // isfinite is needed because infinity is > 0 and NaN makes `<= 0` false, so the last
            // test alone would let both through.
            if (!ParseOptionNumber(v, o.timeLimitSeconds) || !std::isfinite(o.timeLimitSeconds) || o.timeLimitSeconds <= 0) {
                error = "--time-limit takes seconds > 0, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!TakeWholeNumber(args, i, 1, o.frames, error)) return std::nullopt;
        } else if (a == "--out") {
            if (!TakeOptionValue(args, i, o.outDir, error)) return std::nullopt;
        } else if (a == "--keep-going") {
            o.keepGoing = true;
        } else if (a == "--fail-unfinished") {
            o.failUnfinished = true;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace tools::balance
