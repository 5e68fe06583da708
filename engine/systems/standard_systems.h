#pragma once

namespace engine {

struct StandardSystemsOptions {
    // Saving dirty settings at the end of each frame and on quit; off when there is no data
    // folder to write them to.
    bool saveSettings = true;
};

// Installs the engine systems a game's frame runs: input, service reports, audio clocks,
// physics, animation, UI, rendering and the settings save. Each runs at its points of the
// frame in the order engine/core/system_order.h gives, whatever the order of installation.
// Installing again does nothing.
void InstallStandardSystems(const StandardSystemsOptions& options = {});

}  // namespace engine
