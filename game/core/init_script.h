#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"
#include "game/core/boost_type.h"
#include "game/core/execution_order.h"
#include "game/core/game_state.h"

namespace game {

// The player controller, present in every scene: it keeps the player's lives, gems and boost
// stock in the stored settings, grants the first-launch gift, closes every popup when a scene
// starts, and is the level flow's door to the ads layer. Lives change only through the calls
// below, never with time; the refill period, reward and ad fields are copied from the settings
// asset with the rest and nothing here reads them.
class InitScript : public engine::Behaviour {
public:
    // Before the level controller, which spends lives and boosts and reports states through
    // this controller while it prepares the level.
    static constexpr int kExecutionOrder = execution_order::kInitScript;

    // copied from the game settings asset by field name when created
    int CapOfLife = 5;
    float TotalTimeForRestLifeHours = 0.0f;
    float TotalTimeForRestLifeMin = 15.0f;
    float TotalTimeForRestLifeSec = 60.0f;
    int FirstGems = 20;
    int rewardedGems = 5;
    bool losingLifeEveryGame = false;
    bool enableEngineAds = false;
    bool enableGoogleMobileAds = false;
    bool enableChartboostAds = false;
    std::string admobUIDBannerAndroid;
    std::string admobUIDBannerIOS;
    std::string admobUIDAndroid;
    std::string admobUIDIOS;
    std::string admobUIDRewardAndroid;
    std::string admobUIDRewardIOS;
    int ShowRateEvery = 0;
    std::string RateURL;
    std::string RateURLIOS;
    // authored
    int rewardedAdmobGems = 5;
    int rewardedEngineGems = 5;
    int rewardedInterstitialGems = 1;

    // The rate popup, "Rate" under "CanvasGlobal"; found when created.
    engine::Ref<engine::GameObject> rate;

    // The live controller; null when there is none.
    inline static engine::Ref<InitScript> Instance;
    // The player's lives and gems, as last read from or written to the stored settings.
    inline static int Lifes = 0;
    inline static int Coins = 0;
    inline static BoostEvent OnBoostSpent;
    // Raised by CheckAdsEvents with each level state the level flow reports, once per entry.
    inline static engine::Event<GameState> OnAdsStateEntered;

    // lifecycle
    void Awake() override;
    void OnDestroy() override;

    // Lives. GetLife also lowers a stock above the cap (the cap may have shrunk in the
    // settings asset). Spending with no life left does nothing.
    int GetLife();
    void AddLife(int count);
    void RestoreLifes();
    void SpendLife(int count);

    // Boost stock: one fewer of the kind (no lower bound: callers check the stock first).
    void SpendBoost(BoostType boostType);
    static int BoostStock(BoostType boostType);

    // The level controller reports every state it enters (once per entry).
    void CheckAdsEvents(GameState state);
    // Opens the rate popup (says once when the scene has none).
    void ShowRate();

private:
    void GrantFirstLaunch();
    void CloseAllPopups();

    bool reportedNoRate_ = false;
};

}  // namespace game

REFLECT(game::InitScript, CapOfLife, TotalTimeForRestLifeHours, TotalTimeForRestLifeMin, TotalTimeForRestLifeSec,
        FirstGems, rewardedGems, losingLifeEveryGame, enableEngineAds, enableGoogleMobileAds, enableChartboostAds,
        admobUIDBannerAndroid, admobUIDBannerIOS, admobUIDAndroid, admobUIDIOS, admobUIDRewardAndroid,
        admobUIDRewardIOS, ShowRateEvery, RateURL, RateURLIOS, rewardedAdmobGems, rewardedEngineGems,
        rewardedInterstitialGems)
