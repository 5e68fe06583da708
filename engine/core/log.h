#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's debug log. Every line goes to stderr and, once a file is attached, to a log
// file under the data folder; tests attach a capture sink to check what was said.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Lines below this level are dropped (stderr and file); sinks still see everything.
    static void SetMinimumLevel(LogLevel level);
    // Appends every line to this file; an empty path detaches. Returns false if it cannot open.
    static bool AttachFile(const std::string& path);
    static void SetStderrEnabled(bool enabled);

    // A sink receives every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects log lines for the lifetime of the object; tests use it to check that a message was
// (or was not) written.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of captured lines containing the text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace engine

// Programming errors: the message says how to fix the call site.
#define ASSERT(cond, msg)                                                                     \
    do {                                                                                      \
        if (!(cond)) ::engine::detail::AssertFailed(#cond, msg, __FILE__, __LINE__);          \
    } while (0)

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* cond, std::string_view msg, const char* file, int line);
}
