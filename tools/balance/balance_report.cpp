/*
 * Turns a finished BalanceTable and its ReportContext into balance.md for people and balance.json
 * for programs. WriteBalanceReport drives it: it makes the folder, reads the old balance.md,
 * builds the new Markdown, joins the old notes to it through WithNotes and writes both files. The
 * old report has to be read first, since the write replaces the file that holds those notes.
 * BalanceMarkdown and BalanceJson only build values and touch no files; the Markdown rounds its
 * figures, while the JSON keeps them as stored and adds an entry for each run.
 */
#include "tools/balance/balance_report.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "tools/balance/progress_bar.h"
#include "tools/balance/report_notes.h"

namespace tools::balance {

namespace {

using nlohmann::json;

// A dash marks a mean that has no value, which keeps it apart from a real 0. `decimals` fills the
// inner braces: 2.346 with 2 gives "2.35".
std::string Fixed(const std::optional<double>& value, int decimals) {
    return value ? fmt::format("{:.{}f}", *value, decimals) : "–";
}

std::string Percent(const std::optional<double>& rate) { return rate ? fmt::format("{:.0f}%", *rate * 100.0) : "–"; }

// null rather than 0, or a reader of the JSON could not tell a missing mean from a mean of zero.
json Optional(const std::optional<double>& value) { return value ? json(*value) : json(nullptr); }

// Seeds 1, 2, 3 become "seeds 1–3"; 1, 3 has a gap and is listed as "seeds 1, 3"; a lone 5 gives
// "seeds 5", since a range needs two ends.
std::string SeedsText(const std::vector<uint64_t>& seeds) {
    if (seeds.empty()) return "no seeds";
    bool consecutive = true;
    for (size_t i = 1; i < seeds.size(); ++i) consecutive = consecutive && seeds[i] == seeds[i - 1] + 1;
    if (consecutive && seeds.size() > 1) return fmt::format("seeds {}–{}", seeds.front(), seeds.back());
    return fmt::format("seeds {}", fmt::join(seeds, ", "));
}

std::string VersionText(const BalanceTable& table) {
    const auto versions = table.Versions();
    return versions.empty() ? "unknown" : fmt::format("{}", fmt::join(versions, ", "));
}

// Markdown table cells cannot hold a bar or a line break.
std::string Cell(std::string text) {
    for (char& c : text)
        if (c == '|' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// Written beside the file and then renamed over it, so a write that fails part way leaves the
// old file (and the notes in it) as it was.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::filesystem::path temporary = path;
    // += extends the file name itself, balance.md to balance.md.new, where /= would name an entry
    // below it. The rename then stays within one folder.
    temporary += ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the last buffered bytes, so a full disk shows in `out` before the rename is
    // decided.
    out.close();
    std::error_code renamed;
    if (out) std::filesystem::rename(temporary, path, renamed);
    if (out && !renamed) return true;
    error = "cannot write " + path.string() + (renamed ? ": " + renamed.message() : "");
    std::filesystem::remove(temporary, renamed);
    return false;
}

// The report a new one replaces: empty when there is none yet; nothing when it is there but
// cannot be read, since writing over it would lose its notes.
std::optional<std::string> PreviousReport(const std::filesystem::path& path, std::string& error) {
    std::error_code looked;
    const bool there = std::filesystem::exists(path, looked);
    // A missing file is no error to exists, so `looked` is set only when the lookup itself failed;
    // that case falls through and is refused below.
    if (!there && !looked) return std::string();
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (looked || !in.is_open() || in.bad()) {
        error = "cannot read the report it replaces, whose notes would be lost: " + path.string();
        return std::nullopt;
    }
    return text;
}

}  // namespace

// Joins the arguments into one line, quoted the way a POSIX shell reads them. An argument it's
// comes out as 'it'\''s', and an empty one as '' so that it does not vanish from the line.
std::string CommandLineText(const std::vector<std::string>& command) {
    std::string text;
    for (const std::string& arg : command) {
        if (!text.empty()) text += ' ';
        const bool plain = !arg.empty() && arg.find_first_not_of(
                                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                               "0123456789-_./=,:+") == std::string::npos;
        if (plain) {
            text += arg;
            continue;
        }
        text += '\'';
        for (char c : arg) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        text += '\'';
    }
    return text;
}

std::string BalanceMarkdown(const BalanceTable& table, const ReportContext& context) {
    const auto stats = table.Stats();
    int runs = 0;
    // A level's `runs` leaves out the failed ones, so both are added to get the number played: 48
    // and 2 make 50.
    for (const LevelStats& s : stats) runs += s.runs + s.failed;

    std::string md = fmt::format("# Balance: {} bot, {}\n\n", context.policy, SeedsText(context.seeds));
    // The two spaces before the line break are a Markdown hard break, so the command stands on a
    // line of its own.
    md += fmt::format("`{}`  \nchainfall {} ({}), {} runs at once on {} cores, {} runs in {:.1f} s ({}).\n\n",
                      CommandLineText(context.command), VersionText(table), context.chainfall, context.jobs,
                      context.cores, runs, context.totalSeconds, FormatDuration(context.totalSeconds));
    md += fmt::format(
        "Target band: a win rate from {:.0f}% to {:.0f}%. Moves left, stars and score are means over the won "
        "runs; \"stars 0/1/2/3\" counts the won runs by stars. \"wall s\" is the mean time of one run, "
        "\"level s\" the time the level's runs took together with {} at once.\n\n",
        kBandLowest * 100, kBandHighest * 100, context.jobs);
    // Header, alignment line and the row format below each hold 13 cells and have to change
    // together.
    md +=
        "| level | runs | won | win rate | moves left | stars | stars 0/1/2/3 | score | wall s | level s "
        "| unfinished | failed | flag |\n";
    md += "|---:|---:|---:|---:|---:|---:|:---:|---:|---:|---:|---:|---:|---|\n";
    for (const LevelStats& s : stats) {
        md += fmt::format("| {} | {} | {} | {} | {} | {} | {}/{}/{}/{} | {} | {} | {:.1f} | {} | {} | {} |\n", s.level,
                          s.runs, s.won, Percent(s.winRate), Fixed(s.meanMovesLeft, 1), Fixed(s.meanStars, 2),
                          s.wonWithStars[0], s.wonWithStars[1], s.wonWithStars[2], s.wonWithStars[3],
                          Fixed(s.meanScore, 0), Fixed(s.meanWallSeconds, 2), s.levelSeconds, s.unfinished, s.failed,
                          BandFlagText(s.flag));
    }

    const auto failures = table.Failures();
    if (!failures.empty()) {
        md += fmt::format("\n## Failed runs ({})\n\n", failures.size());
        for (const RunRecord* r : failures) {
            md += fmt::format("- level {} seed {}: {}\n", r->level, r->seed, Cell(r->failure));
            if (!r->errLines.empty()) {
                // Two spaces of indent keep the fenced block inside the list item above it.
                md += "  ```\n";
                for (const std::string& line : r->errLines) md += "  " + Cell(line) + "\n";
                md += "  ```\n";
            }
        }
    }
    return md;
}

json BalanceJson(const BalanceTable& table, const ReportContext& context) {
    json levels = json::array();
    for (const LevelStats& s : table.Stats()) {
        levels.push_back({{"level", s.level},
                          {"runs", s.runs},
                          {"won", s.won},
                          {"lost", s.lost},
                          {"unfinished", s.unfinished},
                          {"failed", s.failed},
                          {"win_rate", Optional(s.winRate)},
                          {"mean_moves_left", Optional(s.meanMovesLeft)},
                          {"mean_stars", Optional(s.meanStars)},
                          {"won_with_stars", s.wonWithStars},
                          {"mean_score", Optional(s.meanScore)},
                          {"mean_wall_seconds", Optional(s.meanWallSeconds)},
                          {"level_seconds", s.levelSeconds},
                          {"in_band", s.flag == BandFlag::InBand},
                          {"flag", BandFlagText(s.flag)}});
    }
    json runs = json::array();
    for (const RunRecord& r : table.records()) {
        json run = {{"level", r.level}, {"seed", r.seed}, {"wall_seconds", r.wallSeconds}};
        // A run without a summary gets none of these keys, so a reader has to test for "result"
        // first.
        if (r.summary) {
            run["result"] = RunResultName(r.summary->result);
            run["moves_used"] = r.summary->movesUsed;
            run["moves_left"] = r.summary->movesLeft;
            run["score"] = r.summary->score;
            run["stars"] = r.summary->stars;
            run["diamonds_collected"] = r.summary->diamondsCollected;
            run["diamonds_needed"] = r.summary->diamondsNeeded;
            run["frames"] = r.summary->frames;
            run["simulated_seconds"] = r.summary->simulatedSeconds;
        }
        // Tested apart from the summary: a run that has both keeps its result beside the failure
        // text.
        if (r.failed()) {
            run["failure"] = r.failure;
            // Raw bytes from the child: dumped with bad UTF-8 replaced, never thrown on.
            run["stderr"] = r.errLines;
        }
        runs.push_back(std::move(run));
    }
    const auto versions = table.Versions();
    // "version" is a single value when the table holds exactly one, and an array when there are
    // several or none, so a reader has to accept both forms.
    return {{"command", context.command},
            {"command_line", CommandLineText(context.command)},
            {"chainfall", context.chainfall},
            {"version", versions.size() == 1 ? json(versions.front()) : json(versions)},
            {"policy", context.policy},
            {"seeds", context.seeds},
            {"jobs", context.jobs},
            {"cores", context.cores},
            {"total_seconds", context.totalSeconds},
            {"band", {{"lowest", kBandLowest}, {"highest", kBandHighest}}},
            {"levels", std::move(levels)},
            {"runs", std::move(runs)}};
}

engine::Status WriteBalanceReport(const std::string& folder, const BalanceTable& table, const ReportContext& context) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return engine::Error{folder, "", "cannot make the report folder: " + made.message()};
    std::string error;
    const std::filesystem::path dir(folder);
    const std::optional<std::string> previous = PreviousReport(dir / "balance.md", error);
    if (!previous) return engine::Error{folder, "", error};
    // The || stops at the first failure: balance.json is tried only once balance.md is in place,
    // so an error there leaves the new balance.md beside whatever balance.json was before.
    if (!WriteFile(dir / "balance.md", WithNotes(BalanceMarkdown(table, context), *previous), error) ||
        !WriteFile(dir / "balance.json",
                   BalanceJson(table, context).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                   error))
        return engine::Error{folder, "", error};
    return engine::Ok{};
}

}  // namespace tools::balance
