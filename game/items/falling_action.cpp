#include "game/items/falling_action.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/anim/wait_while.h"
#include "game/playfield/camera_utils.h"
#include "game/specials/move_wave.h"

namespace game {

void FallingAction::Start() { StartCoroutine(Fall()); }

engine::Routine FallingAction::Fall() {
    // Only a piece with a wave mover can be mid-swing; one without has nothing to wait for.
    if (auto* wave = GetComponent<MoveWave>()) {
        const engine::Ref<MoveWave> swing(wave);
        co_await game::WaitWhile([swing] { return swing && swing->animationGoing; });
    }
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody2D>();
    // A piece that was held still (a static wire) must be free to fall, or it never leaves.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetSimulated(true);
    const float sideways = engine::Random::insideUnitCircle().x * static_cast<float>(engine::Random::Range(30, 300));
    body->AddRelativeForce({sideways, static_cast<float>(engine::Random::Range(35, 350))});

    // The border is read once: the piece falls out of the view it broke in. Without a view
    // there is no screen to leave, and the piece is done at once.
    if (const engine::Camera* view = engine::Camera::main()) {
        const float bottom = CameraUtils::GetCameraWorldBottomBorder(*view).y;
        while (true) {
            co_await engine::WaitForFixedUpdate{};
            if (transform()->position().y <= bottom) break;
            transform()->Rotate({0.0f, 0.0f, kTurnDegreesPerStep});
        }
    }
    Finish();
}

void FallingAction::Finish() {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) engine::Destroy(body);
    if (callback) callback();
    engine::Destroy(this);
}

}  // namespace game
