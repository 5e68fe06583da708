/*
 * Checks the caps on how many rounds of Start and of destruction one frame may run, which keep
 * components that spawn or destroy others without end from hanging a frame. Two chain behaviours
 * need one more round for each link, so the number of links handled in a Step equals the rounds it
 * ran. Work beyond the cap must carry over to later frames, with one warning until the world is
 * reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Each Start makes the next link of a chain, so every link needs one more Start round.
class StartChain : public Behaviour {
public:
    // Static so that it counts across the whole chain; it outlives a test, hence the zeroing in
    // SetUp.
    static inline int started = 0;
    int linksLeft = 0;

    void Start() override {
        ++started;
        // linksLeft is set after AddComponent returns, which works only because Start waits for a
        // later round instead of running inside AddComponent.
        if (linksLeft > 0) GameObject::Create("link")->AddComponent<StartChain>()->linksLeft = linksLeft - 1;
    }
};

// Each OnDestroy destroys the next link, so every link needs one more destroy round.
class DestroyChain : public Behaviour {
public:
    static inline int destroyed = 0;
    Ref<GameObject> next;

    void OnDestroy() override {
        ++destroyed;
        // The last link has no next, so its empty Ref ends the chain.
        if (next) Destroy(next.get());
    }
};

// Destroying the head of a chain of `links` objects, each OnDestroy destroying the next.
void BuildDestroyChainAndDestroyItsHead(int links) {
    // All objects are made first, so that each link can refer to the one after it.
    std::vector<GameObject*> objects;
    for (int i = 0; i < links; ++i) objects.push_back(GameObject::Create("link"));
    for (int i = 0; i < links; ++i) {
        auto* link = objects[static_cast<size_t>(i)]->AddComponent<DestroyChain>();
        if (i + 1 < links) link->next.Reset(objects[static_cast<size_t>(i) + 1]);
    }
    // This only marks the head; its OnDestroy runs in the next Step.
    Destroy(objects.front());
}

class FrameRoundLimitsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartChain::started = 0;
        DestroyChain::destroyed = 0;
    }
};

TEST_F(FrameRoundLimitsTest, StartsBeyondTheRoundLimitWaitForTheNextFrameWithOneWarning) {
    constexpr int kRounds = Runtime::kMaxStartRounds;
    LogCapture log;
    // With the head that is 2 * 16 + 4 = 36 starts, spread over three frames as 16, 16 and 4.
    GameObject::Create("head")->AddComponent<StartChain>()->linksLeft = 2 * kRounds + 3;
    Step();
    EXPECT_EQ(StartChain::started, kRounds);
    // The message spells out the limit, so changing kMaxStartRounds means changing this text too.
    EXPECT_EQ(log.Count("Start ran 16 rounds in one frame"), 1);
    EXPECT_TRUE(log.Contains("components still waiting start next frame")) << log.lines().back();
    Step();
    EXPECT_EQ(StartChain::started, 2 * kRounds) << "the rest carried over, none lost";
    Step();
    EXPECT_EQ(StartChain::started, 2 * kRounds + 4);
    EXPECT_EQ(log.Count("Start ran 16 rounds in one frame"), 1) << "warned once, though the limit was hit twice";

    Runtime::Get().Reset();
    // The head plus 16 links is 17 starts, one more than a frame allows, so the limit is hit
    // again.
    GameObject::Create("head")->AddComponent<StartChain>()->linksLeft = kRounds;
    Step();
    EXPECT_EQ(log.Count("Start ran 16 rounds in one frame"), 2) << "a reset world warns again";
}

TEST_F(FrameRoundLimitsTest, DestructionBeyondTheRoundLimitHappensInTheNextFrameWithOneWarning) {
    constexpr int kRounds = Runtime::kMaxDestroyRounds;
    LogCapture log;
    // 134 objects go in three frames as 64, 64 and 6.
    BuildDestroyChainAndDestroyItsHead(2 * kRounds + 6);
    Step();
    EXPECT_EQ(DestroyChain::destroyed, kRounds);
    EXPECT_EQ(log.Count("destruction ran 64 rounds in one frame"), 1);
    // Just one is waiting, because each OnDestroy marks only the next link; the rest of the chain
    // is not marked yet.
    EXPECT_TRUE(log.Contains("the 1 objects still marked are destroyed next frame")) << log.lines().back();
    Step();
    EXPECT_EQ(DestroyChain::destroyed, 2 * kRounds) << "the marked ones carried over, none lost";
    Step();
    EXPECT_EQ(DestroyChain::destroyed, 2 * kRounds + 6);
    EXPECT_TRUE(Runtime::Get().objects().empty());
    EXPECT_EQ(log.Count("destruction ran 64 rounds in one frame"), 1) << "warned once, though the limit was hit twice";

    Runtime::Get().Reset();
    // 65 objects, one beyond the limit.
    BuildDestroyChainAndDestroyItsHead(kRounds + 1);
    Step();
    EXPECT_EQ(log.Count("destruction ran 64 rounds in one frame"), 2) << "a reset world warns again";
}

}  // namespace
