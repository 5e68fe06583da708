/*
 * Makes the engine's by-name lookups aware of what this part of the game defines: components,
 * methods that buttons call, asset records and enums. The values returned by the type lookups are
 * dropped, since making the call is what counts. No scene or level object is touched here, but the
 * call has to come before loading content that names these types.
 */
#include "game/core/register_core_types.h"

#include "engine/core/component_type.h"
#include "engine/core/method_registry.h"
#include "engine/serial/reflect.h"
#include "game/core/ad_events.h"
#include "game/core/boost_type.h"
#include "game/core/counter.h"
#include "game/core/events_listener.h"
#include "game/core/floating_score.h"
#include "game/core/game_settings_scriptable.h"
#include "game/core/game_state.h"
#include "game/core/hide_after_seconds.h"
#include "game/core/init_script.h"
#include "game/core/level_end_menu.h"
#include "game/core/level_goal.h"
#include "game/core/level_manager.h"
#include "game/core/level_scriptable.h"
#include "game/core/map_level_stars.h"
#include "game/core/moves.h"
#include "game/core/moves_label.h"
#include "game/core/moves_time.h"
#include "game/core/music_base.h"
#include "game/core/pre_play_banner.h"
#include "game/core/pref_key.h"
#include "game/core/progress_bar_script.h"
#include "game/core/social_placeholders.h"
#include "game/core/sound_base.h"
#include "game/core/target_gui.h"

namespace game {

// A new component that scenes name, or a new method that buttons call by name, needs its own entry
// here.
void RegisterCoreTypes() {
    engine::ComponentTypeOf<SoundBase>();
    engine::ComponentTypeOf<MusicBase>();
    engine::ComponentTypeOf<LevelManager>();
    engine::ComponentTypeOf<InitScript>();
    engine::ComponentTypeOf<EventsListener>();
    engine::ComponentTypeOf<PrePlayBanner>();
    engine::ComponentTypeOf<TargetGUI>();
    engine::ComponentTypeOf<ProgressBarScript>();
    engine::ComponentTypeOf<Counter_>();
    engine::ComponentTypeOf<Moves>();
    engine::ComponentTypeOf<MovesLabel>();
    engine::ComponentTypeOf<MovesTime>();
    engine::ComponentTypeOf<HideAfterSeconds>();
    engine::ComponentTypeOf<FloatingScore>();
    engine::ComponentTypeOf<LevelEndMenu>();
    engine::ComponentTypeOf<MapLevelStars>();
    // These three are mere on/off switches, yet scenes still carry them, so their names must
    // resolve like those of working components.
    engine::ComponentTypeOf<FacebookManager>();
    engine::ComponentTypeOf<PlayFabManager>();
    engine::ComponentTypeOf<FriendsOnMap>();
    // Methods the map's level buttons call by name.
    engine::MethodRegistry::Register("StartLevel", &LevelManager::StartLevel);
    // The quoted name is independent of the C++ one: a method may be renamed in code as long as
    // the string still matches what the content says.
    engine::MethodRegistry::Register("MenuPlayEvent", &LevelManager::MenuPlayEvent);
    engine::MethodRegistry::Register("NoMatches", &LevelManager::NoMatches);
    // Methods the buttons of the win and fail panels call by name.
    engine::MethodRegistry::Register("Next", &LevelEndMenu::Next);
    engine::MethodRegistry::Register("Retry", &LevelEndMenu::Retry);
    engine::MethodRegistry::Register("Map", &LevelEndMenu::Map);
    // Asset records are named by their "type" in content; a static library only keeps the
    // registration of what the program references, so they are referenced here.
    engine::TypeOf<GameSettingsScriptable>();
    engine::TypeOf<LevelScriptable>();
    engine::TypeOf<AdEvents>();
    engine::TypeOf<PrefKey>();
    // Enums have a lookup of their own, EnumOf, and are referenced for the same reason as the
    // records above.
    engine::EnumOf<GameState>();
    engine::EnumOf<AdType>();
    engine::EnumOf<LIMIT>();
    engine::EnumOf<Target>();
    engine::EnumOf<BoostType>();
}

}  // namespace game
