#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/result.h"

namespace engine {

// The player's key/value settings (progress, options, unlocks) held in memory and written to
// one JSON file in a folder. Values are typed: an int stays an int, and reading it as another
// type gives the default. Writes are atomic and keep the previous good file, so neither a crash
// nor a torn write can lose what was saved before.
//
// File layout, `settings.json`:
//   {"version": 1,
//    "values": {"coins": {"type": "int", "value": 3},
//               "volume": {"type": "float", "value": 0.5},
//               "name": {"type": "string", "value": "ada"}}}
// Beside it: `settings.json.bak` (the previous good file), `settings.json.tmp` (a write in
// progress) and, after a file was found unreadable, `settings.json.corrupt-<UTC time>`.
class SettingsStore {
public:
    enum class LoadSource {
        NoFile,           // first run: neither settings.json nor the backup exists
        Primary,          // settings.json was read
        Backup,           // settings.json was missing or unreadable; the backup was read
        NothingReadable,  // files exist but none could be read: started empty, bad files moved aside
    };

    // An empty folder makes a store that lives in memory only; saving it reports an error.
    explicit SettingsStore(std::filesystem::path folder);
    // A store that is meant to live in memory only (a headless run that keeps nothing): saving
    // it succeeds and writes nothing. A store with an empty folder instead reports every save
    // as failed, since there it is the folder that went missing.
    static std::unique_ptr<SettingsStore> InMemory();

    // Replaces the values with what the folder holds. Never fails: what cannot be read is
    // logged, moved aside and replaced by the backup or by nothing.
    LoadSource Load();

    // Replaces the values with a settings document; on an error the values are left as they
    // were. Entries this build cannot use (unknown type, malformed, out of range) are skipped
    // with one log line each but kept, so the next save writes them back unchanged.
    Status LoadFromBytes(std::string_view bytes);
    // The settings document that Save would write.
    std::string ToBytes() const;

    // Missing key or a value of another type: the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Keys and strings must be valid UTF-8, and floats finite (the file cannot hold NaN or
    // infinity); a value that breaks this is refused with a log line and the old one stays.
    // Each returns whether the value was taken.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since the last good write. On failure the values
    // stay dirty, so the next call tries again; the error is logged once per streak.
    Status Save();
    // The end-of-frame and quit hook: Save without anything escaping. Returns whether
    // everything is on disk.
    bool SaveIfDirty() noexcept;

    bool dirty() const { return dirty_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path filePath() const;
    std::filesystem::path backupPath() const;

private:
    using Value = std::variant<int, float, std::string>;

    bool Put(std::string_view key, Value value);
    Status WriteFile();
    void MoveAside(const std::filesystem::path& bad) const;

    std::filesystem::path folder_;
    std::map<std::string, Value, std::less<>> values_;
    // Entries from the file this build cannot use (unknown type, value out of range), as JSON
    // text, written back as they came so a newer build's data survives a run of an older one.
    std::map<std::string, std::string, std::less<>> foreign_;
    bool dirty_ = false;
    bool memoryOnly_ = false;
    // settings.json on disk is known to be good (we read it or wrote it), so it may become the
    // backup. A file we could not read must never replace a good backup.
    bool primaryGood_ = false;
    std::string lastSaveError_;
};

}  // namespace engine
