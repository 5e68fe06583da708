#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "game/bot/bot_player.h"
#include "game/core/level_manager.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using game::GameState;
using game::LevelManager;

constexpr int kFramesPerSecond = 60;
// Long enough for a level to be played out and its end bonus to begin.
constexpr int kSimulatedSeconds = 40;

// What a run looked like: a hash of every item's position, exact to the bit, taken once a
// simulated second, and how far the level got.
struct RunTrace {
    uint64_t hash = 0;
    std::vector<uint64_t> samples;
    int movesPlayed = 0;
    int score = 0;
};

class FieldHash {
public:
    void Add(uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ ^= (word >> shift) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;  // FNV-1a
};

// The shipped levels played in-process by the greedy bot, run after run in one process, each
// from a world as fresh as this test's own: the same seed must give the same game, bit for
// bit, whatever ran before it.
class DeterminismTest : public testing_support::ShippedLevelTest {
protected:
    // In a fresh world, or, with `fresh` false, loaded again into the world the last run left
    // (its clock well on), as a replay or a retry loads a level in the game.
    RunTrace Play(int level, int seed, bool fresh = true) {
        // Each fresh run gets the fixture's fresh world: engine, content, settings and clock.
        if (fresh) {
            TearDown();
            SetUp();
            // As a new process has it: the engine's reset knows nothing of the game's class-wide
            // fields, and the levels run before would leave their count of woken bodies.
            game::ItemPhysicsManger::activeBodies = 0;
        }
        RunTrace trace;
        engine::Random::InitState(seed);
        if (!engine::Runtime::Get().LoadSceneNow("level" + std::to_string(level)).ok()) {
            ADD_FAILURE() << "level " << level << " did not load";
            return trace;
        }
        game::BotPlayer bot(game::BotPolicy::Greedy, static_cast<uint64_t>(seed));
        engine::InputSystem::AddSource(&bot);
        FieldHash whole;
        for (int second = 0; second < kSimulatedSeconds; ++second) {
            Step(kFramesPerSecond);
            FieldHash sample;
            for (game::Item* item : engine::FindObjectsOfType<game::Item>()) {
                const engine::Vector3 p = item->transform()->position();
                sample.Add(std::bit_cast<uint32_t>(p.x));
                sample.Add(std::bit_cast<uint32_t>(p.y));
            }
            trace.samples.push_back(sample.value());
            whole.Add(static_cast<uint32_t>(sample.value()));
            whole.Add(static_cast<uint32_t>(sample.value() >> 32));
        }
        trace.hash = whole.value();
        trace.movesPlayed = bot.chainsPlayed();
        trace.score = LevelManager::Score;
        engine::InputSystem::RemoveSource(&bot);
        return trace;
    }

    static void ExpectSame(const RunTrace& first, const RunTrace& again) {
        EXPECT_EQ(again.movesPlayed, first.movesPlayed);
        EXPECT_EQ(again.score, first.score);
        ASSERT_EQ(again.samples.size(), first.samples.size());
        for (size_t second = 0; second < first.samples.size(); ++second)
            ASSERT_EQ(again.samples[second], first.samples[second]) << "the runs part after " << second + 1 << " s";
        EXPECT_EQ(again.hash, first.hash);
    }
};

TEST_F(DeterminismTest, ALevelPlayedTwiceWithOneSeedGoesTheSameWayAndAnotherSeedDoesNot) {
    // A free diamond (level 2) and a gift box (level 3), each run again after the other.
    const RunTrace two = Play(2, 7);
    const RunTrace three = Play(3, 7);
    EXPECT_GT(two.movesPlayed, 0);
    EXPECT_GT(three.movesPlayed, 0);
    {
        SCOPED_TRACE("level 2 again");
        ExpectSame(two, Play(2, 7));
    }
    {
        SCOPED_TRACE("level 3 again");
        ExpectSame(three, Play(3, 7));
    }
    EXPECT_NE(Play(2, 8).hash, two.hash) << "the seed decides the game";
    EXPECT_NE(Play(3, 8).hash, three.hash) << "the seed decides the game";
}

TEST_F(DeterminismTest, ALevelLoadedAgainInTheSameProcessWithItsSeedGoesAsItWentTheFirstTime) {
    // A tall shaft whose resting items sleep (level 8) and a level whose falls run on curve
    // waits (level 9): both timed on the frame clock, which the second run finds 40 s on.
    for (const int level : {8, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const RunTrace first = Play(level, 3);
        EXPECT_GT(first.movesPlayed, 0);
        ExpectSame(first, Play(level, 3, false));
    }
}

TEST_F(DeterminismTest, ALevelLoadedAfterALongGameGoesAsItGoesInANewProcess) {
    // A level played long is left with more wakes counted than it has bodies awake (a push
    // wakes a falling item again), and its unload lets only those awake sleep. Level 8
    // scrolls, and there the count of woken bodies decides which wakes are held back.
    const RunTrace alone = Play(8, 3);
    game::ItemPhysicsManger::activeBodies += 400;
    ExpectSame(alone, Play(8, 3, false));
}

}  // namespace
