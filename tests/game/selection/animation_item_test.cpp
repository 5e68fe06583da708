/*
 * Checks the scale animations of a selectable item by running them frame by frame and looking at
 * the scale of its picture. The fixture builds an item with one child, the picture, and Trace
 * steps the clock while recording the picture's x and y scale. The tests then compare peaks, dips
 * and final values of that trace, and count how often the callback passed to each animation runs.
 */
#include "game/selection/animation_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/selection/selection_fixture.h"

namespace {

constexpr float kEps = 1e-4f;

// An item's picture under an AnimationItem, with the level controller of the selection
// fixture running the curves.
class AnimationItemTest : public selection_test::SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        engine::GameObject* item = engine::GameObject::Create("Item");
        // The item stays inactive until the picture is attached and the component added, so it is
        // activated with its first child already in place.
        item->SetActive(false);
        picture_ = engine::GameObject::Create("Sprite")->transform();
        picture_->SetParent(item->transform(), false);
        anim_ = item->AddComponent<game::AnimationItem>();
        item->SetActive(true);
    }

    // The picture's scale once per frame until the clock has run `seconds` more.
    std::vector<engine::Vector2> Trace(float seconds) {
        std::vector<engine::Vector2> trace;
        // Counts frames at 60 per second; the added half rounds to the nearest frame, so 0.3
        // seconds gives 18 steps even if the float product falls just short of 18.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            Step();
            const engine::Vector3 s = picture_->localScale();
            trace.push_back({s.x, s.y});
        }
        return trace;
    }
    // The member pointer selects x or y, and from skips earlier frames. If no frame is left, the
    // starting value -1 comes back, which fails the comparisons below.
    static float MaxOf(const std::vector<engine::Vector2>& trace, float engine::Vector2::*axis, size_t from = 0) {
        float best = -1.0f;
        for (size_t i = from; i < trace.size(); ++i) best = std::max(best, trace[i].*axis);
        return best;
    }
    static float MinOf(const std::vector<engine::Vector2>& trace, float engine::Vector2::*axis, size_t from = 0) {
        float best = 100.0f;
        for (size_t i = from; i < trace.size(); ++i) best = std::min(best, trace[i].*axis);
        return best;
    }
    // The strict comparison keeps the first of several equal peaks, so a search starting there
    // covers everything after the maximum was first reached.
    static size_t IndexOfMax(const std::vector<engine::Vector2>& trace, float engine::Vector2::*axis) {
        size_t at = 0;
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i].*axis > trace[at].*axis) at = i;
        return at;
    }

    engine::Transform* picture_ = nullptr;
    game::AnimationItem* anim_ = nullptr;
};

TEST_F(AnimationItemTest, ThePictureIsTheFirstChild) { EXPECT_EQ(anim_->childTransform.get(), picture_); }

TEST_F(AnimationItemTest, PopAndShrinkEaseToTheirTargetsAndThenReportOnce) {
    int finished = 0;
    anim_->Selected([&finished] { ++finished; });
    std::vector<engine::Vector2> trace = Trace(0.3f);
    EXPECT_NEAR(trace.back().x, 1.2f, kEps);
    EXPECT_NEAR(trace.back().y, 1.2f, kEps);
    // Equal neighbours still count as sorted, so frames resting at 1.2 after the pop has ended do
    // not fail this.
    EXPECT_TRUE(std::is_sorted(trace.begin(), trace.end(),
                               [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x; }))
        << "the pop only grows";
    EXPECT_EQ(finished, 1);

    anim_->DeSelected([&finished] { ++finished; });
    trace = Trace(0.3f);
    EXPECT_NEAR(trace.back().x, 1.0f, kEps);
    EXPECT_GE(MinOf(trace, &engine::Vector2::x), 1.0f - kEps) << "the shrink stops at 1";
    // The counter is shared by both callbacks: 2 means the shrink reported once and the pop did
    // not report again.
    EXPECT_EQ(finished, 2);
}

TEST_F(AnimationItemTest, ABonusAppearanceStretchesSquashesAndSettles) {
    picture_->SetLocalScale({1.0f, 1.0f, 1.0f});
    std::vector<engine::Vector2> seenAtEnd;
    // Records the scale at the moment of completion, so the number of entries shows how often it
    // ran and the value shows that the picture had already settled.
    anim_->BonusAppear([&] {
        const engine::Vector3 s = picture_->localScale();
        seenAtEnd.push_back({s.x, s.y});
    });
    const std::vector<engine::Vector2> trace = Trace(1.0f);
    EXPECT_NEAR(MaxOf(trace, &engine::Vector2::x), 1.2f, kEps);
    EXPECT_NEAR(MaxOf(trace, &engine::Vector2::y), 1.3f, kEps) << "taller than wide";
    // The squash is searched only from the tallest frame on, so a small scale before the stretch
    // cannot pass for it. Half of 1.3 gives the expected 0.65 in height.
    const size_t peak = IndexOfMax(trace, &engine::Vector2::y);
    EXPECT_NEAR(MinOf(trace, &engine::Vector2::x, peak), 0.6f, kEps) << "half of the stretched width";
    EXPECT_NEAR(MinOf(trace, &engine::Vector2::y, peak), 0.65f, kEps);
    EXPECT_NEAR(trace.back().x, 1.0f, kEps);
    EXPECT_NEAR(trace.back().y, 1.0f, kEps);
    ASSERT_EQ(seenAtEnd.size(), 1u) << "the completion runs once, after the last step";
    EXPECT_NEAR(seenAtEnd[0].x, 1.0f, kEps);
}

TEST_F(AnimationItemTest, NoMatchesChangesTheItemAtOnceThenSqueezesItAndBack) {
    int changes = 0;
    anim_->NoMatches([&changes] { ++changes; });
    EXPECT_EQ(changes, 1) << "before any frame";
    const std::vector<engine::Vector2> trace = Trace(0.8f);
    EXPECT_NEAR(MinOf(trace, &engine::Vector2::x), 0.1f, kEps);
    EXPECT_NEAR(MinOf(trace, &engine::Vector2::y), 0.1f, kEps);
    EXPECT_NEAR(trace.back().x, 1.0f, kEps);
    // Still 1 after the squeeze has played out, so the callback is not run a second time at the
    // end.
    EXPECT_EQ(changes, 1);
}

TEST_F(AnimationItemTest, AnItemLeavingTheFieldMidAnimationIsLeftAloneAndNotReported) {
    int finished = 0;
    anim_->BonusAppear([&finished] { ++finished; });
    Step(3);
    anim_->gameObject()->SetActive(false);
    // Sets a known scale while the item is off the field; any curve still running after
    // reactivation would move it away from 1.
    picture_->SetLocalScale({1.0f, 1.0f, 1.0f});
    anim_->gameObject()->SetActive(true);
    // One second is enough for a whole bonus appearance, as the test above shows, so a surviving
    // animation would have time to finish and report.
    Trace(1.0f);
    EXPECT_FLOAT_EQ(picture_->localScale().x, 1.0f);
    EXPECT_EQ(finished, 0);
}

}  // namespace
