#include "engine/storage/settings_autosave.h"

#include "engine/core/runtime.h"
#include "engine/storage/player_prefs.h"

namespace engine {

SettingsAutosave::SettingsAutosave() { Runtime::Get().AddSystem(this); }

void SettingsAutosave::Install() { static SettingsAutosave autosave; }

void SettingsAutosave::OnEndOfFrame() { PlayerPrefs::SaveIfDirty(); }

void SettingsAutosave::OnQuit() { PlayerPrefs::SaveIfDirty(); }

}  // namespace engine
