/*
 * Load, show and event calls are logged first and then answered from state a test has scripted.
 * Full-screen and video ad results go out through DeferredReports, and the loaded flags are raised
 * inside the posted report, just before its event. The scripted values are copied at the call, so
 * a later change to the script leaves posted reports alone. The accessors at the end keep one
 * backend per service in function-local statics, which Install replaces.
 */
#include "engine/services/recording_services.h"

#include "engine/services/deferred_reports.h"

namespace engine {

void RecordingAnalytics::StandardEvent(const std::string& name, const std::string& parameter) {
    log_.Append({{"kind", "standard"}, {"name", name}, {"parameter", parameter}});
}

void RecordingAnalytics::CustomEvent(const std::string& name, int value) {
    log_.Append({{"kind", "custom"}, {"name", name}, {"value", value}});
}

void RecordingAdNetwork::Record(const std::string& call, const std::string& detail) {
    nlohmann::json entry{{"call", call}};
    // An empty detail leaves the field out, so ShowBanner logs just its call name and the frame
    // number.
    if (!detail.empty()) entry["detail"] = detail;
    log_.Append(std::move(entry));
}

void RecordingAdNetwork::LoadBanner(const std::string& unitId) {
    Record("LoadBanner", unitId);
    // A load without a fill also cancels an earlier one, but a banner already visible stays up.
    bannerLoaded_ = fills_;
}

void RecordingAdNetwork::ShowBanner() {
    Record("ShowBanner");
    if (bannerLoaded_) bannerVisible_ = true;
}

void RecordingAdNetwork::HideBanner() {
    Record("HideBanner");
    bannerVisible_ = false;
}

void RecordingAdNetwork::LoadInterstitial(const std::string& unitId) {
    Record("LoadInterstitial", unitId);
    bool fills = fills_;
    // The report captures this, so the backend must still exist when it runs.
    DeferredReports::Get().Post([this, fills] {
        // Set before the event, so a handler that calls ShowInterstitial straight away finds it
        // loaded.
        interstitialLoaded_ = fills;
        if (fills)
            onInterstitialLoaded.Invoke();
        else
            onInterstitialFailed.Invoke("no fill");
    });
}

void RecordingAdNetwork::ShowInterstitial() {
    Record("ShowInterstitial");
    if (!interstitialLoaded_) return;
    // One load pays for one show; a second call before another load is logged and does nothing.
    interstitialLoaded_ = false;
    DeferredReports::Get().Post([this] { onInterstitialClosed.Invoke(); });
}

void RecordingAdNetwork::LoadRewardedVideo(const std::string& unitId) {
    Record("LoadRewardedVideo", unitId);
    bool fills = fills_;
    DeferredReports::Get().Post([this, fills] {
        rewardedLoaded_ = fills;
        if (fills)
            onRewardedLoaded.Invoke();
        else
            onRewardedFailed.Invoke("no fill");
    });
}

void RecordingAdNetwork::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
    if (!rewardedLoaded_) {
        // Unlike an unloaded interstitial, an unloaded rewarded video reports a failure.
        DeferredReports::Get().Post([this] { onRewardedFailed.Invoke("not loaded"); });
        return;
    }
    rewardedLoaded_ = false;
    bool rewards = rewards_;
    std::string type = rewardType_;
    double amount = rewardAmount_;
    // With the default script the handlers see opened, rewarded with "gems" and 1, then closed.
    // With rewards off the middle event is left out.
    DeferredReports::Get().Post([this, rewards, type, amount] {
        onRewardedOpened.Invoke();
        if (rewards) onRewarded.Invoke(type, amount);
        onRewardedClosed.Invoke();
    });
}

bool RecordingVideoAds::IsReady(const std::string& placement) const {
    auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
}

void RecordingVideoAds::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    log_.Append({{"call", "Show"}, {"placement", placement}});
    // A placement that is not ready gives Failed whatever SetResult says; a ready one with no
    // scripted result gives Finished. Showing does not use up the readiness.
    ShowResult result = ShowResult::Failed;
    if (IsReady(placement)) {
        auto it = results_.find(placement);
        result = it == results_.end() ? ShowResult::Finished : it->second;
    }
    DeferredReports::Get().Post([onResult = std::move(onResult), result] {
        if (onResult) onResult(result);
    });
}

namespace {
// The holder starts with a backend and Install skips null, so Get can dereference it without a
// check.
std::unique_ptr<IAnalytics>& AnalyticsBackend() {
    static std::unique_ptr<IAnalytics> backend = std::make_unique<RecordingAnalytics>();
    return backend;
}
std::unique_ptr<IAdNetwork>& NetworkBackend() {
    static std::unique_ptr<IAdNetwork> backend = std::make_unique<RecordingAdNetwork>();
    return backend;
}
std::unique_ptr<IVideoAds>& VideoBackend() {
    static std::unique_ptr<IVideoAds> backend = std::make_unique<RecordingVideoAds>();
    return backend;
}
}  // namespace

IAnalytics& Analytics::Get() { return *AnalyticsBackend(); }
void Analytics::Install(std::unique_ptr<IAnalytics> backend) {
    // The assignment destroys the old backend, so references obtained from Get before it must not
    // be used afterwards.
    if (backend) AnalyticsBackend() = std::move(backend);
}
IAdNetwork& Ads::Network() { return *NetworkBackend(); }
IVideoAds& Ads::Video() { return *VideoBackend(); }
void Ads::Install(std::unique_ptr<IAdNetwork> network, std::unique_ptr<IVideoAds> video) {
    if (network) NetworkBackend() = std::move(network);
    if (video) VideoBackend() = std::move(video);
}

}  // namespace engine
