// Multicolour items and spiral bombs on a shipped level, set off the way a player does: by a
// chain dragged with the mouse.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/core/level_manager.h"
#include "game/items/generator_items.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/item.h"
#include "game/items/item_type.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/specials/diamond.h"
#include "game/specials/multicolor.h"
#include "game/specials/spiral_bomb.h"
#include "tests/support/level_player.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using game::GameState;
using game::LevelManager;
using Chain = testing_support::LevelPlayer::Chain;

// Converts to frames at 60 a second, dropping any fraction: 0.5 s gives 30.
constexpr int Seconds(float seconds) { return static_cast<int>(seconds * 60.0f); }

class BombsInPlayTest : public testing_support::ShippedLevelTest {
protected:
    void SetUp() override {
        ShippedLevelTest::SetUp();
        // Seeded before the scene loads, so the random draws made while loading and filling the
        // level repeat from run to run.
        engine::Random::InitState(5);
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
        ASSERT_TRUE(StepUntil([] { return State() == GameState::Playing && !Level().chainInputBlocked; }, Seconds(15)));
        // Being open to input does not mean the items have landed, so the field gets another 180
        // frames to fill and settle.
        Step(Seconds(3));
        // No refill and no won level between the field a test leaves and what it looks at.
        for (game::GeneratorItems* generator : engine::FindObjectsOfType<game::GeneratorItems>())
            generator->gameObject()->SetActive(false);
        for (game::Diamond* diamond : engine::FindObjectsOfType<game::Diamond>()) diamond->gameObject()->SetActive(false);
    }

    static LevelManager& Level() { return *LevelManager::THIS; }
    static GameState State() { return Level().gameStatus(); }
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no frame and one met on the final frame still counts.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // A chain of three of the field, each item touching the one before.
    static Chain AChainOfThree() {
        // Equal weights favour no colour. Callers check the size before indexing the chain.
        return testing_support::LevelPlayer::BestChain([](const game::IColorableComponent&) { return 1.0f; }, 3);
    }
    // The shipped special `tag` in the place of `item`, settled there.
    game::IColorableComponent* Become(game::IColorableComponent& item, std::string_view tag) {
        // Callers must carry on with the returned pointer in place of the item they passed in, and
        // check it for null.
        const game::PooledObject special = item.GetComponent<game::Item>()->ChangeType(tag);
        Step(Seconds(0.5f));
        return special ? special->GetComponent<game::IColorableComponent>() : nullptr;
    }
    void Drag(const Chain& chain) { testing_support::LevelPlayer([this] { Step(); }).Drag(chain); }
    // An item counts as gone when its object is inactive or when it is still active but already
    // marked destroyed.
    static bool Gone(const game::IColorableComponent* item) {
        return !item->gameObject()->activeInHierarchy() || item->GetComponent<game::IDestroyableComponent>()->destroyed;
    }
};

TEST_F(BombsInPlayTest, AChainEndingOnAMulticolourItemSweepsEveryVisibleItemOfItsColour) {
    Chain chain = AChainOfThree();
    ASSERT_EQ(chain.size(), 3u);
    const int colour = chain[0]->color;
    game::IColorableComponent* multicolour = Become(*chain[2], game::kMulticolorTag);
    ASSERT_NE(multicolour, nullptr);
    ASSERT_EQ(multicolour->color, game::kNoColor);
    chain[2] = multicolour;
    auto* camera = engine::FindObjectOfType<game::Camera2DFollow>();
    std::vector<game::IColorableComponent*> sameColour, otherColours;
    for (game::IColorableComponent* item : camera->GetVisibleItems()) {
        // It has no colour, so it would land among the other colours and spoil the kept count when
        // it goes.
        if (item == multicolour) continue;
        (item->color == colour ? sameColour : otherColours).push_back(item);
    }
    // Two of these are the chain's own items, so a third proves that the sweep reaches beyond the
    // chain.
    ASSERT_GT(sameColour.size(), 2u) << "more of the colour than the chain takes";

    Drag(chain);
    // The limit grows with the number of items to sweep: ten of them allow 0.5 + 1.0 s, or 90
    // frames.
    ASSERT_TRUE(StepUntil([&] { return Gone(multicolour); }, Seconds(0.5f + 0.1f * static_cast<float>(sameColour.size()))))
        << "the multicolour item goes after its sweep";
    for (const game::IColorableComponent* item : sameColour) EXPECT_TRUE(Gone(item));
    size_t kept = 0;
    for (const game::IColorableComponent* item : otherColours) kept += Gone(item) ? 0 : 1;
    EXPECT_EQ(kept, otherColours.size()) << "the sweep takes only the chain's colour";
    EXPECT_EQ(Level().counters.multicolor, 1);
}

TEST_F(BombsInPlayTest, AChainItemBesideASpiralBombSetsItOff) {
    Chain chain = AChainOfThree();
    ASSERT_EQ(chain.size(), 3u);
    // A neighbour of the chain's middle item that is not in the chain becomes the bomb.
    game::IColorableComponent* beside = nullptr;
    const engine::Vector3 middle = chain[1]->transform()->position();
    for (game::IColorableComponent* item : engine::FindObjectsOfType<game::IColorableComponent>()) {
        // ChangeType is called on the chosen object's Item, so objects without one are passed
        // over.
        if (item == chain[0] || item == chain[1] || item == chain[2] || !item->GetComponent<game::Item>()) continue;
        // Any item whose centre is within 1.1 units of the middle one will do; the last found is
        // kept, not the nearest.
        if (engine::Vector3::Distance(item->transform()->position(), middle) < 1.1f) beside = item;
    }
    ASSERT_NE(beside, nullptr);
    const engine::Vector3 at = beside->transform()->position();
    const game::PooledObject bomb = beside->GetComponent<game::Item>()->ChangeType(game::kSpiralBombTag);
    ASSERT_TRUE(bomb);
    Step(Seconds(0.5f));
    // The bomb may shift during the half second, and if it drifted away the drag would no longer
    // test a neighbour.
    ASSERT_LT(engine::Vector3::Distance(bomb->transform()->position(), at), 0.3f) << "the bomb stays beside the chain";

    // The bomb is not on the dragged path, so it has to be set off by the chain beside it.
    Drag(chain);
    // The handle is asked instead of the object, because the pool can hand the same copy out again
    // as a new item.
    ASSERT_TRUE(StepUntil([&] { return !bomb.IsCurrent(); }, Seconds(1)));
    EXPECT_EQ(Level().counters.spiralBomb, 1);
}

}  // namespace
