#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "engine/render/render_texture.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

// Triangles handed straight to the SDL backend over the software renderer.
class SoftwareBackendTest : public render_test::RenderTest {
protected:
    // Pixels lit after drawing the triangles on black.
    int LitPixels(const Texture* texture, const std::vector<DrawVertex>& vertices, const std::vector<int>& indices) {
        RenderBackend& backend = *RenderSystem::Get().backend();
        backend.Clear(Color::black());
        backend.DrawTriangles(texture, BlendMode::Alpha, vertices.data(), static_cast<int>(vertices.size()),
                              indices.data(), static_cast<int>(indices.size()));
        std::vector<Color32> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(backend.ReadPixels(nullptr, pixels, w, h));
        int lit = 0;
        for (Color32 p : pixels) lit += p.r > 0 ? 1 : 0;
        return lit;
    }

    // Two triangles over the whole screen, showing all of `texture`.
    static void DrawFullScreen(RenderBackend& backend, const Texture* texture, int width, int height) {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const DrawVertex vertices[] = {{0, 0, 255, 255, 255, 255, 0, 0}, {w, 0, 255, 255, 255, 255, 1, 0},
                                       {w, h, 255, 255, 255, 255, 1, 1}, {0, h, 255, 255, 255, 255, 0, 1}};
        const int indices[] = {0, 1, 2, 0, 2, 3};
        backend.DrawTriangles(texture, BlendMode::Alpha, vertices, 4, indices, 6);
    }

    static Color32 ScreenPixel(RenderBackend& backend) {
        std::vector<Color32> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(backend.ReadPixels(nullptr, pixels, w, h));
        return pixels.empty() ? Color32{} : pixels[pixels.size() / 2];
    }
};

TEST_F(SoftwareBackendTest, AFlatTriangleSharingTwoCornersWithTheOneBeforeItDoesNotHideIt) {
    // The software renderer looks at each triangle with the one before it for a rectangle to
    // copy; a flat triangle after a real one, sharing two of its corners, used to pass that
    // test and turn the pair into an empty rectangle.
    UseSoftwareSurface(100, 100);
    auto texture = Texture2D::Create(4, 4);
    auto corner = [](float x, float y, float u, float v) { return DrawVertex{x, y, 255, 255, 255, 255, u, v}; };
    const std::vector<DrawVertex> vertices = {corner(60, 40, 1, 0.5f), corner(20, 20, 0, 0), corner(20, 50, 0, 1),
                                              corner(60, 40, 1, 0.5f)};
    const std::vector<int> withFlat = {0, 1, 2, 0, 2, 3};  // the second repeats corner 0 in a vertex of its own
    for (const Texture* t : {static_cast<const Texture*>(texture.get()), static_cast<const Texture*>(nullptr)}) {
        SCOPED_TRACE(t ? "textured" : "plain colour");
        const int alone = LitPixels(t, vertices, {0, 1, 2});
        ASSERT_GT(alone, 500);
        EXPECT_EQ(LitPixels(t, vertices, withFlat), alone);
    }
}

TEST_F(SoftwareBackendTest, ATargetReleasedWhileDrawnIntoSendsDrawingBackToTheScreen) {
    UseSoftwareSurface(16, 16);
    RenderBackend& backend = *RenderSystem::Get().backend();
    auto target = RenderTexture::Create(8, 8);
    backend.SetTarget(target.get());
    ASSERT_EQ(backend.target(), target.get());
    target->Release();
    EXPECT_EQ(backend.target(), nullptr);
    backend.Clear(Color::green());
    EXPECT_EQ(ScreenPixel(backend).g, 255) << "the clear reached the screen";

    // Drawn into again, the target is made anew, cleared to transparent.
    backend.SetTarget(target.get());
    ASSERT_EQ(backend.target(), target.get());
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(backend.ReadPixels(target.get(), pixels, w, h));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(pixels[0].a, 0);

    // Destroying the current target must not leave the backend drawing into it either.
    backend.SetTarget(target.get());
    target.reset();
    EXPECT_EQ(backend.target(), nullptr);
    backend.Clear(Color::blue());
    EXPECT_EQ(ScreenPixel(backend).b, 255);
}

TEST_F(SoftwareBackendTest, ATextureOutlivesItsBackendAndIsUploadedAgainByTheNext) {
    UseSoftwareSurface(16, 16);
    auto texture = Texture2D::Create(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, Color::red());
    texture->Apply();
    DrawFullScreen(*RenderSystem::Get().backend(), texture.get(), 16, 16);
    EXPECT_EQ(ScreenPixel(*RenderSystem::Get().backend()).r, 255);

    // The first backend goes; the texture is left with nothing of it.
    RenderSystem::Get().SetBackend(platform_->CreateRenderBackend());
    RenderBackend& next = *RenderSystem::Get().backend();
    next.Clear(Color::black());
    DrawFullScreen(next, texture.get(), 16, 16);
    const Color32 drawn = ScreenPixel(next);
    EXPECT_EQ(drawn.r, 255);
    EXPECT_EQ(drawn.g, 0);

    // And the texture may outlive this one too, then go.
    RenderSystem::Get().SetBackend(nullptr);
    texture.reset();
}

// A loaded PNG that nothing has read yet is decoded straight into the software renderer's
// texture: the screen must show what a texture decoded first would show, and the pixels read
// afterwards must still be the file's.
TEST_F(SoftwareBackendTest, APngDrawnBeforeItsPixelsAreReadLooksAsOneDecodedFirst) {
    constexpr int kW = 7, kH = 5;
    std::vector<Color32> pixels;
    for (int i = 0; i < kW * kH; ++i)
        pixels.push_back(Color32{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i * 5),
                                 static_cast<uint8_t>(i * 3 + 20), static_cast<uint8_t>(i % 3 == 0 ? 255 : 90 + i)});
    const std::string path = ::testing::TempDir() + "backend_png_in_place.png";
    const std::vector<uint8_t> png = EncodePNG(kW, kH, pixels.data());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    auto untouched = Texture2D::LoadFromFile(path);
    auto readFirst = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(untouched && readFirst);
    ASSERT_EQ(readFirst.value()->GetPixels32(), pixels);

    UseSoftwareSurface(kW * 3, kH * 3);
    auto screenWith = [](const Texture2D& texture) {
        RenderBackend& backend = *RenderSystem::Get().backend();
        backend.Clear(Color{0.2f, 0.4f, 0.6f, 1});
        DrawFullScreen(backend, &texture, kW * 3, kH * 3);
        std::vector<Color32> screen;
        int w = 0, h = 0;
        EXPECT_TRUE(backend.ReadPixels(nullptr, screen, w, h));
        return screen;
    };
    const std::vector<Color32> expected = screenWith(*readFirst.value());
    EXPECT_EQ(screenWith(*untouched.value()), expected);
    EXPECT_FALSE(untouched.value()->decoded()) << "drawing alone keeps only the file's bytes";
    EXPECT_EQ(untouched.value()->GetPixels32(), pixels);
    std::remove(path.c_str());
}

}  // namespace
