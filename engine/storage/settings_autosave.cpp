/*
 * One system object, made on the first Install, passes the end-of-frame and quit hooks to
 * PlayerPrefs::SaveIfDirty, so a frame without changed settings writes nothing.
 */
#include "engine/storage/settings_autosave.h"

#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/storage/player_prefs.h"

namespace engine {

SettingsAutosave::SettingsAutosave() = default;

void SettingsAutosave::Install() {
    // Never destroyed, like the runtime it joins.
    static SettingsAutosave* autosave = new SettingsAutosave();
    Runtime::Get().AddSystem(autosave);
}

int SettingsAutosave::systemOrder() const { return system_order::kSettingsSave; }

void SettingsAutosave::OnEndOfFrame() { PlayerPrefs::SaveIfDirty(); }

void SettingsAutosave::OnQuit() { PlayerPrefs::SaveIfDirty(); }

}  // namespace engine
