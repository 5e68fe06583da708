#pragma once
#include "engine/serial/reflect.h"
#include "game/core/game_state.h"

namespace game {

// Which advert a placement rule shows.
enum class AdType : int {
    AdmobInterstitial = 0,
    ChartboostInterstitial = 1,
    EngineAdsVideo = 2,
    AdmobRewardVideo = 3,  // no placement shows it; rewarded videos are asked for by buttons
};

// One placement rule of the game settings asset: show `adType` on every `everyLevel`-th entry
// into `gameEvent`, counting from `calls`. The game loads the rules with the asset and shows
// no adverts from them itself.
struct AdEvents {
    GameState gameEvent = GameState::Map;
    AdType adType = AdType::AdmobInterstitial;
    int everyLevel = 1;  // at least 1 in shipped settings
    int calls = 0;
};

}  // namespace game

REFLECT_ENUM(game::AdType, AdmobInterstitial, ChartboostInterstitial, EngineAdsVideo, AdmobRewardVideo)
REFLECT(game::AdEvents, gameEvent, adType, everyLevel, calls)
