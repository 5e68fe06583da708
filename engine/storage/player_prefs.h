#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/settings_store.h"

namespace engine {

// The class-wide settings API game code uses (`PlayerPrefs::SetInt("coins", 3)`), over one
// SettingsStore. Changes are written at the end of the frame in which they happen and on quit
// (see SettingsAutosave); Save() writes at once.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, int value);
    // NaN and infinity are refused with a log line; the old value stays.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes changed values now. A failure is logged and the values stay dirty for the next try.
    static void Save();

    // The store behind the API. Without one attached, the first use opens the store in
    // DataDir() (so set the --data-dir override before that) and loads it; if there is no
    // usable data folder the values live in memory only, with one error in the log.
    static SettingsStore& store();
    // Puts a store (already loaded) behind the API; the previous one is saved first if dirty.
    // nullptr detaches, and the next use opens the default store again.
    static void Use(std::unique_ptr<SettingsStore> store);
    // The frame-end hook: saves the attached store if dirty, and opens none.
    static bool SaveIfDirty() noexcept;
};

}  // namespace engine
