// Feeds arbitrary bytes to the settings loader, in memory and as settings.json on disk.
// Nothing may crash, whatever loads must save and load back to the same values, and a save
// after any load must leave a file the next run reads directly.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::SettingsStore;

// Where the run's one folder goes (emptied before each input, removed at exit): in memory when
// the machine offers it, since every save flushes to disk, which on a real disk would make the
// flushes, not the loader, what the run spends its time on.
std::filesystem::path FuzzFolderBase() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testing_support::TempDir folder("settings-fuzz", FuzzFolderBase());
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // In memory: a document that loads writes out as one that loads to the same thing.
    SettingsStore parsed({});
    const bool readable = parsed.LoadFromBytes(bytes).ok();
    if (readable) {
        const std::string once = parsed.ToBytes();
        SettingsStore again({});
        Check(again.LoadFromBytes(once).ok());
        Check(again.ToBytes() == once);
    }

    // On disk, through the same path the game takes at start-up.
    folder.Empty();
    folder.Write("settings.json", bytes);
    SettingsStore store(folder.path());
    const auto source = store.Load();
    Check(readable ? source == SettingsStore::LoadSource::Primary
                   : source == SettingsStore::LoadSource::NothingReadable);
    store.SetInt("fuzz", 1);
    Check(store.Save().ok());
    SettingsStore reloaded(folder.path());
    Check(reloaded.Load() == SettingsStore::LoadSource::Primary);
    Check(reloaded.ToBytes() == store.ToBytes());
    return 0;
}
