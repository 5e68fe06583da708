/*
 * Installs the engine's systems one after another, with the settings autosave left to the caller's
 * options.
 */
#include "engine/systems/standard_systems.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/services/deferred_reports.h"
#include "engine/storage/settings_autosave.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InstallStandardSystems(const StandardSystemsOptions& options) {
    InputSystem::Install();
    DeferredReports::Install();
    AudioSystem::Install();
    PhysicsWorld::Install();
    AnimationSystem::Install();
    UiSystem::Install();
    RenderSystem::Install();
    // A store with an empty folder reports its saves as failed, so a run without one turns this
    // off.
    if (options.saveSettings) SettingsAutosave::Install();
}

}  // namespace engine
