/*
 * Checks that the fix fills a canvas's empty worldCamera with the camera tagged MainCamera and
 * otherwise leaves the canvas alone. One test prepares inactive objects and wakes them together;
 * the other adds the components to live objects.
 */
#include "game/playfield/back_camera_fix.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;

class BackCameraFixTest : public testing_support::EngineTest {};

TEST_F(BackCameraFixTest, ACanvasWithoutACameraGetsTheMainOneAndOneWithACameraKeepsIt) {
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    auto* mainCamera = main->AddComponent<engine::Camera>();
    auto* ownCamera = GameObject::Create("Own Camera")->AddComponent<engine::Camera>();

    // Built the way a scene is built, so the fix runs as the canvas is created.
    GameObject* bare = GameObject::CreateUnactivated("Bare");
    GameObject* given = GameObject::CreateUnactivated("Given");
    bare->AddComponent<engine::Canvas>();
    // Set before activation, so the fix already finds a camera here when it runs, while the bare
    // canvas still has none.
    given->AddComponent<engine::Canvas>()->worldCamera = ownCamera;
    bare->AddComponent<game::BackCameraFix>();
    given->AddComponent<game::BackCameraFix>();
    // Both objects wake in this one call, and the expectations follow without stepping a frame, so
    // the camera must be assigned during activation.
    engine::Runtime::Get().ActivateBuilt({bare, given});

    EXPECT_EQ(bare->GetComponent<engine::Canvas>()->worldCamera.get(), mainCamera);
    EXPECT_EQ(given->GetComponent<engine::Canvas>()->worldCamera.get(), ownCamera);
}

TEST_F(BackCameraFixTest, WithoutAMainCameraOrACanvasNothingChanges) {
    GameObject::Create("Camera")->AddComponent<engine::Camera>();  // not tagged as the main one
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The canvas goes on first, so the fix has one to look at when it is added.
    canvas->AddComponent<game::BackCameraFix>();
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->worldCamera.get(), nullptr);
    GameObject::Create("Alone")->AddComponent<game::BackCameraFix>();  // no canvas to fix: no failure
}

}  // namespace
