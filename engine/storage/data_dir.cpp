#include "engine/storage/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

// An unset variable and an empty one mean the same to the XDG rules.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

Result<std::filesystem::path> Resolve() {
    if (!Override().empty()) return Override();
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        // A relative XDG path is invalid and must be ignored; honouring it would scatter
        // settings into whatever folder the game happened to start in.
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "chainfall";
    }
    if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "chainfall";
    return Error{"", "", "no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set"};
}

}  // namespace

void SetDataDirOverride(std::filesystem::path folder) { Override() = std::move(folder); }

Result<std::filesystem::path> DataDir() {
    auto folder = Resolve();
    if (!folder) return folder;
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    // create_directories reports no error when the path exists as a plain file, so check.
    if (ec || !std::filesystem::is_directory(*folder, ec))
        return Error{folder->string(), "",
                     ec ? "cannot create the data folder: " + ec.message()
                        : std::string("cannot create the data folder: a file of that name is in the way")};
    return folder;
}

}  // namespace engine
