#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/storage/player_prefs.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "game/core/level_manager.h"
#include "game/core/map_level_stars.h"
#include "game/core/stored_settings.h"
#include "game/specials/diamond.h"
#include "game/specials/striped.h"
#include "tests/support/level_player.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using game::GameState;
using game::LevelManager;

constexpr int kFramesPerSecond = 60;
constexpr int Seconds(int seconds) { return seconds * kFramesPerSecond; }

// Level 1 played with the mouse by a player who takes the longest chain under the diamond,
// from a fixed seed, so every run plays the same game.
class LevelPlayTest : public testing_support::ShippedLevelTest {
protected:
    static constexpr int kSeed = 7;

    void SetUp() override {
        ShippedLevelTest::SetUp();
        ASSERT_FALSE(game_test::SourceContentDir().empty()) << "CHAINFALL_SOURCE_DIR must name the repository";
        engine::Random::InitState(kSeed);
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
    }

    static LevelManager& Level() { return *LevelManager::THIS; }
    static GameState State() { return Level().gameStatus(); }
    // The player may drag: the level is being played and no chain is being resolved.
    static bool CanDrag() { return State() == GameState::Playing && !Level().chainInputBlocked; }

    // Steps until `done` holds, at most `limit` frames; whether it did.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Where the goal is: the first diamond still on the field.
    static std::optional<engine::Vector2> DiamondPosition() {
        for (game::Diamond* diamond : engine::FindObjectsOfType<game::Diamond>())
            if (!diamond->Collected) {
                const engine::Vector3 p = diamond->transform()->position();
                return engine::Vector2{p.x, p.y};
            }
        return std::nullopt;
    }
    // Items under the diamond are worth most, the nearer below it the more.
    static float UnderTheDiamond(const game::IColorableComponent& item) {
        const std::optional<engine::Vector2> diamond = DiamondPosition();
        if (!diamond) return 1.0f;
        const engine::Vector3 p = item.transform()->position();
        if (p.y > diamond->y) return 0.1f;
        return 1.0f + 4.0f / (1.0f + std::abs(p.x - diamond->x));
    }

    // Drags the best chain by `value` once the player may and the field offers one, and waits
    // for its move to resolve.
    bool PlayOneMove(const std::function<float(const game::IColorableComponent&)>& value) {
        testing_support::LevelPlayer::Chain chain;
        const auto offered = [&chain, &value] {
            if (CanDrag()) chain = testing_support::LevelPlayer::BestChain(value);
            return !chain.empty();
        };
        if (!StepUntil(offered, Seconds(10))) return false;
        int moves = 0;
        const int listener = LevelManager::OnNextMove.AddListener([&moves] { ++moves; });
        player_.Drag(chain);
        const bool resolved = StepUntil([&moves] { return moves > 0; }, Seconds(10));
        LevelManager::OnNextMove.RemoveListener(listener);
        return resolved;
    }

    testing_support::LevelPlayer player_{[this] { Step(); }};
};

TEST_F(LevelPlayTest, LevelOneIsWonWithTheMouseAndItsBestScoreAndStarsAreStored) {
    ASSERT_TRUE(StepUntil(CanDrag, Seconds(15))) << "the opening sequence ends in play";
    const int budget = Level().Limit;
    for (int move = 0; move < budget && State() == GameState::Playing; ++move)
        ASSERT_TRUE(PlayOneMove(UnderTheDiamond)) << "move " << move + 1 << " found a chain and was resolved";

    ASSERT_TRUE(StepUntil([] { return State() != GameState::Playing && State() != GameState::WaitBeforeWin; },
                          Seconds(10)));
    ASSERT_EQ(State(), GameState::PreWinAnimations) << "the diamond reached the goal line within the moves";
    EXPECT_EQ(Level().TargetDiamonds, Level().TotalCollect());
    const int movesLeft = Level().Limit;
    EXPECT_GT(movesLeft, 0) << "a competent player wins level 1 with moves to spare";

    // The end bonus: a flower for each move left (five at most) turns an item striped, and
    // every striped item then goes off.
    size_t mostStriped = 0;
    ASSERT_TRUE(StepUntil(
        [&mostStriped] {
            mostStriped = std::max(mostStriped, engine::FindObjectsOfType<game::Striped>().size());
            return State() == GameState::Win;
        },
        Seconds(30)));
    EXPECT_GE(mostStriped, static_cast<size_t>(std::min(movesLeft, 5)));
    EXPECT_EQ(Level().Limit, 0) << "the moves left were spent on the bonus";
    EXPECT_TRUE(engine::FindObjectsOfType<game::Striped>().empty()) << "each striped item went off";

    EXPECT_GE(Level().stars, 1);
    EXPECT_EQ(game::prefs::ReadLevelStars(1), Level().stars);
    EXPECT_EQ(game::prefs::ReadLevelScore(1), LevelManager::Score);
    EXPECT_GT(LevelManager::Score, 0);
}

TEST_F(LevelPlayTest, ALevelPlayedWithTooFewMovesIsLostAndStoresNothing) {
    ASSERT_TRUE(StepUntil(CanDrag, Seconds(15)));
    Level().Limit = 1;
    // The one move left goes on a chain as far from the diamond as the field allows.
    ASSERT_TRUE(PlayOneMove([](const game::IColorableComponent& item) { return -UnderTheDiamond(item); }));
    ASSERT_TRUE(StepUntil([] { return State() != GameState::Playing; }, Seconds(5)));
    EXPECT_EQ(State(), GameState::PreFailed);
    EXPECT_LT(Level().TargetDiamonds, Level().TotalCollect());
    EXPECT_EQ(game::prefs::ReadLevelStars(1), 0);
    EXPECT_EQ(game::prefs::ReadLevelScore(1), 0);
}

// The whole loop a player goes through: level 1 chosen on the map, won with the mouse, the
// map again from the win panel with the stars shown, and the stars still there for a game
// started afterwards on the same settings.
class GameLoopTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("map").ok());
        Step(2);
    }
    // Clicks the button at `path` (a root object's name, then the path below it).
    void ClickButton(const std::string& root, const std::string& path) {
        engine::GameObject* top = engine::Runtime::Get().Find(root);
        ASSERT_NE(top, nullptr) << root;
        engine::Transform* button = top->transform()->Find(path);
        ASSERT_NE(button, nullptr) << root << "/" << path;
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is shown";
        // Widgets on the screen's canvases stand at their screen point.
        const engine::Vector3 at = button->position();
        player_.ClickScreen({at.x, at.y});
    }
    static std::string SceneName() { return engine::SceneManager::GetActiveScene().name(); }
    static int StarsShownOnTheMap(int level) {
        engine::Transform* button = engine::Runtime::Get().Find("Canvas")->transform()->Find(
            "Level" + std::to_string(level));
        int lit = 0;
        for (game::MapLevelStars* stars : button->gameObject()->GetComponentsInChildren<game::MapLevelStars>())
            for (const auto& image : stars->images)
                lit += image && image->sprite == stars->full ? 1 : 0;
        return lit;
    }
};

TEST_F(GameLoopTest, LevelOneChosenOnTheMapAndWonShowsItsStarsOnTheMapAndKeepsThemForTheNextGame) {
    EXPECT_EQ(StarsShownOnTheMap(1), 0);
    ClickButton("Canvas", "Level1");
    ASSERT_TRUE(StepUntil([] { return SceneName() == "level1" && LevelManager::THIS && CanDrag(); }, Seconds(20)))
        << "the map's button opened level 1 and its opening ended in play";

    const int budget = Level().Limit;
    for (int move = 0; move < budget && State() == GameState::Playing; ++move)
        ASSERT_TRUE(PlayOneMove(UnderTheDiamond));
    ASSERT_TRUE(StepUntil([] { return State() == GameState::Win; }, Seconds(40)));
    const int stars = Level().stars;
    ASSERT_GE(stars, 1);

    ClickButton("CanvasGlobal", "MenuComplete/Panel/Map");
    ASSERT_TRUE(StepUntil([] { return SceneName() == "map"; }, Seconds(2))) << "the win panel's map button";
    Step(2);
    EXPECT_EQ(StarsShownOnTheMap(1), stars);

    // A game started later reads the same settings folder.
    engine::PlayerPrefs::Save();
    auto later = std::make_unique<engine::SettingsStore>(folder_.root());
    later->Load();
    engine::PlayerPrefs::Use(std::move(later));
    EXPECT_EQ(game::prefs::ReadLevelStars(1), stars);
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("map").ok());
    Step(2);
    EXPECT_EQ(StarsShownOnTheMap(1), stars);
}

}  // namespace
