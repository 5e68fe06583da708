/*
 * Checks a camera's conversions between screen pixels, viewport fractions and world units, its
 * view rectangle, and which camera counts as the main one. The fixture gives each test a recording
 * surface of 400 by 800, and the expected numbers rest on that size unless a target texture
 * replaces it.
 */
#include <gtest/gtest.h>

#include "engine/core/quaternion.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/vector_expect.h"

using namespace engine;

namespace {

class CameraTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UseRecorder(400, 800);  // 2:1 portrait
    }
    static void ExpectNear(Vector3 got, Vector3 want) { testing_support::ExpectNear(got, want, 1e-3f); }
};

TEST_F(CameraTest, ConversionsBetweenScreenViewportAndWorld) {
    // Camera at (3, -2, -10) showing 5 units above and below: 80 pixels per unit, the view
    // 5 units wide; screen pixels count from the bottom-left.
    Camera* cam = MakeCamera(5, {3, -2});
    struct Case {
        const char* what;
        Vector3 screen;
        Vector3 viewport;
        Vector3 world;
    };
    // Pixel (280, 560) is 80 right of the centre and 160 above it, so 1 and 2 units, which gives
    // world (4, 0). Depth 10 lands on world z 0 because the camera stands at -10.
    const Case cases[] = {
        {"centre", {200, 400, 10}, {0.5f, 0.5f, 10}, {3, -2, 0}},
        {"bottom-left", {0, 0, 10}, {0, 0, 10}, {0.5f, -7, 0}},
        {"top-right", {400, 800, 10}, {1, 1, 10}, {5.5f, 3, 0}},
        {"one unit right, two up", {280, 560, 10}, {0.7f, 0.7f, 10}, {4, 0, 0}},
        {"z is distance from the camera", {200, 400, 3}, {0.5f, 0.5f, 3}, {3, -2, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(cam->ScreenToViewportPoint(c.screen), c.viewport);
    }
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    const Aabb2D view = cam->worldRect();
    ExpectNear(view.min, {0.5f, -7, 0});
    ExpectNear(view.max, {5.5f, 3, 0});
}

TEST_F(CameraTest, ARotatedCameraTurnsItsView) {
    Camera* cam = MakeCamera(5);
    // A quarter turn carries half the view's width, 5 * 0.5 = 2.5 units, from the x axis to the y
    // axis.
    cam->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    // The screen's right edge now points up the world.
    ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 10}), {0, 2.5f, 0});
    ExpectNear(cam->WorldToViewportPoint({0, 2.5f, 0}), {1, 0.5f, 10});
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSize) {
    Camera* cam = MakeCamera(5);
    cam->targetTexture = RenderTexture::Create(100, 50);
    EXPECT_EQ(cam->pixelWidth(), 100);
    EXPECT_EQ(cam->pixelHeight(), 50);
    // The aspect is now 2, so the view is 20 by 10 units and its top-right corner lies at (10, 5).
    // Depth 0 is the camera's own plane.
    ExpectNear(cam->ScreenToWorldPoint({100, 50, 0}), {10, 5, -10});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created before the tagged ones, so being first is not enough to become the main camera.
    auto* untagged = GameObject::Create("other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera(5);
    Camera* second = MakeCamera(5);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The first camera wins again although the second has been enabled for longer.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // An inactive game object rules its camera out just as a disabled component does.
    second->gameObject()->SetActive(false);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

}  // namespace
