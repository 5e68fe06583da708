/*
 * Checks that an orthographic camera is sized so that a given world width fills the screen's
 * width. The formula is tested on its own with plain numbers, then through the component, which
 * takes the width from a map sprite and applies the result to the main camera on its first frame.
 * A recording backend stands in for the screen, so tests can choose its size in pixels.
 */
#include "game/playfield/aspect_camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;

class AspectCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto screen = std::make_unique<engine::DrawRecorder>(720, 1280);
        // The raw pointer is taken before ownership moves to the render system. It is valid only
        // while that backend stays installed, so TearDown removes the backend last.
        screen_ = screen.get();
        engine::RenderSystem::Get().SetBackend(std::move(screen));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::RenderSystem::Get().SetBackend(nullptr);
    }

    static engine::Camera* MainCamera() {
        GameObject* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        auto* cam = o->AddComponent<engine::Camera>();
        // A starting size that none of the fitted results equals, so an untouched camera can be
        // told from a fitted one.
        cam->orthographicSize = 5.0f;
        return cam;
    }
    // A map sprite 400 pixels (4 units) wide, drawn at `scale`.
    static engine::SpriteRenderer* Map(float scale) {
        GameObject* o = GameObject::Create("LevelsMap");
        o->transform()->SetLocalScale({scale, scale, 1});
        auto* renderer = o->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = engine::Sprite::Create(engine::Texture2D::Create(400, 100), {0, 0, 400, 100});
        return renderer;
    }

    engine::DrawRecorder* screen_ = nullptr;
};

// The size is half the visible height. For 7.2 units across 720 pixels, one pixel is 0.01 units,
// 1280 pixels are 12.8 units, and half of that is 6.4.
TEST(AspectCameraSize, IsTheWidthOverTheScreenWidthTimesTheScreenHeightHalved) {
    struct Case {
        float width;
        int screenWidth, screenHeight;
        float size;
    };
    const Case cases[] = {
        {7.2f, 720, 1280, 6.4f},     // a 9:16 phone shows 12.8 units of height
        {7.2f, 1080, 1920, 6.4f},    // the same shape at another resolution
        {7.2f, 1440, 1080, 2.7f},    // a wide screen shows less height
        {12.0f, 600, 1300, 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight);
        EXPECT_NEAR(game::AspectCamera::OrthographicSizeFor(c.width, c.screenWidth, c.screenHeight), c.size, 1e-5f);
    }
}

TEST_F(AspectCameraTest, AtStartTheMainCameraShowsExactlyTheMapsWorldWidth) {
    for (float scale : {1.0f, 2.5f}) {
        SCOPED_TRACE(scale);
        // Clears the previous round's camera and map, leaving one main camera to be found.
        engine::Runtime::Get().Reset();
        screen_->SetSize(720, 1560);
        engine::Camera* cam = MainCamera();
        GameObject* holder = GameObject::Create("Fit");
        // The map is assigned before the first Step, because the fitting happens in that frame.
        holder->AddComponent<game::AspectCamera>()->map = Map(scale);
        Step(1);
        // At scale 1 the map is 4 units wide and the size is 4 / 720 * 1560 / 2, about 4.33. At
        // 2.5 it is 10 wide and the size about 10.83.
        EXPECT_NEAR(cam->orthographicSize, 4.0f * scale / 720.0f * 1560.0f * 0.5f, 1e-4f);
        // Works back from size to width: 2 * 4.33 * (720 / 1560) is 4 again, the map's own width.
        const float shownWidth = 2.0f * cam->orthographicSize * cam->aspect();
        EXPECT_NEAR(shownWidth, 4.0f * scale, 1e-4f);
    }
}

TEST_F(AspectCameraTest, WithoutAMapTheCameraKeepsItsSizeAndTheSceneIsTold) {
    engine::Camera* cam = MainCamera();
    // The capture has to exist before the frame runs, or the message would be missed.
    engine::LogCapture log;
    GameObject::Create("Fit")->AddComponent<game::AspectCamera>();
    Step(1);
    // Exact equality is meant here: the size must be left alone, not computed again to something
    // close.
    EXPECT_EQ(cam->orthographicSize, 5.0f);
    EXPECT_EQ(log.Count("AspectCamera on 'Fit'"), 1);
}

}  // namespace
