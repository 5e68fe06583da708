/*
 * Plays whole levels frame by frame with a bot registered as an input source, and judges the play
 * through the level manager's state and the bot's own counters. Open seeds the engine's generator
 * and loads a level, then StepUntil runs frames until a condition holds or the limit is used up.
 * The first test follows a greedy bot to the win; the second passes StepUntil a checker that
 * examines chains both as the bot dragged them and as the game took them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "game/bot/bot_player.h"
#include "game/core/level_manager.h"
#include "game/core/stored_settings.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/item_type.h"
#include "game/selection/line_manager.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using game::GameState;
using game::LevelManager;

constexpr int kFramesPerSecond = 60;
constexpr int Seconds(int seconds) { return seconds * kFramesPerSecond; }

// Shipped levels played in-process by the bot, which is the only input.
class BotLevelTest : public testing_support::ShippedLevelTest {
protected:
    void SetUp() override {
        ShippedLevelTest::SetUp();
        ASSERT_FALSE(game_test::SourceContentDir().empty()) << "CHAINFALL_SOURCE_DIR must name the repository";
    }
    // The seed is set before the load, so that random draws made while the scene loads already
    // follow from it. The bot gets its own seed in its constructor.
    void Open(int level, int seed) {
        engine::Random::InitState(seed);
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level" + std::to_string(level)).ok());
    }
    static LevelManager& Level() { return *LevelManager::THIS; }
    // Steps until `done` holds, calling `watch` after every frame; at most `limit` frames.
    bool StepUntil(const std::function<bool()>& done, int limit, const std::function<void()>& watch = {}) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // test after the loop covers the last frame stepped.
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Step();
            if (watch) watch();
        }
        return done();
    }
    static bool Touching(const game::IColorableComponent& a, const game::IColorableComponent& b) {
        const auto lists = [](const game::IColorableComponent& from, const game::IColorableComponent& to) {
            const auto near = from.GetNearMatches();
            return std::find(near.begin(), near.end(), &to) != near.end();
        };
        // One item listing the other is enough, whichever side the entry is on.
        return lists(a, b) || lists(b, a);
    }
};

TEST_F(BotLevelTest, TheGreedyBotWinsLevelOneWithMovesToSpare) {
    Open(1, 7);
    game::BotPlayer bot(game::BotPolicy::Greedy, 7);
    engine::InputSystem::AddSource(&bot);
    const int budget = 20;
    ASSERT_EQ(Level().Limit, budget);
    // Stops at this state rather than at Win, so that Limit is read before the end bonus plays
    // out.
    ASSERT_TRUE(StepUntil([] { return Level().gameStatus() == GameState::PreWinAnimations; }, Seconds(60)))
        << "won within a minute of play; moves played " << bot.chainsPlayed();
    EXPECT_EQ(Level().TargetDiamonds, Level().TotalCollect());
    EXPECT_GT(Level().Limit, 0);
    // With 8 moves left, for example, the bot must have counted 20 - 8 = 12 chains.
    EXPECT_EQ(bot.chainsPlayed(), budget - Level().Limit) << "each counted drag is one move";
    ASSERT_TRUE(StepUntil([] { return Level().gameStatus() == GameState::Win; }, Seconds(40)))
        << "the end bonus ends in the win";
    EXPECT_GE(game::prefs::ReadLevelStars(1), 1);
    engine::InputSystem::RemoveSource(&bot);
}

TEST_F(BotLevelTest, TheRandomBotPlaysOnlyChainsTheSelectionTakes) {
    Open(2, 3);
    game::BotPlayer bot(game::BotPolicy::Random, 3);
    engine::InputSystem::AddSource(&bot);
    // The checker runs after every frame, so these marks let it examine a chain only when a
    // counter has risen.
    int checked = 0;
    int released = 0;
    int lastMoveID = 0;
    const auto check = [&] {
        // The drag the bot has just released: a path of the touching rule in one colour.
        if (bot.chainsPlayed() > checked) {
            checked = bot.chainsPlayed();
            const auto& chain = bot.lastChain();
            SCOPED_TRACE("chain " + std::to_string(checked));
            ASSERT_GE(chain.size(), 3u);
            // The first item sets the colour. Colourless items may follow it, but a chain that
            // began with one would have to be colourless throughout.
            const int color = chain.front()->color;
            for (size_t i = 1; i < chain.size(); ++i) {
                ASSERT_TRUE(chain[i] && chain[i - 1]);
                EXPECT_TRUE(chain[i]->color == color || chain[i]->color == game::kNoColor);
                EXPECT_TRUE(Touching(*chain[i - 1], *chain[i])) << "step " << i;
                EXPECT_LE(engine::Vector2::Distance(chain[i - 1]->transform()->position(),
                                                    chain[i]->transform()->position()),
                          game::LineManager::kGapDistance);
            }
        }
        // What the game took from it: three or more of one colour, each touching one before it.
        if (Level().moveID > lastMoveID) {
            lastMoveID = Level().moveID;
            ++released;
            const auto& taken = Level().destroyAnyway;
            ASSERT_GE(taken.size(), 3u);
            // Starts at 1 because the first item has none before it. Item 3 may touch any of items
            // 0 to 2, a looser rule than the dragged path, where neighbours in order must touch.
            for (size_t i = 1; i < taken.size(); ++i) {
                const auto* item = taken[i]->GetComponent<game::IColorableComponent>();
                EXPECT_TRUE(std::any_of(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(i), [&](const auto& before) {
                    return Touching(*before->template GetComponent<game::IColorableComponent>(), *item);
                })) << "released item " << i;
            }
        }
    };
    // The result is not asserted: running out the 90 * 60 = 5400 frames is acceptable, and the
    // counts below decide.
    StepUntil([] { return Level().gameStatus() != GameState::Playing && Level().Limit == 0; }, Seconds(90), check);
    EXPECT_GE(released, 5) << "the random bot keeps playing";
    EXPECT_EQ(released, bot.chainsPlayed());
    // Integer division rounds down, so 5 released chains allow 1 refusal and 11 allow 2.
    EXPECT_LE(bot.chainsRefused(), released / 4) << "few drags are refused";
    engine::InputSystem::RemoveSource(&bot);
}

}  // namespace
