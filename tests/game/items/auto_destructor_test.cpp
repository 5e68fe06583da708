/*
 * Checks the countdown that hides an effect some seconds after it is shown. The countdown belongs
 * to being enabled: showing the object or re-enabling the component starts it afresh, and zero or
 * negative seconds mean that it never hides. Steps are counted in frames of 1/60 s.
 */
#include "game/items/auto_destructor.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using game::AutoDestructor;

class AutoDestructorTest : public testing_support::EngineTest {
protected:
    GameObject* Effect(float seconds) {
        GameObject* effect = GameObject::Create("Effect");
        // The object is made inactive first, so that SecondsToDestroy is set before the component
        // is enabled and starts to count.
        effect->SetActive(false);
        effect->AddComponent<AutoDestructor>()->SecondsToDestroy = seconds;
        return effect;
    }
};

TEST_F(AutoDestructorTest, AShownEffectHidesItselfItsSecondsLaterEachTimeItIsShown) {
    GameObject* effect = Effect(0.5f);
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        effect->SetActive(true);
        Step(27);  // 0.45 s
        EXPECT_TRUE(effect->activeSelf());
        // 33 frames in all are 0.55 s, just past the half second.
        Step(6);
        EXPECT_FALSE(effect->activeSelf());
    }
}

TEST_F(AutoDestructorTest, WithoutSecondsTheEffectStaysShown) {
    for (float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        GameObject* effect = Effect(seconds);
        effect->SetActive(true);
        Step(120);
        EXPECT_TRUE(effect->activeSelf());
    }
}

TEST_F(AutoDestructorTest, ReEnablingTheComponentAloneRestartsTheCountdown) {
    GameObject* effect = Effect(0.5f);
    effect->SetActive(true);
    Step(18);  // 0.3 s
    auto* destructor = effect->GetComponent<AutoDestructor>();
    destructor->SetEnabled(false);
    destructor->SetEnabled(true);
    Step(15);  // 0.55 s since shown, 0.25 s since re-enabled
    EXPECT_TRUE(effect->activeSelf()) << "the first countdown no longer hides it";
    // Now 0.55 s have passed since the component was re-enabled, so the second countdown has run
    // out.
    Step(18);
    EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
