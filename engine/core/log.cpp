/*
 * Keeps one process-wide log state behind a mutex and passes each line to stderr, an optional file
 * and the registered sinks. Write applies the level filter to stderr and the file, copies the sink
 * list under the lock and calls the copies after releasing it. LogCapture is one such sink,
 * registered for the lifetime of its object.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::ofstream file;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

// Built on first use, so code running during static initialisation can already log.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.minimum) {
            if (s.toStderr) fmt::print(stderr, "[{}] {}\n", LevelName(level), message);
            if (s.file.is_open()) {
                s.file << '[' << LevelName(level) << "] " << message << '\n';
                // Flushed per line because std::abort, which ends AssertFailed, need not write out
                // buffered stream data.
                s.file.flush();
            }
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so a sink may log or remove itself.
    for (auto& sink : sinks) sink(level, message);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

bool Log::AttachFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so the old file is closed first; with an empty
    // path this close is the whole job.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not handed out again, so removing an id twice does nothing.
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture()
    : id_(Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(std::string_view text) const {
    // Counts lines, not occurrences: "a a" counts once for "a". An empty text matches each line.
    int n = 0;
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

namespace detail {
void AssertFailed(const char* cond, std::string_view msg, const char* file, int line) {
    // Bypasses Write, so the message needs no lock and appears even when stderr output is
    // disabled; sinks do not receive it.
    fmt::print(stderr, "assertion failed: {} ({}:{}): {}\n", cond, file, line, msg);
    std::fflush(stderr);
    std::abort();
}
}  // namespace detail

}  // namespace engine
