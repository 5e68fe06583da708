#include "game/core/canvas_position.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

// World points of the playfield against the level interface's canvases, at several window sizes.
namespace {

class CanvasPositionTest : public testing_support::EngineTestWith<engine::UiSystem, engine::RenderSystem> {
protected:
    void TearDown() override {
        EngineTestWith::TearDown();
        engine::RenderSystem::Get().SetBackend(nullptr);
    }

    void UseScreen(int width, int height) {
        engine::RenderSystem::Get().SetBackend(std::make_unique<engine::DrawRecorder>(width, height));
    }

    // The level scene's camera: 16 world units tall, looking at (1, 2).
    static engine::Camera* MakeCamera() {
        engine::GameObject* o = engine::GameObject::Create("Main Camera");
        o->transform()->SetPosition({1, 2, -10});
        auto* camera = o->AddComponent<engine::Camera>();
        camera->orthographicSize = 8.0f;
        return camera;
    }

    // The level interface's canvas: a screen overlay fitting 720 x 1280 units inside the window.
    static engine::Canvas* MakeOverlay() {
        engine::GameObject* o = engine::GameObject::Create("Canvas");
        auto* scaler = o->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {720, 1280};
        scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
        return o->AddComponent<engine::Canvas>();
    }
};

TEST_F(CanvasPositionTest, AWorldPointLandsOnTheSameSpotOfTheOverlayAtEveryWindowSize) {
    struct Case {
        int width, height;
        engine::Vector2 expected;  // canvas units from its centre
    };
    // (3, 6) is (2, 4) units from the camera's centre; the camera shows 16 units over the
    // window's height and the canvas is at least 720 x 1280 units.
    const Case cases[] = {
        {720, 1280, {160.0f, 320.0f}},        // 80 px a unit, 1 px a canvas unit
        {540, 1280, {213.3333f, 426.6667f}},  // 80 px a unit, 0.75 px a canvas unit
        {1280, 720, {160.0f, 320.0f}},        // 45 px a unit, 0.5625 px a canvas unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        engine::Runtime::Get().Reset();
        UseScreen(c.width, c.height);
        engine::Camera* camera = MakeCamera();
        engine::Canvas* canvas = MakeOverlay();
        Step(1);

        const engine::Vector2 onCanvas = game::WorldToCanvasPosition({3, 6}, *canvas, *camera);
        EXPECT_NEAR(onCanvas.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(onCanvas.y, c.expected.y, 1e-3f);

        // A widget placed there by its local position sends things back to the same world point.
        engine::RectTransform* widget = engine::CreateUiObject("Score", canvas->transform());
        widget->SetLocalPosition({onCanvas.x, onCanvas.y, 0});
        const engine::Vector2 back = game::CanvasToWorldPosition(*widget, *camera);
        EXPECT_NEAR(back.x, 3.0f, 1e-4f);
        EXPECT_NEAR(back.y, 6.0f, 1e-4f);

        const engine::Vector2 centre = game::WorldToCanvasPosition({1, 2}, *canvas, *camera);
        EXPECT_NEAR(centre.x, 0.0f, 1e-3f) << "the camera's centre is the canvas's";
        EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    }
}

TEST_F(CanvasPositionTest, ACanvasDrawnInTheWorldTakesTheWorldPointAsItIs) {
    UseScreen(720, 1280);
    engine::Camera* camera = MakeCamera();
    engine::GameObject* o = engine::GameObject::Create("Popup");
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    o->transform()->SetPosition({1, 1, 0});
    o->transform()->SetLocalScale({0.01f, 0.01f, 1});
    Step(1);

    const engine::Vector2 local = game::WorldToCanvasPosition({3, 6}, *canvas, *camera);
    EXPECT_NEAR(local.x, 200.0f, 1e-2f);
    EXPECT_NEAR(local.y, 500.0f, 1e-2f);

    engine::RectTransform* widget = engine::CreateUiObject("Icon", o->transform());
    widget->SetLocalPosition({local.x, local.y, 0});
    const engine::Vector2 back = game::CanvasToWorldPosition(*widget, *camera);
    EXPECT_NEAR(back.x, 3.0f, 1e-4f);
    EXPECT_NEAR(back.y, 6.0f, 1e-4f);
}

}  // namespace
