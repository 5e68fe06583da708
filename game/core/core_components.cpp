#include "game/core/core_components.h"

#include "engine/core/component_type.h"
#include "engine/serial/reflect.h"
#include "game/core/ad_events.h"
#include "game/core/game_settings_scriptable.h"
#include "game/core/game_state.h"
#include "game/core/level_scriptable.h"
#include "game/core/music_base.h"
#include "game/core/pref_key.h"
#include "game/core/sound_base.h"

namespace game {

void RegisterCoreComponents() {
    engine::ComponentTypeOf<SoundBase>();
    engine::ComponentTypeOf<MusicBase>();
    // Asset records are named by their "type" in content; a static library only keeps the
    // registration of what the program references, so they are referenced here.
    engine::TypeOf<GameSettingsScriptable>();
    engine::TypeOf<LevelScriptable>();
    engine::TypeOf<AdEvents>();
    engine::TypeOf<PrefKey>();
    engine::EnumOf<GameState>();
    engine::EnumOf<AdType>();
}

}  // namespace game
