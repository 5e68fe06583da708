/*
 * These tests cover service doubles that stand in for ads and analytics. Ad calls do not answer at
 * once: their reports wait in DeferredReports, a shared system that delivers them when the runtime
 * steps a frame. The tests therefore call the service, check that nothing has arrived, call Step
 * and compare the order of the reports. Analytics is different: it writes JSON lines to a file,
 * which is read back without a step.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/deferred_reports.h"
#include "engine/services/recording_services.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

class RecordingServicesTest : public testing_support::EngineTest {
protected:
    // The queue is a singleton that outlives a test, so it is cleared before use and again in
    // TearDown. It joins the runtime after the base SetUp and leaves before the base TearDown.
    void SetUp() override {
        EngineTest::SetUp();
        DeferredReports::Get().Clear();
        Runtime::Get().AddSystem(&DeferredReports::Get());
    }
    void TearDown() override {
        Runtime::Get().RemoveSystem(&DeferredReports::Get());
        DeferredReports::Get().Clear();
        EngineTest::TearDown();
    }
};

TEST_F(RecordingServicesTest, RewardedVideoReportsArriveInALaterFrameInOrder) {
    RecordingAdNetwork ads;
    std::vector<std::string> reports;
    ads.onRewardedLoaded.AddListener([&] { reports.push_back("loaded"); });
    ads.onRewardedOpened.AddListener([&] { reports.push_back("opened"); });
    ads.onRewarded.AddListener([&](const std::string& type, double amount) {
        // The amount is a double, for which to_string would give "5.000000"; the cast makes it
        // "5".
        reports.push_back("rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
    });
    ads.onRewardedClosed.AddListener([&] { reports.push_back("closed"); });

    ads.SetRewardOnShow(true, "gems", 5);
    ads.LoadRewardedVideo("unit-1");
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(ads.IsRewardedVideoLoaded());
    Step();
    EXPECT_EQ(reports, (std::vector<std::string>{"loaded"}));
    ads.ShowRewardedVideo();
    // Showing is deferred just like loading: the count stays at 1 until the next step, which then
    // delivers opened, rewarded and closed together.
    EXPECT_EQ(reports.size(), 1u);
    Step();
    EXPECT_EQ(reports, (std::vector<std::string>{"loaded", "opened", "rewarded gems 5", "closed"}));
    // A load is good for one showing, so another load is needed before the next.
    EXPECT_FALSE(ads.IsRewardedVideoLoaded());
}

TEST_F(RecordingServicesTest, NoFillFailsTheLoadAndShowingAnUnloadedVideoFails) {
    RecordingAdNetwork ads;
    std::vector<std::string> failures;
    ads.onRewardedFailed.AddListener([&](const std::string& why) { failures.push_back(why); });
    ads.SetFill(false);
    ads.LoadRewardedVideo("unit");
    // Called before any step, so both failures are queued and a single Step delivers them in call
    // order.
    ads.ShowRewardedVideo();
    Step();
    EXPECT_EQ(failures, (std::vector<std::string>{"no fill", "not loaded"}));
}

TEST_F(RecordingServicesTest, VideoAdsAnswerByPlacementAndUnreadyPlacementsFail) {
    RecordingVideoAds video;
    video.SetReady("rewardedVideo", true);
    video.SetResult("rewardedVideo", ShowResult::Skipped);
    std::vector<ShowResult> results;
    video.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    // This placement was never marked ready, so it answers Failed. The failure also goes through
    // the callback in the next step and not straight from Show.
    video.Show("other", [&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Failed}));
}

TEST_F(RecordingServicesTest, AnalyticsCallsAreWrittenAsJsonLines) {
    testing_support::TempDir folder{"analytics"};
    const auto path = folder / "events.jsonl";
    {
        // The inner scope destroys the recorder before the file is opened for reading, so the
        // check does not depend on when lines are flushed.
        RecordingAnalytics analytics(path.string());
        analytics.StandardEvent("level_start", "7");
        analytics.CustomEvent("stars", 3);
    }
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // Each line must parse as a complete document on its own. The event argument "7" stays a
    // string, while the custom value 3 is a number.
    auto a = nlohmann::json::parse(first);
    auto b = nlohmann::json::parse(second);
    EXPECT_EQ(a["name"], "level_start");
    EXPECT_EQ(a["parameter"], "7");
    EXPECT_EQ(b["kind"], "custom");
    EXPECT_EQ(b["value"], 3);
}

}  // namespace
