#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace engine {

enum class ShowResult { Finished, Skipped, Failed };

// The mobile ad network's surface: a banner, interstitials and one shared rewarded video.
// Every report arrives in a later frame, never inside the call that caused it.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual void LoadBanner(const std::string& unitId) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool bannerVisible() const = 0;

    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo(const std::string& unitId) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // Rewarded video reports.
    Event<> onRewardedLoaded;
    Event<const std::string&> onRewardedFailed;  // reason
    Event<> onRewardedOpened;
    Event<const std::string&, double> onRewarded;  // reward type, amount
    Event<> onRewardedClosed;
    // Interstitial reports.
    Event<> onInterstitialLoaded;
    Event<const std::string&> onInterstitialFailed;
    Event<> onInterstitialClosed;
};

// The engine's own video-ads service: placements by name.
class IVideoAds {
public:
    virtual ~IVideoAds() = default;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
};

class Ads {
public:
    static IAdNetwork& Network();
    static IVideoAds& Video();
    static void Install(std::unique_ptr<IAdNetwork> network, std::unique_ptr<IVideoAds> video);
};

}  // namespace engine
