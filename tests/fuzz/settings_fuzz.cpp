// Feeds arbitrary bytes to the settings loader, in memory and as settings.json on disk.
// Nothing may crash, whatever loads must save and load back to the same values, and a save
// after any load must leave a file the next run reads directly.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/settings_store.h"

namespace {

using engine::SettingsStore;

// One folder for the whole run, emptied before each input and removed at exit. In memory when
// the machine offers it: every save flushes to disk, which on a real disk would make the
// flushes, not the loader, what the run spends its time on.
class FuzzFolder {
public:
    FuzzFolder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "chainfall-settings-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void Empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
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
    {
        std::ofstream out(folder.path() / "settings.json", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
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
