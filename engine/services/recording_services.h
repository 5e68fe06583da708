/*
 * Three service backends, for analytics, an ad network and video ads by placement, each own a
 * JsonLinesLog and the state that decides their answers. A test scripts the answers, drives the
 * interface and reads the entries back through log(). With nothing scripted, the ad network fills
 * loads and pays rewards, while video placements are not ready. Without a log path the entries
 * stay in memory.
 */
#pragma once
#include <map>
#include <string>

#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/json_lines_log.h"

namespace engine {

// Backends that do nothing but write down what the game asked for, one JSON line a call, and
// answer as a test scripts them. They serve every call unless Analytics::Install or
// Ads::Install puts another backend in their place.
class RecordingAnalytics final : public IAnalytics {
public:
    explicit RecordingAnalytics(std::string logPath = "") : log_(std::move(logPath)) {}
    void StandardEvent(const std::string& name, const std::string& parameter) override;
    void CustomEvent(const std::string& name, int value) override;
    JsonLinesLog& log() { return log_; }

private:
    JsonLinesLog log_;
};

class RecordingAdNetwork final : public IAdNetwork {
public:
    explicit RecordingAdNetwork(std::string logPath = "") : log_(std::move(logPath)) {}

    // Script: whether loads fill, and how a shown rewarded video ends.
    void SetFill(bool fills) { fills_ = fills; }
    // Applies to shows made afterwards. Passing just the flag puts the type back to "gems" and the
    // amount back to 1.
    void SetRewardOnShow(bool rewards, std::string type = "gems", double amount = 1) {
        rewards_ = rewards;
        rewardType_ = std::move(type);
        rewardAmount_ = amount;
    }

    void LoadBanner(const std::string& unitId) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool bannerVisible() const override { return bannerVisible_; }
    void LoadInterstitial(const std::string& unitId) override;
    // Follows the posted load report, not the LoadInterstitial call itself, and goes false again
    // as soon as a show is accepted.
    bool IsInterstitialLoaded() const override { return interstitialLoaded_; }
    void ShowInterstitial() override;
    void LoadRewardedVideo(const std::string& unitId) override;
    bool IsRewardedVideoLoaded() const override { return rewardedLoaded_; }
    void ShowRewardedVideo() override;

    JsonLinesLog& log() { return log_; }

private:
    void Record(const std::string& call, const std::string& detail = "");

    JsonLinesLog log_;
    bool fills_ = true;
    bool rewards_ = true;
    std::string rewardType_ = "gems";
    double rewardAmount_ = 1;
    // Whether the last LoadBanner filled. HideBanner leaves it set, so a hidden banner can be
    // shown again without another load.
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
};

class RecordingVideoAds final : public IVideoAds {
public:
    explicit RecordingVideoAds(std::string logPath = "") : log_(std::move(logPath)) {}
    void SetReady(const std::string& placement, bool ready) { ready_[placement] = ready; }
    void SetResult(const std::string& placement, ShowResult result) { results_[placement] = result; }

    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
    JsonLinesLog& log() { return log_; }

private:
    JsonLinesLog log_;
    // A placement with no entry here is not ready; one with no entry in results_ finishes normally
    // once it is ready.
    std::map<std::string, bool> ready_;
    std::map<std::string, ShowResult> results_;
};

}  // namespace engine
