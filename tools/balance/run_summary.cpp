/*
 * Turns the stdout of one run into a RunSummary or a single error. ParseRunSummary first checks
 * the shape of the text (one line, valid JSON, an object), then passes the object to a
 * SummaryReader, which reads the fields one after another. The reader remembers the first failure
 * and turns the later reads into no-ops, so the caller asks for the error once, at the end.
 * RunResult has its own pair of functions to and from its JSON words.
 */
#include "tools/balance/run_summary.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json/json_text.h"

namespace tools::balance {

namespace {

using nlohmann::json;

// Reads the fields of one summary object, keeping the first problem met.
class SummaryReader {
public:
    // Keeps a reference and a view, not copies: the object and the origin text must outlive the
    // reader.
    SummaryReader(const json& object, std::string_view origin) : object_(object), origin_(origin) {}

    // Leaves `out` untouched on failure. The range must fit T, since the cast at the end does not
    // check it again. For a count, 3000000000 is above 2147483647 and is refused before any
    // narrowing; 2.0 is refused too, because JSON with a fraction is stored as a float.
    template <typename T>
    void Integer(const char* key, T& out, int64_t least, int64_t most) {
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_number_integer()) return Fail(key, "expected a whole number, got " + Shown(*value));
        // A number beyond int64 arrives as unsigned; such a count is out of range for us anyway.
        if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(most))
            return Fail(key, fmt::format("{} is out of range {}..{}", value->dump(), least, most));
        const int64_t number = value->get<int64_t>();
        if (number < least || number > most)
            return Fail(key, fmt::format("{} is out of range {}..{}", number, least, most));
        out = static_cast<T>(number);
    }
    void Unsigned(const char* key, uint64_t& out) {
        const json* value = Find(key);
        if (!value) return;
        // The JSON parser stores whole numbers from 0 up as unsigned and those below 0 as signed,
        // so this one test also refuses -1.
        if (!value->is_number_unsigned()) return Fail(key, "expected a whole number >= 0, got " + Shown(*value));
        out = value->get<uint64_t>();
    }
    void Seconds(const char* key, double& out) {
        const json* value = Find(key);
        if (!value) return;
        // Takes whole numbers as well as fractions, so a duration of 3 is as good as 3.0.
        if (!value->is_number()) return Fail(key, "expected a number of seconds, got " + Shown(*value));
        const double number = value->get<double>();
        if (!std::isfinite(number) || number < 0) return Fail(key, fmt::format("{} is not a duration >= 0", number));
        out = number;
    }
    void Text(const char* key, std::string& out) {
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_string()) return Fail(key, "expected a string, got " + Shown(*value));
        out = value->get<std::string>();
    }
    void Outcome(const char* key, RunResult& out) {
        std::string name;
        Text(key, name);
        // Text returns nothing, so this is how a missing or mistyped value shows. It also stops
        // here when an earlier field has failed, with `name` still empty.
        if (failed()) return;
        const std::optional<RunResult> result = ParseRunResult(name);
        if (!result) return Fail(key, "expected \"won\", \"lost\" or \"unfinished\", got " + Shown(json(name)));
        out = *result;
    }

    void Fail(std::string_view key, std::string reason) {
        // The first problem wins; later ones are dropped.
        if (error_) return;
        // Appended, not "/" + key: gcc 12's -O3 takes that concatenation for an overlapping copy.
        std::string path = "/";
        path += key;
        error_ = engine::Error{std::string(origin_), std::move(path), std::move(reason)};
    }
    bool failed() const { return error_.has_value(); }
    const engine::Error& error() const { return *error_; }

private:
    const json* Find(const char* key) {
        // Every field reader starts here, so after one failure none of them reads or writes
        // anything more.
        if (failed()) return nullptr;
        const auto found = object_.find(key);
        if (found == object_.end()) {
            Fail(key, "missing");
            return nullptr;
        }
        // Points into `object_`, so it is valid only as long as that object is unchanged.
        return &*found;
    }
    // A value as it appeared, cut short: the text may be anything a broken child printed.
    static std::string Shown(const json& value) {
        // Dumped as JSON, so a line break inside a string shows as an escape and the message stays
        // on one line.
        std::string text = value.dump();
        if (text.size() > 40) text = text.substr(0, 40) + "...";
        return text;
    }

    const json& object_;
    std::string_view origin_;
    std::optional<engine::Error> error_;
};

// The counts land in int fields; this bound keeps the cast in Integer from changing a value.
constexpr int64_t kMostCount = std::numeric_limits<int32_t>::max();

}  // namespace

// The words must match RunResultName, and case counts: "Won" gives nothing.
std::optional<RunResult> ParseRunResult(std::string_view name) {
    if (name == "won") return RunResult::Won;
    if (name == "lost") return RunResult::Lost;
    if (name == "unfinished") return RunResult::Unfinished;
    return std::nullopt;
}

std::string_view RunResultName(RunResult result) {
    switch (result) {
        case RunResult::Won:
            return "won";
        case RunResult::Lost:
            return "lost";
        case RunResult::Unfinished:
            return "unfinished";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default.
    return "unfinished";
}

engine::Result<RunSummary> ParseRunSummary(std::string_view stdoutText, std::string_view origin) {
    const std::string file(origin);
    std::string_view text = stdoutText;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    if (text.empty()) return engine::Error{file, "", "printed no summary on stdout"};
    // The line end of the summary itself is stripped by now, so a newline left here means there is
    // more text around it.
    if (text.find('\n') != std::string_view::npos)
        return engine::Error{file, "", "printed more than one line on stdout; the summary is one line of JSON"};

    auto parsed = engine::ParseJsonText(text, file);
    if (!parsed.ok()) return parsed.error();
    const json& object = parsed.value();
    if (!object.is_object()) return engine::Error{file, "", "the summary is not a JSON object"};

    RunSummary summary;
    SummaryReader read(object, origin);
    // The order of the reads decides which problem is reported: with level 0 and no seed, the
    // error is for /level, out of range 1..2147483647.
    read.Integer("level", summary.level, 1, kMostCount);
    read.Unsigned("seed", summary.seed);
    read.Text("policy", summary.policy);
    read.Outcome("result", summary.result);
    read.Integer("moves_used", summary.movesUsed, 0, kMostCount);
    read.Integer("moves_left", summary.movesLeft, 0, kMostCount);
    read.Integer("score", summary.score, 0, std::numeric_limits<int64_t>::max());
    read.Integer("stars", summary.stars, 0, 3);
    read.Integer("diamonds_collected", summary.diamondsCollected, 0, kMostCount);
    read.Integer("diamonds_needed", summary.diamondsNeeded, 0, kMostCount);
    read.Integer("frames", summary.frames, 0, std::numeric_limits<int64_t>::max());
    read.Seconds("simulated_seconds", summary.simulatedSeconds);
    read.Seconds("wall_seconds", summary.wallSeconds);
    read.Text("version", summary.version);
    // One check covers all the reads above. A partly filled summary is dropped here and never
    // returned.
    if (read.failed()) return read.error();
    return summary;
}

}  // namespace tools::balance
