/*
 * Checks the timing of a touch block frame by frame: it ends by itself after a second, a new call
 * restarts that second, and an explicit unblock ends it at once. Each test sets the block, lets
 * time pass with Run, and reads the blocked state and the number of notifications.
 */
#include "game/selection/touch_blocker.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

class TouchBlockerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        blocker_ = engine::GameObject::Create("Blocker")->AddComponent<game::TouchBlocker>();
        token_ = game::TouchBlocker::OnUnblocked.AddListener([this] { ++unblocked_; });
    }
    void TearDown() override {
        // The event is static and the listener holds `this`, so it must go before the fixture
        // does.
        game::TouchBlocker::OnUnblocked.RemoveListener(token_);
        EngineTest::TearDown();
    }
    // Rounds to whole frames at 60 a second: 0.95 gives 57 and 0.1 gives 6.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    game::TouchBlocker* blocker_ = nullptr;
    int token_ = 0;
    int unblocked_ = 0;
};

TEST_F(TouchBlockerTest, ABlockLetsGoByItselfASecondLaterAndSaysSo) {
    blocker_->SetBlocked(true);
    EXPECT_TRUE(blocker_->blocked());
    Run(0.95f);
    EXPECT_TRUE(blocker_->blocked());
    Run(0.1f);
    EXPECT_FALSE(blocker_->blocked());
    EXPECT_EQ(unblocked_, 1);
}

TEST_F(TouchBlockerTest, ABlockSetAgainLastsASecondFromTheLatestCall) {
    blocker_->SetBlocked(true);
    Run(0.6f);
    blocker_->SetBlocked(true);
    // Now 1.2 seconds after the first call but only 0.6 after the second.
    Run(0.6f);
    EXPECT_TRUE(blocker_->blocked());
    Run(0.5f);
    EXPECT_FALSE(blocker_->blocked());
    EXPECT_EQ(unblocked_, 1);
}

TEST_F(TouchBlockerTest, UnblockingLetsGoAtOnceWithoutTheNotification) {
    blocker_->SetBlocked(true);
    Run(0.2f);
    blocker_->SetBlocked(false);
    EXPECT_FALSE(blocker_->blocked());
    Run(1.5f);
    EXPECT_EQ(unblocked_, 0) << "the pending self-clear went with the unblock";
    EXPECT_FALSE(blocker_->blocked());
}

}  // namespace
