#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serial/resources.h"
#include "game/core/level_manager.h"
#include "game/items/generator_items.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item_physics_manger.h"
#include "game/playfield/level_layout.h"
#include "game/selection/selection_manager.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/level_player.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using engine::Vector2;

constexpr int kFramesPerSecond = 60;
constexpr int Seconds(int seconds) { return seconds * kFramesPerSecond; }

// Level 1 as a player meets it: the shipped scene opened with a fixed seed, so the colours
// the items draw, the spots they drop from and so the whole run are the same every time.
class FirstLevelTest : public testing_support::ShippedLevelTest {
protected:
    // Under this seed a new item lands on the one dropped before it and is pushed above the
    // drop row just as the timer counts the field, so the runs below also check that such an
    // item is counted.
    static constexpr int kSeed = 5;
    // An item slower than this rests: the speed below which the item physics itself calls a
    // woken item at rest.
    static constexpr float kRestSpeed = game::ItemPhysicsManger::kRestSpeed;
    // The field must stay settled this long to count: longer than the generator's timer, so a
    // top-up still to come breaks it, and an item at the top of a bounce does not pass for one
    // at rest.
    static constexpr int kCalmFrames = Seconds(1);

    void SetUp() override {
        ShippedLevelTest::SetUp();
        ASSERT_FALSE(game_test::SourceContentDir().empty()) << "CHAINFALL_SOURCE_DIR must name the repository";
        engine::Random::InitState(kSeed);
        auto layout = engine::Resources::TryLoad<game::LevelLayout>(game::LevelLayoutPath(1));
        ASSERT_TRUE(layout.ok()) << layout.error().ToString();
        layout_ = layout.value();
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
    }

    // --- the field ---

    // Every active object with an item physics controller.
    static std::vector<game::ItemPhysicsManger*> FieldItems() {
        return engine::FindObjectsOfType<game::ItemPhysicsManger>();
    }
    // What the layout's generators fill the field to: one that tops itself up once a second
    // keeps its rectangle at its cap.
    int PromisedItems() const {
        int promised = 0;
        for (const game::PlacedGenerator& generator : layout_->generators)
            if (generator.settings.isGenerateByTime) promised += generator.settings.maxItemVisisbles;
        return promised;
    }
    static float Speed(const game::ItemPhysicsManger& item) {
        const engine::Rigidbody2D* body = item.body.get();
        if (!body || !body->simulated || body->bodyType == engine::RigidbodyType2D::Static) return 0.0f;
        return body->velocity().magnitude();
    }
    static bool AnyGenerating() {
        const auto generators = engine::FindObjectsOfType<game::GeneratorItems>();
        return std::any_of(generators.begin(), generators.end(),
                           [](const game::GeneratorItems* g) { return g->isGenerating; });
    }
    static bool Playing() {
        return game::LevelManager::THIS && game::LevelManager::THIS->gameStatus() == game::GameState::Playing;
    }
    // Being played, holding the promised items, no generator dropping more and every item
    // resting (a static or unsimulated body rests).
    bool Settled() const {
        const std::vector<game::ItemPhysicsManger*> items = FieldItems();
        if (!Playing() || static_cast<int>(items.size()) != PromisedItems() || AnyGenerating()) return false;
        return std::all_of(items.begin(), items.end(),
                           [](const game::ItemPhysicsManger* item) { return Speed(*item) < kRestSpeed; });
    }
    std::string Describe() const {
        const std::vector<game::ItemPhysicsManger*> items = FieldItems();
        float fastest = 0.0f;
        for (const game::ItemPhysicsManger* item : items) fastest = std::max(fastest, Speed(*item));
        std::ostringstream out;
        out << "playing " << Playing() << ", " << items.size() << " items of " << PromisedItems()
            << " promised, generating " << AnyGenerating() << ", fastest item " << fastest;
        return out.str();
    }
    // Steps frames until the field has stayed settled for kCalmFrames, at most `limit` frames;
    // the frames stepped until the calm began, or nothing.
    std::optional<int> StepUntilSettled(int limit) {
        int calm = 0;
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            calm = Settled() ? calm + 1 : 0;
            if (calm == kCalmFrames) return frame - kCalmFrames;
        }
        return std::nullopt;
    }

    // Three items of one colour, each touching the one before by the game's own touching
    // rule, or nothing.
    static std::vector<game::IColorableComponent*> FindChainOfThree() {
        for (game::IColorableComponent* first : engine::FindObjectsOfType<game::IColorableComponent>()) {
            if (!Pickable(*first)) continue;
            const auto joins = [first](const game::IColorableComponent* next) {
                return Pickable(*next) && next->color == first->color;
            };
            for (game::IColorableComponent* second : first->GetNearMatches()) {
                if (!joins(second)) continue;
                for (game::IColorableComponent* third : second->GetNearMatches())
                    if (third != first && joins(third)) return {first, second, third};
            }
        }
        return {};
    }
    static bool Pickable(const game::IColorableComponent& item) { return testing_support::LevelPlayer::Pickable(item); }

    void PressAndDrag(const std::vector<Vector2>& path) { player_.PressAndDrag(path); }
    void Release(Vector2 at) { player_.Release(at); }

    testing_support::LevelPlayer player_{[this] { Step(); }};
    std::shared_ptr<game::LevelLayout> layout_;
};

// The generator's first timer tick comes 1 s after the level opens and its 34 items follow
// 0.2 s apart, the last at 7.8 s. Measured over 40 seeds, the field came to rest 8.8 to
// 12.4 s after opening (this seed: 11.2 s); 15 s leaves room for a slower pile and still
// fails a field that never settles or never fills.
TEST_F(FirstLevelTest, FillsToItsGeneratorsCapAndComesToRestWithinFifteenSeconds) {
    ASSERT_EQ(layout_->generators.size(), 1u);
    ASSERT_TRUE(layout_->generators.front().settings.isGenerateByTime) << "level 1 fills itself on a timer";
    ASSERT_EQ(PromisedItems(), 34);

    const std::optional<int> frames = StepUntilSettled(Seconds(15));
    ASSERT_TRUE(frames.has_value()) << Describe();
    EXPECT_EQ(static_cast<int>(FieldItems().size()), PromisedItems());
    for (game::GeneratorItems* generator : engine::FindObjectsOfType<game::GeneratorItems>())
        EXPECT_EQ(static_cast<int>(generator->GetItemPhysicsObjects().size()), generator->maxItemVisisbles)
            << "the rectangle holds its cap";
}

// A chain's resolution takes 0.1 s, 0.03 s an item and 0.8 s before it waits for the fall.
// Measured over 40 seeds, OnNextMove came 1.0 to 2.9 s after the release and the refilled
// field settled 0.3 to 4.5 s after that; the bounds are 5 s and 10 s.
TEST_F(FirstLevelTest, AChainDraggedByThePlayerCostsOneMoveAndTheGeneratorsRefillWhatItTook) {
    ASSERT_TRUE(StepUntilSettled(Seconds(15)).has_value()) << Describe();
    game::LevelManager& level = *game::LevelManager::THIS;
    auto* selection = level.GetComponent<game::SelectionManager>();
    ASSERT_NE(selection, nullptr);
    const int movesBefore = level.Limit;
    const int moveIdBefore = level.moveID;
    const size_t itemsBefore = FieldItems().size();

    const std::vector<game::IColorableComponent*> path = FindChainOfThree();
    ASSERT_EQ(path.size(), 3u) << "the settled field offers a chain of three";
    std::vector<Vector2> points;
    for (const game::IColorableComponent* item : path) points.push_back(item->transform()->position());

    PressAndDrag(points);
    // What the release hands over, each item with the life it has now: the pool may hand the
    // same copy out again as a new item.
    struct ChainItem {
        engine::Ref<engine::GameObject> object;
        uint32_t life;
        std::string name;
    };
    std::vector<ChainItem> chain;
    for (const auto& entry : selection->highlightedList)
        if (entry)
            chain.push_back({entry->gameObject(), entry->GetComponent<game::IPoolableComponent>()->generation(),
                             entry->gameObject()->name()});
    for (const game::IColorableComponent* item : path)
        EXPECT_TRUE(std::any_of(chain.begin(), chain.end(),
                                [item](const ChainItem& c) { return c.object.get() == item->gameObject(); }))
            << item->gameObject()->name() << " joined the chain through the drag";
    ASSERT_GE(chain.size(), 3u);

    int nextMoves = 0;
    const int listener = game::LevelManager::OnNextMove.AddListener([&nextMoves] { ++nextMoves; });
    Release(points.back());
    EXPECT_EQ(level.Limit, movesBefore - 1);
    EXPECT_EQ(level.moveID, moveIdBefore + 1);
    for (int frame = 0; frame < Seconds(5) && nextMoves == 0; ++frame) Step();
    const std::optional<int> refilled = StepUntilSettled(Seconds(10));
    game::LevelManager::OnNextMove.RemoveListener(listener);

    EXPECT_EQ(nextMoves, 1) << "the move was resolved once";
    ASSERT_TRUE(refilled.has_value()) << Describe();
    EXPECT_EQ(level.Limit, movesBefore - 1) << "one move spent";
    EXPECT_EQ(level.moveID, moveIdBefore + 1);
    for (const ChainItem& item : chain) {
        const bool stillThere = item.object && item.object->activeInHierarchy() &&
                                item.object->GetComponent<game::IPoolableComponent>()->generation() == item.life;
        EXPECT_FALSE(stillThere) << item.name << " left the field";
    }
    EXPECT_EQ(FieldItems().size(), itemsBefore) << "the generators replaced every item the chain took";
}

}  // namespace
