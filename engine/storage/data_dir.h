#pragma once
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

// Where the player's own files live (settings, logs, caches). The --data-dir option wins;
// otherwise the XDG data folder, otherwise ~/.local/share. The folder is created when asked for.
//
// Resolution order:
//   1. the override set by SetDataDirOverride (non-empty)
//   2. $XDG_DATA_HOME/chainfall   (only if set to an absolute path, as the XDG rules require)
//   3. $HOME/.local/share/chainfall
// An error comes back if none applies or the folder cannot be created.
Result<std::filesystem::path> DataDir();

// An empty path removes the override. Call before anything opens files in the data folder.
void SetDataDirOverride(std::filesystem::path folder);

}  // namespace engine
