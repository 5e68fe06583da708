/*
 * Checks the action that makes a broken piece fall out of view. Once added, it waits for a wave
 * swing in progress, then switches the collider off, lets the piece drop and turn under a rigid
 * body, and below the view removes the body and itself and calls back. The tests step physics by
 * its fixed time step, and watch the action's presence on the piece to learn when it is done.
 */
#include "game/items/falling_action.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/items/i_highlightable_component.h"
#include "game/specials/move_wave.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using game::FallingAction;

class FallingActionTest : public testing_support::EngineTestWith<engine::PhysicsWorld, engine::RenderSystem> {
protected:
    static constexpr float kStep = engine::Time::kFixedDeltaTime;

    void SetUp() override {
        // The base fixture brings up the engine, so it has to run before any object is made.
        EngineTestWith::SetUp();
        engine::Physics2D::SetAutoSimulation(true);
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        // Half the view's height is 5 and the camera stands at y 0, so the view's bottom is at y
        // -5, the height the callback is checked against.
        camera->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
    }
    // A broken wire piece: a picture and a collider, as the level placed it.
    static GameObject* Piece() {
        GameObject* piece = GameObject::Create("Wire");
        piece->AddComponent<engine::BoxCollider2D>()->size = {2.0f, 0.3f};
        return piece;
    }
    // Physics steps until the action is gone, at most 10 s.
    int StepsUntilDone(GameObject* piece) {
        for (int step = 1; step <= 500; ++step) {
            Step(1, kStep);
            // The action removes itself when it has finished, so its absence is the sign of
            // completion.
            if (!piece->GetComponent<FallingAction>()) return step;
        }
        // Negative, so that a piece that never leaves fails the callers' check for more than 0
        // steps instead of looping without end.
        return -1;
    }
};

TEST_F(FallingActionTest, APieceTumblesOutOfTheViewAndIsLeftWithoutABodyWhenItCallsBack) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> prepare;
    };
    const Case cases[] = {
        {"a piece without a body", [](GameObject*) {}},
        // Held still in the level; it must still fall, or it would never leave the view.
        {"a piece with a static body",
         [](GameObject* p) { p->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* piece = Piece();
        // Runs before the action is added, so the action meets the body as a level would have left
        // it.
        c.prepare(piece);
        int calls = 0;
        float yAtCallback = 0.0f;
        auto* action = piece->AddComponent<FallingAction>();
        // The lambda holds this pass's locals by reference, so the piece is destroyed at the end
        // of the pass, before they go out of scope.
        action->callback = [&] {
            ++calls;
            yAtCallback = piece->transform()->position().y;
        };
        Step(1, kStep);
        EXPECT_FALSE(piece->GetComponent<engine::BoxCollider2D>()->enabled()) << "it falls through everything";
        ASSERT_NE(piece->GetComponent<engine::Rigidbody2D>(), nullptr);
        Step(5, kStep);
        EXPECT_NE(piece->transform()->eulerAngles().z, 0.0f) << "it turns as it falls";

        EXPECT_GT(StepsUntilDone(piece), 0);
        EXPECT_EQ(calls, 1);
        EXPECT_LE(yAtCallback, -5.0f) << "called back once at or below the view's bottom";
        // This holds for both rows: the body is removed whether the action added it or found it
        // there.
        EXPECT_EQ(piece->GetComponent<engine::Rigidbody2D>(), nullptr);
        // Further steps show that the callback is not repeated once the piece is out of view.
        Step(10, kStep);
        EXPECT_EQ(calls, 1);
        engine::Destroy(piece);
        Step(1, kStep);
    }
}

TEST_F(FallingActionTest, APieceWaitsForItsWaveSwingButOneWithoutAWaveMoverFallsAtOnce) {
    GameObject* swinging = Piece();
    swinging->transform()->SetPosition({-2, 0, 0});
    // The selection look brings the wave mover with it.
    auto* wave = swinging->AddComponent<game::IHighlightableComponent>()->moveWave.get();
    ASSERT_NE(wave, nullptr);
    // Set by hand to put the piece in the middle of a swing without playing the animation.
    wave->animationGoing = true;
    GameObject* plain = Piece();
    plain->transform()->SetPosition({2, 0, 0});

    swinging->AddComponent<FallingAction>();
    plain->AddComponent<FallingAction>();
    Step(10, kStep);
    EXPECT_EQ(swinging->GetComponent<engine::Rigidbody2D>(), nullptr) << "still swinging: not dropped yet";
    EXPECT_NE(plain->GetComponent<engine::Rigidbody2D>(), nullptr);

    // Ends the swing; the steps that follow give the action time to notice and add the body.
    wave->AnimFinished();
    Step(2, kStep);
    EXPECT_NE(swinging->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_GT(StepsUntilDone(swinging), 0);
}

}  // namespace
