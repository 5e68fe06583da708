#include "game/core/register_core_types.h"

#include "engine/core/component_type.h"
#include "engine/core/method_registry.h"
#include "engine/serial/reflect.h"
#include "game/core/ad_events.h"
#include "game/core/boost_type.h"
#include "game/core/events_listener.h"
#include "game/core/game_settings_scriptable.h"
#include "game/core/game_state.h"
#include "game/core/init_script.h"
#include "game/core/level_goal.h"
#include "game/core/level_manager.h"
#include "game/core/level_scriptable.h"
#include "game/core/music_base.h"
#include "game/core/pre_play_banner.h"
#include "game/core/pref_key.h"
#include "game/core/social_placeholders.h"
#include "game/core/sound_base.h"
#include "game/core/target_gui.h"

namespace game {

void RegisterCoreTypes() {
    engine::ComponentTypeOf<SoundBase>();
    engine::ComponentTypeOf<MusicBase>();
    engine::ComponentTypeOf<LevelManager>();
    engine::ComponentTypeOf<InitScript>();
    engine::ComponentTypeOf<EventsListener>();
    engine::ComponentTypeOf<PrePlayBanner>();
    engine::ComponentTypeOf<TargetGUI>();
    engine::ComponentTypeOf<FacebookManager>();
    engine::ComponentTypeOf<PlayFabManager>();
    engine::ComponentTypeOf<FriendsOnMap>();
    // Methods the map's level buttons call by name.
    engine::MethodRegistry::Register("StartLevel", &LevelManager::StartLevel);
    engine::MethodRegistry::Register("MenuPlayEvent", &LevelManager::MenuPlayEvent);
    engine::MethodRegistry::Register("NoMatches", &LevelManager::NoMatches);
    // Asset records are named by their "type" in content; a static library only keeps the
    // registration of what the program references, so they are referenced here.
    engine::TypeOf<GameSettingsScriptable>();
    engine::TypeOf<LevelScriptable>();
    engine::TypeOf<AdEvents>();
    engine::TypeOf<PrefKey>();
    engine::EnumOf<GameState>();
    engine::EnumOf<AdType>();
    engine::EnumOf<LIMIT>();
    engine::EnumOf<Target>();
    engine::EnumOf<BoostType>();
}

}  // namespace game
