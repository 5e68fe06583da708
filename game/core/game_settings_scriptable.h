#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/serial/reflect.h"
#include "game/core/ad_events.h"

namespace game {

// The game's economy and service switches: one asset, read-only at run time. The level and
// player controllers take its values by copying every field whose name matches one of their
// own (engine::CopyFieldsByName), so a field renamed here silently stops reaching them; the
// names below are the ones the controllers spell.
struct GameSettingsScriptable {
    static constexpr const char* kResourcePath = "Settings/GameSettingsScriptable";

    int CapOfLife = 5;
    // The time to regenerate one life is the sum of the three parts (RestLifePeriodSeconds).
    float TotalTimeForRestLifeHours = 0.0f;
    float TotalTimeForRestLifeMin = 15.0f;
    float TotalTimeForRestLifeSec = 60.0f;
    int FirstGems = 20;
    int rewardedGems = 5;
    bool losingLifeEveryGame = false;
    int CostIfRefill = 12;
    int FailedCost = 0;
    int ExtraFailedMoves = 5;
    engine::Color levelColor = engine::Color::clear();
    bool enableEngineAds = false;
    bool enableGoogleMobileAds = false;
    bool enableChartboostAds = false;
    bool FacebookEnable = false;
    bool PlayFab = false;
    std::string admobUIDBannerAndroid;
    std::string admobUIDBannerIOS;
    std::string admobUIDAndroid;
    std::string admobUIDIOS;
    std::string admobUIDRewardAndroid;
    std::string admobUIDRewardIOS;
    int ShowRateEvery = 0;  // 0: never ask for a rating
    std::string RateURL;
    std::string RateURLIOS;
    std::vector<AdEvents> adsEvents;

    // Hours x 3600 + minutes x 60 + seconds: the defaults make 960 s, not 900 s.
    float RestLifePeriodSeconds() const;
};

// Hours x 3600 + minutes x 60 + seconds, in float as the life timer counts.
float RestLifePeriodSeconds(float hours, float minutes, float seconds);

// The shipped asset, loaded and cached by the resource system; null (and one log line) when
// the content has none.
std::shared_ptr<GameSettingsScriptable> LoadGameSettings();

}  // namespace game

REFLECT(game::GameSettingsScriptable, CapOfLife, TotalTimeForRestLifeHours, TotalTimeForRestLifeMin,
        TotalTimeForRestLifeSec, FirstGems, rewardedGems, losingLifeEveryGame, CostIfRefill, FailedCost,
        ExtraFailedMoves, levelColor, enableEngineAds, enableGoogleMobileAds, enableChartboostAds, FacebookEnable,
        PlayFab, admobUIDBannerAndroid, admobUIDBannerIOS, admobUIDAndroid, admobUIDIOS, admobUIDRewardAndroid,
        admobUIDRewardIOS, ShowRateEvery, RateURL, RateURLIOS, adsEvents)
