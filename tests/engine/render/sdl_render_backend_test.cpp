#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
