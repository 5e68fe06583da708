/*
 * Drives a loaded test level and checks what LevelManager makes of chains, pop-ups and ended
 * moves: points, praise words, stars, the stored best and the game state. The fixture loads level1
 * and sets it to Playing; the tests then write the fields they depend on, trigger one step and
 * compare. Score and OnNextMove are static members reached through the class, while stars, Limit
 * and the diamond counts belong to the instance that Controller() returns. Most tables run case
 * after case on the same level, so a case has to undo or overwrite what the one before it left
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/storage/player_prefs.h"
#include "game/core/level_manager.h"
#include "game/core/stored_settings.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_hittable.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/specials/striped.h"
#include "tests/game/core/level_scene.h"

namespace scoring_test {

// A chain item that goes as soon as it is hit, so the scores and timings below are the
// resolution's own.
class GoesAtOnce : public engine::Behaviour, public game::IHittable {
public:
    // Runs the callback before returning, so no animation of the item's own adds to the time a
    // chain takes. An empty std::function is skipped because calling one throws.
    void Hit(engine::Vector2, std::function<void()> callback) override {
        if (callback) callback();
    }
};

}  // namespace scoring_test

namespace {

using game::GameState;
using game::LevelManager;
using game_test::FlowRecorder;
using game_test::LevelSceneLayout;

// Loads a fresh level1 for each test and builds the item chains that the tests release.
class LevelScoringTest : public game_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        game::RegisterItemTypes();
        engine::ComponentTypeOf<scoring_test::GoesAtOnce>();
        LevelSceneLayout layout{game_test::Bowl()};
        // These names double as object names: the praise test looks the panels up under
        // LevelUI/Canvas by the same words.
        layout.levelPanels = {"Good", "Great", "Excellent"};
        AddLevelScene("level1", layout);
        // A fatal failure here leaves SetUp, and gtest then skips the test body, so no test runs
        // without a loaded level.
        ASSERT_TRUE(Load("level1").ok());
        Controller().SetGameStatus(GameState::Playing);
    }

    // `scores.size()` chain items side by side, each worth its score.
    static std::vector<engine::Ref<game::IDestroyableComponent>> Chain(const std::vector<int>& scores) {
        std::vector<engine::Ref<game::IDestroyableComponent>> chain;
        for (size_t i = 0; i < scores.size(); ++i) {
            engine::GameObject* item = engine::GameObject::Create("Chain item " + std::to_string(i));
            item->SetLayer(game::GameLayers::kItem);
            // Items lie one unit apart on the row y = 2, starting at x = -3: a chain of three sits
            // at -3, -2 and -1.
            item->transform()->SetPosition({static_cast<float>(i) - 3.0f, 2.0f, 0.0f});
            item->AddComponent<game::IHighlightableComponent>()->selectable = false;
            item->AddComponent<scoring_test::GoesAtOnce>();
            auto* destroyable = item->AddComponent<game::IDestroyableComponent>();
            destroyable->score = scores[i];
            chain.emplace_back(destroyable);
        }
        return chain;
    }
};

// Expected values are count times sum: 10, 20 and 30 give 3 * 60 = 180, and four tens with a 60
// give 5 * 100 = 500. The two uneven chains show that the individual scores are summed, which
// chains of equal items could not tell from squaring the length.
TEST_F(LevelScoringTest, AChainScoresItsLengthTimesTheSumOfItsItemsScores) {
    struct Case {
        std::vector<int> scores;
        int expected;
    };
    const Case cases[] = {
        {std::vector<int>(3, 10), 90},    {std::vector<int>(5, 10), 250},   {std::vector<int>(6, 10), 360},
        {std::vector<int>(9, 10), 810},   {std::vector<int>(12, 10), 1440}, {{10, 20, 30}, 180},
        {{10, 10, 10, 10, 60}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        LevelManager& lm = Controller();
        // The score is static and carries over between cases; without the reset the second case
        // would read 90 + 250 = 340.
        LevelManager::Score = 0;
        const auto chain = Chain(c.scores);
        lm.ReleaseChain(chain);
        // The wait grows with the chain, 0.24 seconds for three items and 0.51 for twelve, and the
        // whole score must be in by its end.
        Run(0.1f + 0.03f * static_cast<float>(c.scores.size()) + 0.05f);
        EXPECT_EQ(LevelManager::Score, c.expected);
        for (const auto& item : chain) EXPECT_TRUE(item->destroyed);
        // Gives the released chain another second before the next case zeroes the score on the
        // same level.
        Run(1.0f);
    }
}

// The table holds both sides of each step: 5 and 6 items for the first word, 8 and 9 for the
// second, 11 and 12 for the third. The last row repeats the longest chain in another state to show
// that length alone is not enough.
TEST_F(LevelScoringTest, LongChainsShowTheirPraiseWordOnlyWhileTheLevelIsPlayed) {
    struct Case {
        int length;
        GameState state;
        const char* shown;  // none for nullptr
    };
    const Case cases[] = {
        {5, GameState::Playing, nullptr},          {6, GameState::Playing, "Good"},
        {8, GameState::Playing, "Good"},           {9, GameState::Playing, "Great"},
        {11, GameState::Playing, "Great"},         {12, GameState::Playing, "Excellent"},
        {12, GameState::WaitBeforeWin, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " items");
        LevelManager& lm = Controller();
        lm.SetGameStatus(c.state);
        lm.ReleaseChain(Chain(std::vector<int>(static_cast<size_t>(c.length), 10)));
        Run(0.2f + 0.03f * static_cast<float>(c.length));
        for (const char* word : {"Good", "Great", "Excellent"}) {
            engine::GameObject* shown = engine::Runtime::Get().Find(std::string("LevelUI/Canvas/") + word);
            // Checks all three words, so a wrong word showing fails as well as the right one
            // missing. The null test must come first, since a std::string cannot be built from a
            // null pointer.
            EXPECT_EQ(shown != nullptr, c.shown && std::string(c.shown) == word) << word;
            // Hidden by hand so that a word found in the next case was shown by that case.
            if (shown) shown->SetActive(false);
        }
        Run(1.0f);
    }
}

// Thresholds are inclusive: 99 earns nothing and 100 earns the first star. A score far past the
// last one, 5000, still stops at three.
TEST_F(LevelScoringTest, StarsFollowTheThresholdsAndAreNeverTakenBack) {
    // The test level's thresholds are 100, 200 and 300.
    struct Case {
        int score;
        int stars;
    };
    const Case cases[] = {{0, 0}, {99, 0}, {100, 1}, {101, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {5000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        LevelManager& lm = Controller();
        lm.stars = 0;
        LevelManager::Score = c.score;
        // A pop-up of zero points leaves the score as set and is used here for the star count it
        // updates.
        lm.PopupScore(0, {0, 0});
        EXPECT_EQ(lm.stars, c.stars);
        LevelManager::Score = 0;
        lm.CheckStars();
        EXPECT_EQ(lm.stars, c.stars) << "a lower score later takes no star away";
    }
}

TEST_F(LevelScoringTest, AZeroFirstThresholdGivesAStarForTheFirstPopUpAndNoThresholdsNeverDivideByZero) {
    LevelManager& lm = Controller();
    LevelManager::Score = 0;
    // The other two thresholds keep 200 and 300, so a score of 0 reaches just the first one and
    // earns exactly one star.
    lm.star1 = 0;
    lm.PopupScore(0, {0, 0});
    EXPECT_EQ(lm.stars, 1);
    // With all three thresholds at zero there is no highest score to divide by. The call must
    // still return, and it takes the count from one star to three in a single step.
    lm.star2 = 0;
    lm.star3 = 0;
    lm.PopupScore(0, {0, 0});
    EXPECT_EQ(lm.stars, 3);
}

TEST_F(LevelScoringTest, TheTargetStarsScoreIsTheThresholdOfThatNumber) {
    LevelManager& lm = Controller();
    const std::pair<game::CollectStars, int> cases[] = {
        {game::CollectStars::STAR_1, 100}, {game::CollectStars::STARS_2, 200}, {game::CollectStars::STARS_3, 300}};
    for (const auto& [which, expected] : cases) {
        lm.starsTargetCount = which;
        EXPECT_EQ(lm.GetScoresOfTargetStars(), expected);
    }
}

// The end bonus stores what the level earned only where it beats what is stored.
TEST_F(LevelScoringTest, TheBestScoreAndStarsStoredOnlyEverRise) {
    struct Case {
        int storedStars, storedScore, stars, score;
        int expectedStars, expectedScore;
    };
    const Case cases[] = {
        {2, 500, 1, 300, 2, 500},  // a worse replay lowers nothing
        {2, 500, 3, 900, 3, 900},  // a better one raises both
        {3, 100, 1, 400, 3, 400},  // each is kept on its own
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Key number 1 matches the scene level1. Both values are stored before the level is loaded
        // again.
        engine::PlayerPrefs::SetInt(game::prefs::LevelStarsKey(1), c.storedStars);
        engine::PlayerPrefs::SetInt(game::prefs::LevelScoreKey(1), c.storedScore);
        // The case before this one left its level in Win, so the runtime is reset and the level
        // loaded anew.
        engine::Runtime::Get().Reset();
        ASSERT_TRUE(Load("level1").ok());
        LevelManager& lm = Controller();
        lm.SetGameStatus(GameState::Playing);
        // With no moves left, the score set below reaches the store unchanged: 900 is expected
        // back as exactly 900.
        lm.Limit = 0;
        lm.stars = c.stars;
        LevelManager::Score = c.score;
        // Entering this state starts the run to Win, so the stars and the score have to be in
        // place before it.
        lm.SetGameStatus(GameState::PreWinAnimations);
        Run(5.0f);
        EXPECT_EQ(lm.gameStatus(), GameState::Win);
        EXPECT_EQ(game::prefs::ReadLevelStars(1), c.expectedStars);
        EXPECT_EQ(game::prefs::ReadLevelScore(1), c.expectedScore);
    }
}

// The test level asks for two diamonds.
TEST_F(LevelScoringTest, TheLevelIsDecidedWhenItsLastDiamondLandsOrWhenTheLastMovesResolutionEndsWithoutIt) {
    struct Case {
        const char* name;
        int limit;
        int collected;
        int flying;
        GameState expected;
    };
    const Case cases[] = {
        {"moves left, diamonds missing: play on", 3, 1, 0, GameState::Playing},
        {"moves left, every diamond: the end bonus", 3, 2, 0, GameState::PreWinAnimations},
        {"no move left, every diamond: a win all the same", 0, 2, 0, GameState::PreWinAnimations},
        {"no move left, a diamond missing and none on its way: lost", 0, 1, 0, GameState::PreFailed},
        {"no move left, the missing diamond still flying: wait", 0, 1, 1, GameState::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelManager& lm = Controller();
        // Earlier rows leave the level in PreWinAnimations or PreFailed, so each one starts over
        // from Playing.
        lm.SetGameStatus(GameState::Playing);
        lm.Limit = c.limit;
        lm.TargetDiamonds = c.collected;
        lm.diamondsInFlight = c.flying;
        // Stands in for the end of a move's resolution. The state is read straight after it with
        // no frame run, so the decision has to be made inside the call.
        LevelManager::OnNextMove.Invoke();
        EXPECT_EQ(lm.gameStatus(), c.expected);
        // Three of the rows start at zero moves, and the event must not push the count below that.
        EXPECT_GE(lm.Limit, 0);
    }
}

TEST_F(LevelScoringTest, ADiamondLandingAfterTheLastMoveWinsTheLevel) {
    LevelManager& lm = Controller();
    lm.Limit = 0;
    lm.TargetDiamonds = 1;
    // The last needed diamond was picked up during the last move: the level waits for its win.
    lm.SetGameStatus(GameState::WaitBeforeWin);
    lm.diamondsInFlight = 1;
    LevelManager::OnNextMove.Invoke();
    EXPECT_EQ(lm.gameStatus(), GameState::WaitBeforeWin) << "the resolution ended with the diamond on its way";
    // The landing is played by hand: the count goes from 1 to 2 and the flight ends before
    // CheckWin looks at both.
    lm.TargetDiamonds = 2;
    lm.diamondsInFlight = 0;
    lm.CheckWin();
    EXPECT_EQ(lm.gameStatus(), GameState::PreWinAnimations);
    lm.SetGameStatus(GameState::Win);
    lm.CheckWin();
    EXPECT_EQ(lm.gameStatus(), GameState::Win) << "a decided level is not decided again";
}

}  // namespace
