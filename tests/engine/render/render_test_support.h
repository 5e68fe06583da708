#pragma once
// Shared set-up for render tests: an empty world, and either a recording backend or the
// software renderer on a headless surface (no display needed).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/software_surface.h"

namespace render_test {

class RenderTest : public testing_support::EngineTestWith<engine::RenderSystem> {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::RenderSystem::Get().SetBackend(nullptr);
        platform_.reset();
    }

    engine::DrawRecorder& UseRecorder(int width = 100, int height = 200) {
        auto recorder = std::make_unique<engine::DrawRecorder>(width, height);
        engine::DrawRecorder& r = *recorder;
        engine::RenderSystem::Get().SetBackend(std::move(recorder));
        return r;
    }

    // The headless platform: the software renderer drawing onto an RGBA surface.
    void UseSoftwareSurface(int width, int height) {
        std::string error;
        ASSERT_TRUE(testing_support::UseSoftwareSurface(platform_, width, height, error)) << error;
    }

    // A main camera at (x, y) showing `halfHeight` world units above and below.
    engine::Camera* MakeCamera(float halfHeight, engine::Vector2 at = {0, 0}) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({at.x, at.y, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = halfHeight;
        cam->backgroundColor = engine::Color::black();
        return cam;
    }

    // A one-colour square texture and a sprite over all of it.
    static std::shared_ptr<engine::Sprite> SolidSprite(engine::Color color, int pixels = 4, float pixelsPerUnit = 4.0f,
                                                       std::string name = "solid") {
        auto texture = engine::Texture2D::Create(pixels, pixels);
        texture->name = name;
        for (int y = 0; y < pixels; ++y)
            for (int x = 0; x < pixels; ++x) texture->SetPixel(x, y, color);
        texture->Apply();
        auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(pixels), static_cast<float>(pixels)),
                                             {0.5f, 0.5f}, pixelsPerUnit);
        sprite->name = std::move(name);
        return sprite;
    }

    engine::SpriteRenderer* MakeSprite(const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                                       engine::Vector2 at = {0, 0}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }

    // The screen after one frame, bottom row first.
    std::shared_ptr<engine::Texture2D> RenderAndCapture();

    std::unique_ptr<engine::Platform> platform_;
};

inline std::shared_ptr<engine::Texture2D> RenderTest::RenderAndCapture() {
    platform_->Clear();
    Step();
    return engine::ScreenCapture::CaptureScreenshotAsTexture();
}

}  // namespace render_test
