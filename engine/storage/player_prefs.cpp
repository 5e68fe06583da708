/*
 * Forwards static calls to one SettingsStore held in a function-local static that starts out null.
 * Value calls go through store(), which opens and loads the default store if none is attached, so
 * even a read can create the data folder. SaveIfDirty looks at the holder directly and therefore
 * never opens one.
 */
#include "engine/storage/player_prefs.h"

#include "engine/core/log.h"
#include "engine/storage/data_dir.h"

namespace engine {
namespace {

std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore& PlayerPrefs::store() {
    auto& current = Current();
    if (!current) {
        auto folder = DataDir();
        if (folder) {
            current = std::make_unique<SettingsStore>(*folder);
        } else {
            Log::Error("settings: {}; settings are kept in memory only this run", folder.error().ToString());
            // With an empty folder Load finds no file and a save of changed values fails, so they
            // stay dirty in memory.
            current = std::make_unique<SettingsStore>(std::filesystem::path{});
        }
        current->Load();
    }
    return *current;
}

void PlayerPrefs::Use(std::unique_ptr<SettingsStore> store) {
    auto& current = Current();
    // Must come before the assignment, which destroys the old store and whatever it had not saved.
    if (current) current->SaveIfDirty();
    current = std::move(store);
}

bool PlayerPrefs::SaveIfDirty() noexcept {
    auto& current = Current();
    // With no store attached there is nothing to save, which counts as success.
    return current ? current->SaveIfDirty() : true;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }
void PlayerPrefs::Save() { (void)store().Save(); }

}  // namespace engine
