#include "game/core/floating_score.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/core/hide_after_seconds.h"
#include "tests/support/engine_fixture.h"

// The score pop-up's motion and the praise words' timer: both end by switching their object off.
namespace {

using FloatingScoreTest = testing_support::EngineTest;

TEST_F(FloatingScoreTest, RisesFromWhereItIsPlacedFadesAndSwitchesItselfOff) {
    engine::GameObject* popup = engine::GameObject::Create("Score");
    popup->SetActive(false);
    auto* group = popup->AddComponent<engine::CanvasGroup>();
    auto* motion = popup->AddComponent<game::FloatingScore>();
    motion->rise = 90.0f;
    motion->duration = 0.8f;
    group->alpha = 0.0f;

    // Shown first and placed after, as the pool hands it out.
    popup->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "each showing starts fully visible";
    popup->transform()->SetLocalPosition({40, 100, 0});

    Step(24);  // 0.4 s
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_NEAR(popup->transform()->localPosition().y, 145.0f, 0.01f) << "half the rise in half the time";
    EXPECT_FLOAT_EQ(popup->transform()->localPosition().x, 40.0f);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-4f) << "fully visible for the first half";
    Step(12);  // 0.6 s
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    Step(12);  // 0.8 s
    EXPECT_FALSE(popup->activeSelf()) << "back to the pool";
    EXPECT_NEAR(popup->transform()->localPosition().y, 190.0f, 0.01f) << "never past the full rise";

    popup->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "a reused pop-up is visible again";
}

TEST_F(FloatingScoreTest, APraiseWordGoesAfterItsSecondsEachTimeItIsShown) {
    engine::GameObject* word = engine::GameObject::Create("Great");
    word->SetActive(false);
    word->AddComponent<game::HideAfterSeconds>()->seconds = 1.2f;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        word->SetActive(true);
        Step(71);
        EXPECT_TRUE(word->activeSelf()) << "still shown just before 1.2 s";
        Step(1);
        EXPECT_FALSE(word->activeSelf());
    }
    // Switched off early and shown again: the new showing gets its full time.
    word->SetActive(true);
    Step(60);
    word->SetActive(false);
    word->SetActive(true);
    Step(60);
    EXPECT_TRUE(word->activeSelf());
}

}  // namespace
