/*
 * Checks the multicolour item's sweep, which destroys the visible items of the selected colour one
 * by one, and the bolt drawn to each of them. The sweep tests place coloured pieces around the
 * centre of the view, set the selection's colour and then hit the multicolour item, because the
 * colour to sweep is taken from the selection. Results come from the shared hit log and from
 * BoltWatch, which polls the scene between frames. The last test leaves the sweep out and follows
 * one Lightning object from its first points to its removal.
 */
#include "game/specials/multicolor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "game/core/level_manager.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/specials/lightning.h"
#include "tests/game/specials/bombs_scene.h"

namespace {

using bombs_test::Hits;
using bombs_test::HitsOf;
using engine::Vector2;

// Every bolt drawn while it watches, by the object that drew it: where it started and where
// it struck.
class BoltWatch {
public:
    // Copied values, so a record outlives its bolt, which is gone after half a second.
    struct Bolt {
        Vector2 from;
        Vector2 to;
        float time;
    };
    // A bolt is recorded the first time its instance id turns up and ignored afterwards. The time
    // stored is that of the look, not of the drawing, so the two agree only when this runs in the
    // frame the bolt appears.
    void Look() {
        for (game::Lightning* bolt : engine::FindObjectsOfType<game::Lightning>())
            if (seen_.emplace(bolt->gameObject()->GetInstanceID(), bolts.size()).second)
                bolts.push_back({bolt->pos1, bolt->pos2, engine::Time::time()});
    }
    std::vector<Bolt> bolts;

private:
    std::map<int, size_t> seen_;
};

class MulticolorTest : public bombs_test::BombsScene {
protected:
    // The view is read after the level has started, since the pieces are placed relative to what
    // that level shows. The centre is not read again when a test restarts the same level.
    void SetUp() override {
        BombsScene::SetUp();
        StartLevel();
        const engine::Rect view = Visible();
        centre_ = {view.x + view.width * 0.5f, view.y + view.height * 0.5f};
    }

    // Steps frames until the multicolour item is destroyed (at most `limit`), looking at the
    // bolts after each; the time it went, or a negative one.
    float RunUntilDestroyed(game::Multicolor& item, BoltWatch& watch, int limit = 120) {
        // Each round looks before it tests the flag, so bolts of the frame in which the item goes
        // are still recorded. The look after the loop covers the last step when the limit runs
        // out, and -1 then means the item is still there.
        game::IDestroyableComponent& own = Destroyable(item);
        for (int frame = 0; frame < limit; ++frame) {
            watch.Look();
            if (own.destroyed) return engine::Time::time();
            Step();
        }
        watch.Look();
        return own.destroyed ? engine::Time::time() : -1.0f;
    }

    Vector2 centre_;
};

TEST_F(MulticolorTest, SweepsTheVisibleItemsOfTheChainsColourOneEveryTenthOfASecondWithABoltEachAndGoesLast) {
    game::Multicolor* multicolour = Multicolour("M", centre_);
    ASSERT_EQ(multicolour->GetComponent<game::IColorableComponent>()->color, game::kNoColor)
        << "the item drops the colour its colour part was given";
    Coloured("Blue 1", centre_ + Vector2{-2, 1}, kBlue);
    Coloured("Blue 2", centre_ + Vector2{1, 1.5f}, kBlue);
    engine::GameObject* meanwhile = Coloured("Blue 3", centre_ + Vector2{2, -1.5f}, kBlue);
    Coloured("Blue 4", centre_ + Vector2{-1, 2}, kBlue);
    Coloured("Off screen", {centre_.x, Visible().yMax() + 2.0f}, kBlue);
    Coloured("Red", centre_ + Vector2{0, 1}, kRed);
    Selection().selectedColor = kBlue;
    // A value far above the field, so a threshold the sweep did not touch cannot pass for the
    // height of the lowest blue item.
    game::ItemPhysicsManger::LowerDinamicTreshold = {0, 900};

    BoltWatch watch;
    const float start = engine::Time::time();
    HitAtItsPlace(*multicolour);
    watch.Look();
    EXPECT_EQ(game::ItemPhysicsManger::LowerDinamicTreshold, Vector2(0, centre_.y - 1.5f))
        << "the lowest of the blue items sets where the items wake after the move";
    // Something else destroys a blue item while the sweep runs.
    Step();
    // One frame after the start falls between the first and the second turn, which makes this the
    // second entry in the hit log.
    HitAtItsPlace(*meanwhile);
    const float gone = RunUntilDestroyed(*multicolour, watch);

    std::vector<std::string> swept;
    for (const auto& hit : Hits()) swept.push_back(hit.item);
    EXPECT_EQ(swept, (std::vector<std::string>{"Blue 1", "Blue 3", "Blue 2", "Blue 4"}))
        << "the visible blue items in the camera's order; Blue 3 was hit by the other effect";
    const float meanwhileAt = Hits()[1].time;
    // Entry 1 belongs to the other effect, so the sweep's own hits are entries 0, 2 and 3.
    const float sweptAt[] = {Hits()[0].time, Hits()[2].time, Hits()[3].time};
    EXPECT_FLOAT_EQ(sweptAt[0], start) << "the first at once";
    // Half a frame of tolerance means a turn taken one whole frame early or late fails.
    EXPECT_NEAR(sweptAt[1] - sweptAt[0], 0.1f, 0.5f * kFrame);
    EXPECT_NEAR(sweptAt[2] - sweptAt[1], 0.1f, 0.5f * kFrame) << "a destroyed item takes no turn";
    EXPECT_LT(meanwhileAt, sweptAt[1]);
    EXPECT_EQ(HitsOf("M"), 0) << "only the Multicolor of the item takes its hit";
    EXPECT_NEAR(gone - sweptAt[2], 0.1f, 0.5f * kFrame) << "the multicolour item goes last";

    ASSERT_EQ(watch.bolts.size(), 3u) << "a bolt for each item the sweep destroyed, none for the one it skipped";
    const Vector2 struck[] = {centre_ + Vector2{-2, 1}, centre_ + Vector2{1, 1.5f}, centre_ + Vector2{-1, 2}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(watch.bolts[i].from, centre_) << "from the multicolour item";
        EXPECT_EQ(watch.bolts[i].to, struck[i]);
        EXPECT_FLOAT_EQ(watch.bolts[i].time, sweptAt[i]) << "drawn with the hit";
    }
    EXPECT_EQ(HitsOf("Off screen"), 0);
    EXPECT_EQ(HitsOf("Red"), 0);
    EXPECT_EQ(Controller().counters.multicolor, 1);
}

TEST_F(MulticolorTest, AnItemThePoolHandsOutAgainDuringTheSweepIsNotTakenInItsNewLife) {
    game::Multicolor* multicolour = Multicolour("M", centre_);
    Coloured("Blue 1", centre_ + Vector2{-2, 1}, kBlue);
    engine::GameObject* reused = Coloured("Reused", centre_ + Vector2{1, 1.5f}, kBlue);
    reused->SetTag("reused");
    // Listed among the pooled objects under its own tag, so that the pool can hand this very
    // object out again below.
    game::ObjectPooler::Instance->pooledObjects.emplace_back(reused);
    Coloured("Blue 2", centre_ + Vector2{-1, 2}, kBlue);
    Selection().selectedColor = kBlue;
    BoltWatch watch;
    HitAtItsPlace(*multicolour);
    Step();
    // Back to the pool and out again, as a generator's refill takes it, still blue and on screen.
    reused->SetActive(false);
    // The same address must come back, otherwise the test would not show that a sweep holding on
    // to the object alone mistakes the new life for the old one.
    ASSERT_EQ(game::ObjectPooler::Instance->GetPooledObject("reused").get(), reused);
    ASSERT_GT(RunUntilDestroyed(*multicolour, watch), 0.0f);
    EXPECT_EQ(HitsOf("Reused"), 0) << "the item the sweep saw has gone; this is another life of its object";
    EXPECT_EQ(HitsOf("Blue 2"), 1);
    EXPECT_EQ(watch.bolts.size(), 2u);
}

// Two hits fall in one frame and a third comes a frame later, while the second blue item is still
// waiting for its turn. Only the first may start a sweep: another one would hit the blue items
// again, draw more bolts and raise the counter.
TEST_F(MulticolorTest, AMulticolourItemHitTwiceAtOnceSweepsOnce) {
    // A cross-shaped stripe lists an item lying on both of its lines twice.
    game::Multicolor* multicolour = Multicolour("M", centre_);
    // Ordinary items: each stays on the field for a tenth of a second after its hit, in
    // reach of a second sweep.
    Coloured("Blue 1", centre_ + Vector2{-2, 1}, kBlue, true);
    Coloured("Blue 2", centre_ + Vector2{1, 1.5f}, kBlue, true);
    Selection().selectedColor = kBlue;
    BoltWatch watch;
    HitAtItsPlace(*multicolour);
    HitAtItsPlace(*multicolour);
    Step();
    HitAtItsPlace(*multicolour);
    ASSERT_GT(RunUntilDestroyed(*multicolour, watch), 0.0f);
    EXPECT_EQ(HitsOf("Blue 1"), 1);
    EXPECT_EQ(HitsOf("Blue 2"), 1);
    EXPECT_EQ(watch.bolts.size(), 2u);
    EXPECT_EQ(Controller().counters.multicolor, 1);
}

TEST_F(MulticolorTest, WithNothingOfTheColourInViewTheThresholdStaysAndTheItemGoesAtOnce) {
    struct Case {
        const char* what;
        int selected;
    };
    // Each case has a blue item in view, so the first shows that having no colour selected does
    // not mean taking any colour. In the second the one red item lies above the view and does not
    // count.
    const Case cases[] = {
        {"no chain yet: the selection has no colour", game::kNoColor},
        {"no item of the chain's colour in view", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel();
        // Emptied for each case, so hits left from an earlier one cannot upset the check that
        // nothing was hit.
        Hits().clear();
        game::Multicolor* multicolour = Multicolour("M", centre_);
        Coloured("Blue", centre_ + Vector2{1, 0}, kBlue);
        Coloured("Red off screen", {centre_.x, Visible().yMax() + 2.0f}, kRed);
        Selection().selectedColor = c.selected;
        game::ItemPhysicsManger::LowerDinamicTreshold = {0, 900};
        BoltWatch watch;
        HitAtItsPlace(*multicolour);
        // No frame is stepped between the hit and this check: with nothing to sweep there is no
        // turn to wait for, and the destruction completes inside the hit.
        EXPECT_TRUE(Destroyable(*multicolour).destroyed) << "the callback runs though nothing was swept";
        watch.Look();
        EXPECT_TRUE(watch.bolts.empty());
        EXPECT_TRUE(Hits().empty());
        EXPECT_EQ(game::ItemPhysicsManger::LowerDinamicTreshold, Vector2(0, 900));
    }
}

TEST_F(MulticolorTest, ARegeneratedFieldLeavesTheMulticolourItemWithoutAColour) {
    game::Multicolor* multicolour = Multicolour("M", centre_);
    // The regeneration recolours every item (Item) on the field.
    multicolour->gameObject()->AddComponent<game::Item>();
    Coloured("Blue", centre_ + Vector2{1, 0}, kBlue, true);
    // The colour is checked both right after this call and once play has resumed, so a recolouring
    // at either end of the regeneration would be noticed.
    Controller().NoMatches();
    ASSERT_EQ(Controller().gameStatus(), game::GameState::RegenLevel);
    EXPECT_EQ(multicolour->GetComponent<game::IColorableComponent>()->color, game::kNoColor)
        << "a colour would make it chain with that colour only";
    Run(1.1f);
    EXPECT_EQ(Controller().gameStatus(), game::GameState::Playing);
    EXPECT_EQ(multicolour->GetComponent<game::IColorableComponent>()->color, game::kNoColor);
}

// The bolt on its own: a template with a line.
class LightningTest : public bombs_test::BombsScene {};

// The points lie at tenths of the way, from 0 to 0.9. From (1, 2) to (6, -3) the last one is
// therefore (5.5, -2.5) on a straight bolt, while posList goes on to the target itself. The depth
// of 5 passed in must not reach the line, which stays at z 0.
TEST_F(LightningTest, DrawsTenPointsTowardsItsTargetEveryFrameAndGoesAfterHalfASecond) {
    struct Case {
        bool perlin;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.perlin ? "jittered" : "straight");
        engine::GameObject* bolt = engine::Instantiate(
            *engine::Resources::Load<engine::ObjectTemplate>("templates/Lightning"), {}, engine::Quaternion::identity());
        ASSERT_NE(bolt, nullptr);
        auto* lightning = bolt->GetComponent<game::Lightning>();
        lightning->perlin = c.perlin;
        // A reference that turns false once the object is destroyed; the raw pointer could not
        // tell.
        const engine::Ref<engine::GameObject> alive(bolt);
        const Vector2 from{1, 2}, to{6, -3};
        lightning->SetLight({from.x, from.y, 5}, {to.x, to.y, 5});
        auto* line = bolt->GetComponent<engine::LineRenderer>();
        std::vector<engine::Vector3> firstFrame;
        bool moved = false;
        // The first round runs before any step, so the points must already be there when SetLight
        // returns.
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(line->positionCount(), game::Lightning::kPoints);
            for (int i = 0; i < game::Lightning::kPoints; ++i) {
                const engine::Vector3 p = line->GetPosition(i);
                const float t = static_cast<float>(i) / 10.0f;
                EXPECT_FLOAT_EQ(p.x, from.x + (to.x - from.x) * t) << i;
                EXPECT_EQ(p.z, 0.0f);
                const float straight = from.y + (to.y - from.y) * t;
                if (c.perlin)
                    EXPECT_LE(std::fabs(p.y - straight), 1.0f + 1e-5f) << "a jitter of at most one unit";
                else
                    EXPECT_FLOAT_EQ(p.y, straight);
            }
            EXPECT_EQ(lightning->posList.front(), from);
            EXPECT_EQ(lightning->posList.back(), to) << "the list ends at the target; the line stops short of it";
            // The first frame's points are kept for comparison: one differing point in a later
            // frame is enough to count as movement.
            if (frame == 0)
                for (int i = 0; i < game::Lightning::kPoints; ++i) firstFrame.push_back(line->GetPosition(i));
            else
                for (int i = 0; i < game::Lightning::kPoints; ++i) moved = moved || line->GetPosition(i) != firstFrame[i];
            Step();
        }
        EXPECT_EQ(moved, c.perlin) << "a jittered bolt flickers from frame to frame";
        // Three frames have passed in the loop, so this stops one frame short of half a second,
        // and the two frames run next end one frame beyond it.
        Run(0.5f - 3 * kFrame - kFrame);
        EXPECT_TRUE(alive) << "still there just before half a second";
        Run(2 * kFrame);
        EXPECT_FALSE(alive) << "gone half a second after it struck";
    }
}

}  // namespace
