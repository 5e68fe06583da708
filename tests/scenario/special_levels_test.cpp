// Levels 13 to 17, each built around a special (stripes, multicolours, spiral bombs, four-
// and eight-way stripes, then all of them on a tall shaft), played to their end by the greedy
// bot from a fixed seed: the level is decided, and its specials go off while it is played.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "game/bot/bot_player.h"
#include "game/core/level_manager.h"
#include "game/core/level_outcome.h"
#include "game/core/play_counters.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using game::GameState;
using game::LevelManager;
using game::LevelOutcome;
using game::PlayCounters;

constexpr int Seconds(int seconds) { return seconds * 60; }

struct Special {
    const char* name;
    int PlayCounters::*counter;
};
constexpr Special kStriped{"striped", &PlayCounters::striped};
constexpr Special kMulticolor{"multicolor", &PlayCounters::multicolor};
constexpr Special kSpiralBomb{"spiral bomb", &PlayCounters::spiralBomb};

struct SpecialLevel {
    int level;
    int seed;
    std::vector<Special> specials;  // each goes off at least once before the level is decided
};

void PrintTo(const SpecialLevel& c, std::ostream* os) { *os << "level " << c.level << ", seed " << c.seed; }

std::string CaseName(const testing::TestParamInfo<SpecialLevel>& info) {
    return "Level" + std::to_string(info.param.level);
}

class SpecialLevelsTest : public testing_support::ShippedLevelTest {
protected:
    void SetUp() override {
        ShippedLevelTest::SetUp();
        ASSERT_FALSE(game_test::SourceContentDir().empty()) << "CHAINFALL_SOURCE_DIR must name the repository";
    }
    void Open(int level, int seed) {
        engine::Random::InitState(seed);
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level" + std::to_string(level)).ok());
    }
    static LevelManager& Level() { return *LevelManager::THIS; }
    // Steps until `done` holds, calling `watch` after every frame; at most `limit` frames.
    bool StepUntil(const std::function<bool()>& done, int limit, const std::function<void()>& watch = {}) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Step();
            if (watch) watch();
        }
        return done();
    }
};

class SpecialLevelPlayTest : public SpecialLevelsTest, public testing::WithParamInterface<SpecialLevel> {};

TEST_P(SpecialLevelPlayTest, TheBotPlaysTheLevelToItsEndAndSetsOffItsSpecialsOnTheWay) {
    const SpecialLevel& c = GetParam();
    Open(c.level, c.seed);
    game::BotPlayer bot(game::BotPolicy::Greedy, c.seed);
    engine::InputSystem::AddSource(&bot);
    const int budget = Level().Limit;
    game::LevelOutcomeWatcher watcher;
    // What had gone off when the level was decided: the end bonus of a win sets off striped
    // items of its own afterwards.
    std::optional<PlayCounters> atDecision;
    const auto watch = [&] {
        watcher.Observe();
        const GameState state = Level().gameStatus();
        const bool decided = state == GameState::PreWinAnimations || state == GameState::Win ||
                             state == GameState::PreFailed || state == GameState::GameOver;
        if (decided && !atDecision) atDecision = Level().counters;
    };
    const bool ended = StepUntil([&] { return watcher.ended(); }, Seconds(240), watch);
    engine::InputSystem::RemoveSource(&bot);
    ASSERT_TRUE(ended) << "level " << c.level << " was neither won nor lost; moves played " << bot.chainsPlayed();

    const LevelOutcome& outcome = watcher.outcome();
    EXPECT_EQ(outcome.level, c.level);
    EXPECT_GE(outcome.movesUsed, 1);
    EXPECT_LE(outcome.movesUsed, budget);
    if (outcome.result == LevelOutcome::Result::Lost) {
        EXPECT_EQ(outcome.movesLeft, 0) << "a level is lost only once its moves are spent";
        EXPECT_LT(outcome.diamondsCollected, outcome.diamondsNeeded);
    } else {
        EXPECT_EQ(outcome.diamondsCollected, outcome.diamondsNeeded);
    }
    ASSERT_TRUE(atDecision.has_value());
    for (const Special& special : c.specials) {
        EXPECT_GE((*atDecision).*special.counter, 1) << special.name << " set off in play";
        EXPECT_GE(outcome.counters.*special.counter, (*atDecision).*special.counter) << special.name;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelsThirteenToSeventeen, SpecialLevelPlayTest,
                         testing::Values(SpecialLevel{13, 3, {kStriped}}, SpecialLevel{14, 3, {kMulticolor}},
                                         SpecialLevel{15, 3, {kSpiralBomb}}, SpecialLevel{16, 3, {kStriped}},
                                         SpecialLevel{17, 3, {kStriped, kMulticolor, kSpiralBomb}}),
                         CaseName);

TEST_F(SpecialLevelsTest, TheStripesLevelLeftUntouchedForHalfAMinuteShowsItsHintsAgainAndAgain) {
    Open(13, 5);
    Step(Seconds(30));
    EXPECT_EQ(Level().gameStatus(), GameState::Playing);
    EXPECT_EQ(Level().moveID, 0);
    EXPECT_GE(Level().counters.hints, 2) << "the first some 9 s after play begins, then one every 7 s";
}

}  // namespace
