/*
 * Puts raw bytes on disk and reads them back, lists files by name prefix and records log output,
 * so a test can check both what was stored and what was reported. LevelCapture registers a log
 * sink when constructed and removes it when destroyed. In between, the sink copies lines with
 * their level into one list, which the counting and searching methods scan and Clear empties.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace storage_test {

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files in the folder whose names start with the prefix.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                            std::string_view prefix) {
    std::vector<std::filesystem::path> out;
    // Directory order is unspecified, so callers cannot rely on which match comes first; a missing
    // folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
    return out;
}

// Log lines with their level, for checks that a problem was reported as a warning or an error.
class LevelCapture {
public:
    LevelCapture()
        : id_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
              lines_.emplace_back(level, std::string(line));
          })) {}
    ~LevelCapture() { engine::Log::RemoveSink(id_); }
    // The sink captures this object's address and the destructor removes it by id, so a copy would
    // remove the same id a second time.
    LevelCapture(const LevelCapture&) = delete;
    LevelCapture& operator=(const LevelCapture&) = delete;

    int Count(engine::LogLevel level, std::string_view text = {}) const {
        int n = 0;
        for (const auto& [l, line] : lines_)
            if (l == level && line.find(text) != std::string::npos) ++n;
        return n;
    }
    int CountAtLeast(engine::LogLevel level) const {
        int n = 0;
        for (const auto& [l, line] : lines_)
            if (l >= level) ++n;
        return n;
    }
    void Clear() { lines_.clear(); }
    // The first line holding a control character or bytes that are not UTF-8; empty if none.
    std::string FirstUnprintableLine() const {
        for (const auto& [l, line] : lines_) {
            bool bad = false;
            // The cast matters where char is signed: byte 0xC3 of a UTF-8 letter would otherwise
            // be negative and count as a control character.
            for (char ch : line) bad |= static_cast<unsigned char>(ch) < 0x20;
            // dump throws on invalid UTF-8 under its default error handling; the text it returns
            // is not needed.
            try {
                (void)nlohmann::json(line).dump();
            } catch (const nlohmann::json::exception&) {
                bad = true;
            }
            if (bad) return line;
        }
        return {};
    }

private:
    int id_;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

}  // namespace storage_test
