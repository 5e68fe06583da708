/*
 * Checks the world rectangle of an orthographic camera placed off the origin, and that the bottom
 * border corner agrees with it.
 */
#include "game/playfield/camera_utils.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace {

TEST(CameraUtils, TheWorldRectSpansTheViewAndTheBottomBorderIsItsLowerLeftCorner) {
    engine::Runtime::Get().Reset();
    engine::GameObject* o = engine::GameObject::Create("Camera");
    o->transform()->SetPosition({3, -2, -10});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    // The orthographic size is half the view's height, so with the camera at y = -2 the view runs
    // from -7 to 3.
    const float halfWidth = 5.0f * cam->aspect();
    const engine::Rect r = game::CameraUtils::GetCameraWorldRect(*cam);
    EXPECT_NEAR(r.x, 3 - halfWidth, 1e-4f);
    EXPECT_NEAR(r.y, -7, 1e-4f);
    EXPECT_NEAR(r.width, 2 * halfWidth, 1e-4f);
    EXPECT_NEAR(r.height, 10, 1e-4f);
    const engine::Vector2 corner = game::CameraUtils::GetCameraWorldBottomBorder(*cam);
    EXPECT_NEAR(corner.x, r.x, 1e-4f);
    EXPECT_NEAR(corner.y, r.y, 1e-4f);
    // There is no fixture here, so the test clears its own camera away.
    engine::Runtime::Get().Reset();
}

}  // namespace
