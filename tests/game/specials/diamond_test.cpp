/*
 * Follows diamonds from being collected to landing on the goal counter, and checks the level's
 * counts and status on the way. Each test starts a level, takes a diamond from the pool with
 * FieldDiamond, and has it collected by a direct call, a goal line or a timed call. A collected
 * diamond counts as in flight until it lands or is switched off, and only a landing raises
 * TargetDiamonds. Landing puts the object back in the pool, which is what UntilLanded waits for
 * and what lets a later test step get the same copy again.
 */
#include "game/specials/diamond.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/target_gui.h"
#include "game/playfield/camera_2d_follow.h"
#include "tests/game/specials/specials_scene.h"

namespace {

using game::Diamond;
using game::GameState;
using specials_test::SpecialsScene;

class DiamondTest : public SpecialsScene {
protected:
    void TearDown() override {
        // Drops the recorder that the window size test installs, so its screen size does not carry
        // over into other tests.
        engine::RenderSystem::Get().SetBackend(nullptr);
        SpecialsScene::TearDown();
    }

    // A box diamond from the pool, put on the field at `at` and left to settle into its
    // falling state.
    Diamond* FieldDiamond(engine::Vector2 at) {
        const game::PooledObject object = game::ObjectPooler::Instance->GetPooledObject("diamond_midle");
        EXPECT_TRUE(object);
        object->GetComponent<game::IPoolableComponent>()->SetupFromPool(at);
        Step();
        return object->GetComponent<Diamond>();
    }

    // The goal line: a thin trigger tagged `tag` across the bowl at height `y`.
    static void GoalLine(float y, const std::string& tag = "chain") {
        engine::GameObject* line = engine::GameObject::Create("GoalLine");
        line->SetTag(tag);
        line->transform()->SetPosition({0.0f, y, 0.0f});
        auto* box = line->AddComponent<engine::BoxCollider2D>();
        // Centred on `y`, so a line at 1 reaches from 0.85 to 1.15. As a trigger it reports the
        // contact without holding the diamond up.
        box->size = {8.0f, 0.3f};
        box->isTrigger = true;
    }

    // A goal counter on a screen overlay, 100 pixels below the middle of the top edge.
    static void Counter() {
        engine::GameObject* canvas = engine::GameObject::Create("TopBar");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
        engine::GameObject* counter = engine::GameObject::Create("Target");
        counter->transform()->SetParent(canvas->transform(), false);
        auto* rect = counter->AddComponent<engine::RectTransform>();
        // Both anchors sit on the middle of the top edge, so the counter keeps its place relative
        // to that point at any screen size.
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetSizeDelta({80.0f, 80.0f});
        rect->SetAnchoredPosition({0.0f, -100.0f});
        counter->AddComponent<game::TargetGUI>();
    }

    // Steps while the diamond flies to the counter, for no longer than `seconds`; a diamond back in
    // the pool has arrived.
    void UntilLanded(const Diamond& diamond, float seconds = 1.5f) {
        // The default of 1.5 seconds is 90 frames. A diamond that never lands ends the loop as
        // well, so the callers check afterwards what became of it.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && diamond.gameObject()->activeSelf(); ++frame)
            Step();
    }
};

TEST_F(DiamondTest, TheLastDiamondWaitsForTheWinAtTheFlightsStartAndDecidesTheLevelWhenItLands) {
    struct Case {
        const char* name;
        int collectedBefore;  // of the level's two
        int movesLeft;
        GameState duringFlight;
        GameState afterLanding;
    };
    const Case cases[] = {
        {"the last one with moves left: the end bonus", 1, 5, GameState::WaitBeforeWin, GameState::PreWinAnimations},
        {"the last one on the last move: the end bonus too", 1, 0, GameState::WaitBeforeWin,
         GameState::PreWinAnimations},
        {"the first of two: play goes on", 0, 5, GameState::Playing, GameState::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        // The cases build on a goal of two: with one collected before, this diamond completes it
        // (1 + 1), while with none before one is still missing (0 + 1).
        ASSERT_EQ(Controller().TotalCollect(), 2);
        Controller().TargetDiamonds = c.collectedBefore;
        Controller().Limit = c.movesLeft;
        Diamond* diamond = FieldDiamond({0.0f, 4.0f});

        diamond->Collect();
        // Read without a step in between, so the status and the flight count must change inside
        // Collect itself.
        EXPECT_EQ(Controller().gameStatus(), c.duringFlight);
        EXPECT_EQ(Controller().diamondsInFlight, 1);
        Run(0.5f);
        EXPECT_EQ(Controller().gameStatus(), c.duringFlight) << "nothing is decided while it flies";
        EXPECT_EQ(Controller().TargetDiamonds, c.collectedBefore);

        UntilLanded(*diamond);
        EXPECT_FALSE(diamond->gameObject()->activeSelf());
        EXPECT_EQ(Controller().TargetDiamonds, c.collectedBefore + 1);
        EXPECT_EQ(Controller().diamondsInFlight, 0);
        EXPECT_EQ(Controller().gameStatus(), c.afterLanding);
    }
}

TEST_F(DiamondTest, ADiamondCollectedTwiceCountsOnce) {
    struct Case {
        const char* name;
        bool viaGoalLine;
    };
    const Case cases[] = {{"collected twice by hand", false}, {"the goal line, then the box's timed call", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        if (c.viaGoalLine) GoalLine(1.0f);
        Diamond* diamond = FieldDiamond({0.0f, 3.0f});
        if (c.viaGoalLine) {
            // Falls from height 3 to the line at 1; the limit of 120 frames keeps a diamond that
            // misses it from looping forever.
            for (int frame = 0; frame < 120 && !diamond->IsCollected(); ++frame) Step();
            ASSERT_TRUE(diamond->IsCollected()) << "it fell onto the goal line";
        } else {
            diamond->Collect();
        }
        // The second collection in both cases, made while the first flight is still under way. If
        // it counted, two diamonds would be in flight here and the goal would rise by two.
        diamond->Collect();
        EXPECT_EQ(Controller().diamondsInFlight, 1);
        UntilLanded(*diamond);
        EXPECT_EQ(Controller().TargetDiamonds, 1);
        EXPECT_EQ(Controller().diamondsInFlight, 0);
    }
}

TEST_F(DiamondTest, OnlyATriggerTaggedChainCollectsADiamond) {
    struct Case {
        const char* tag;
        bool collected;
    };
    const Case cases[] = {{"chain", true}, {"Untagged", false}, {"gift_box", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        StartLevel();
        GoalLine(1.0f, c.tag);
        Diamond* diamond = FieldDiamond({0.0f, 3.0f});
        // Long enough to fall the two units to the line, so a diamond that is still uncollected
        // was ignored by the trigger and not merely late.
        Run(1.5f);
        EXPECT_EQ(diamond->IsCollected(), c.collected);
    }
}

TEST_F(DiamondTest, ADiamondLeavingTheSceneMidFlightStopsCountingAsFlyingOnceAndNeverCounts) {
    StartLevel();
    Diamond* first = FieldDiamond({-2.0f, 4.0f});
    Diamond* second = FieldDiamond({2.0f, 4.0f});
    first->Collect();
    second->Collect();
    ASSERT_EQ(Controller().diamondsInFlight, 2);
    Run(0.3f);

    // Switching the object off in flight takes the count from 2 to 1 without a landing.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Controller().diamondsInFlight, 1);
    // Coming back on must not resume the flight, and going off again must not take the second
    // diamond's place out of the count.
    first->gameObject()->SetActive(true);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Controller().diamondsInFlight, 1) << "lowered once, not at every deactivation";

    UntilLanded(*second);
    EXPECT_EQ(Controller().diamondsInFlight, 0);
    EXPECT_EQ(Controller().TargetDiamonds, 1) << "only the diamond that landed counts";
}

TEST_F(DiamondTest, TheFlightEndsOnTheCounterAtEveryWindowSize) {
    struct Case {
        int width;
        int height;
    };
    // The first two sizes share one aspect ratio at different resolutions; the third is wider than
    // high.
    const Case cases[] = {{720, 1280}, {1080, 1920}, {1280, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Set before the level starts, so the scene and the overlay are built with this window
        // size in place.
        engine::RenderSystem::Get().SetBackend(std::make_unique<engine::DrawRecorder>(c.width, c.height));
        StartLevel();
        Counter();
        Diamond* diamond = FieldDiamond({-3.0f, 2.0f});
        Step();  // the overlay is placed for this screen

        diamond->Collect();
        const engine::Vector3 start = diamond->transform()->position();
        Step();
        EXPECT_EQ(diamond->transform()->position(), start) << "the clip's first frame only plans the flight";
        UntilLanded(*diamond);

        const engine::Camera* camera = engine::Camera::main();
        // ScreenToWorldPoint takes the distance from the camera as its third value. The field lies
        // at z 0, so that is the camera's z with the sign turned.
        const float depth = -camera->transform()->position().z;
        // Screen pixels count from the bottom, so 100 below the top edge of a 720 x 1280 window is
        // the point (360, 1180).
        const engine::Vector3 expected = camera->ScreenToWorldPoint(
            {static_cast<float>(c.width) / 2.0f, static_cast<float>(c.height) - 100.0f, depth});
        const engine::Vector3 landed = diamond->transform()->position();
        EXPECT_NEAR(landed.x, expected.x, 1e-3f);
        EXPECT_NEAR(landed.y, expected.y, 1e-3f);
    }
}

TEST_F(DiamondTest, TheCameraReleaseDropsItsDiamondASecondLaterUnlessItWasCollectedMeanwhile) {
    struct Case {
        const char* name;
        bool released;
        bool collectedMeanwhile;
        bool falls;
    };
    const Case cases[] = {
        {"released", true, false, true},
        {"another goal released", false, false, false},
        {"collected before the second is up", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        Diamond* diamond = FieldDiamond({0.0f, 6.0f});
        auto* body = diamond->GetComponent<engine::Rigidbody2D>();
        // With its body switched off the diamond hangs still, so the body coming on again marks
        // the moment of the drop.
        body->SetSimulated(false);
        engine::GameObject* other = engine::GameObject::Create("Other goal");
        const float releasedAt = engine::Time::time();
        // The event carries the released object, and a diamond has to ignore a release that names
        // another one.
        game::Camera2DFollow::OnReleaseGoal.Invoke(c.released ? diamond->gameObject() : other);
        float fellAt = -1.0f;
        // Runs half a second beyond the expected drop and stops at the first one. Frame 30 is half
        // a second in, so that collection falls between the release and the drop.
        for (int frame = 0; frame < 90 && fellAt < 0; ++frame) {
            if (c.collectedMeanwhile && frame == 30) diamond->Collect();
            Step();
            if (body->simulated) {
                fellAt = engine::Time::time();
                // Compared exactly on the first frame the body is on, when the speed is still the
                // starting one.
                EXPECT_EQ(body->velocity(), (engine::Vector2{0.0f, -5.0f}));
            }
        }
        // fellAt keeps its -1 when the body never came on.
        EXPECT_EQ(fellAt >= 0, c.falls);
        if (c.falls) {
            EXPECT_NEAR(fellAt - releasedAt, 1.0f, 1.5f * kFrame);
        }
    }
}

TEST_F(DiamondTest, ACollectedDiamondFliesInFrontOfEverythingAndIsResetWhenThePoolHandsItOutAgain) {
    StartLevel();
    Diamond* diamond = FieldDiamond({0.0f, 4.0f});
    auto* renderer = diamond->GetComponentInChildren<engine::SpriteRenderer>();
    // Tinted beforehand, so that finding white later proves the collection resets the colour.
    renderer->color = {0.6f, 0.6f, 0.6f, 1.0f};
    // A delay of zero still goes through the timed path; the step below lets it come due.
    diamond->DelayedCollect(0.0f);
    Step();
    ASSERT_TRUE(diamond->IsCollected());
    EXPECT_EQ(renderer->sortingLayerName, "UI");
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->maskInteraction, engine::SpriteMaskInteraction::None);
    EXPECT_EQ(renderer->color, engine::Color::white());
    // Collider and body are both off during the flight, so neither contacts nor gravity can
    // disturb its path.
    EXPECT_FALSE(diamond->GetComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_FALSE(diamond->GetComponent<engine::Rigidbody2D>()->simulated);
    // The diamond must be back in the pool before the next request, or the pool could not hand out
    // this same copy.
    UntilLanded(*diamond);

    Diamond* again = FieldDiamond({1.0f, 4.0f});
    ASSERT_EQ(again, diamond) << "the pool hands the same copy out";
    EXPECT_FALSE(again->IsCollected());
    EXPECT_EQ(again->transform()->localScale(), again->saveScale) << "the box's shrink is undone";
    // `renderer` still belongs to the reused copy, so these checks show that the changes made for
    // the flight were taken back.
    EXPECT_EQ(renderer->sortingLayerName, "Default");
    EXPECT_EQ(renderer->maskInteraction, engine::SpriteMaskInteraction::VisibleOutsideMask);
    EXPECT_TRUE(again->GetComponent<engine::CircleCollider2D>()->enabled());
}

}  // namespace
