/*
 * Checks how a canvas turns its layout into output: the scale for a screen size, the root
 * rectangle, draw order, fading and clipping, placement in a camera's view with pointer hits, and
 * tiled texture coordinates. Tests of drawing build a small hierarchy, run a frame with Step and
 * then look up the recorded draws by texture name. The scaler and tiling tests need no frame and
 * call the component directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

using CanvasTest = ui_test::UiTest;

// Solid colours tell the drawn graphics apart in a recording.
std::shared_ptr<Texture2D> Named(const std::string& name) {
    auto t = Texture2D::Create(2, 2);
    t->name = name;
    return t;
}

// Each call makes its own texture, so the name picks out one image in the recorded draws, and a
// change to the texture, such as its wrap mode, touches no other image.
RawImage* MakeRaw(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    auto* raw = ui_test::UiTest::MakeRect(name, parent, at, size)->gameObject()->AddComponent<RawImage>();
    raw->texture = Named(name);
    return raw;
}

TEST_F(CanvasTest, TheScalerMatchesTheReferenceResolutionToTheScreen) {
    struct Case {
        const char* what;
        ScaleMode mode;
        ScreenMatchMode match;
        float weight;
        float w, h;
        float scale;
    };
    // Against the 720 x 1280 reference, 1440 x 640 gives the ratios 2 and 0.5. Halfway in log
    // space that is 2^0.5 * 0.5^0.5 = 1, where a plain average would give 1.25. For 1440 x 1280
    // the ratios are 2 and 1: expand takes the smaller, shrink the larger.
    const Case cases[] = {
        {"same as the reference", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 720, 1280, 1},
        {"width matched", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 360, 1280, 0.5f},
        {"height matched", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 360, 1280, 1},
        {"halfway in log space", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1440, 640,
         1},
        {"expand fits inside", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1440, 1280, 1},
        {"shrink covers", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 1440, 1280, 2},
        {"constant pixel size", ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1440, 640, 1},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scaler.uiScaleMode = c.mode;
        scaler.screenMatchMode = c.match;
        scaler.matchWidthOrHeight = c.weight;
        EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.scale, 1e-5f);
    }
}

TEST_F(CanvasTest, ARootCanvasCoversTheScreenAndFollowsItsSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = MakeRect("TopRight", canvas->transform(), {-10, -10}, {20, 20}, {1, 1}, {1, 1});
    Step();
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 720, 1e-3f);
    EXPECT_NEAR(corner->position().x, 710, 1e-3f) << "its centre, 10 in from the top-right corner";
    EXPECT_NEAR(corner->position().y, 1270, 1e-3f);
    UseRecorder(360, 1280);  // narrower: matched on width, the canvas scales by 0.5
    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // Canvas units are screen pixels divided by the scale: 1280 / 0.5 = 2560. The inset of 10
    // units becomes 5 pixels, which puts the corner's centre at 360 - 5 = 355 and 1280 - 5 = 1275.
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 2560, 1e-3f);
    EXPECT_NEAR(corner->position().x, 355, 1e-3f) << "anchored to the corner, in screen pixels";
    EXPECT_NEAR(corner->position().y, 1275, 1e-3f);
}

TEST_F(CanvasTest, GraphicsDrawInHierarchyOrderWithLaterSiblingsOnTop) {
    Canvas* canvas = MakeCanvas();
    RawImage* a = MakeRaw("a", canvas->transform(), {0, 0}, {100, 100});
    MakeRaw("a child", a->transform(), {0, 0}, {50, 50});
    RawImage* b = MakeRaw("b", canvas->transform(), {20, 0}, {100, 100});
    auto order = [&] {
        recorder_->Forget();
        Step();
        std::vector<std::string> names;
        // Only graphics from MakeRaw are drawn here, and each has a texture, so the name is read
        // without a null check.
        for (const auto& d : recorder_->draws()) names.push_back(d.texture->name);
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "a child", "b"}));
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(order(), (std::vector<std::string>{"b", "a", "a child"}));
}

TEST_F(CanvasTest, CanvasGroupsFadeAndMasksCutTheGraphicsBelowThem) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {200, 200});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    RectTransform* inner = MakeRect("Inner", panel, {0, 0}, {100, 100});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RawImage* faded = MakeRaw("faded", inner, {0, 0}, {10, 10});
    faded->color = Color{1, 1, 1, 0.8f};
    Image* maskImage = MakeImage("Window", canvas->transform(), {0, 300}, {100, 100});
    maskImage->gameObject()->AddComponent<Mask>();
    RawImage* clipped = MakeRaw("clipped", maskImage->transform(), {50, 50}, {100, 100});  // overlaps a quarter
    // The square is centred on the window's top-right corner, (410, 990). Turning it about that
    // point keeps a quarter inside, 2500 of 10000 square pixels, but its edges no longer run
    // parallel to the window, so a cut that handles only upright rectangles would not pass.
    clipped->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 10));
    Step();

    // These point into the recorder's own list, so no frame may be drawn and nothing forgotten
    // before their last use below.
    const DrawRecorder::Draw* fadedDraw = nullptr;
    const DrawRecorder::Draw* clippedDraw = nullptr;
    for (const auto& d : recorder_->draws()) {
        if (d.texture && d.texture->name == "faded") fadedDraw = &d;
        if (d.texture && d.texture->name == "clipped") clippedDraw = &d;
    }
    ASSERT_NE(fadedDraw, nullptr);
    // The image's own alpha and both groups above it multiply: 0.8 * 0.5 * 0.5 = 0.2.
    for (const DrawVertex& v : fadedDraw->vertices) EXPECT_EQ(v.a, Color::ToByte(0.8f * 0.5f * 0.5f));

    ASSERT_NE(clippedDraw, nullptr);
    // The window spans x 310..410 and y 890..990 on screen (y 290..390 from the top).
    float area = 0;
    for (size_t i = 0; i + 2 < clippedDraw->indices.size(); i += 3) {
        const DrawVertex& p = clippedDraw->vertices[static_cast<size_t>(clippedDraw->indices[i])];
        const DrawVertex& q = clippedDraw->vertices[static_cast<size_t>(clippedDraw->indices[i + 1])];
        const DrawVertex& r = clippedDraw->vertices[static_cast<size_t>(clippedDraw->indices[i + 2])];
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    for (const DrawVertex& v : clippedDraw->vertices) {
        EXPECT_GE(v.x, 310 - 1e-3f);
        EXPECT_LE(v.x, 410 + 1e-3f);
        EXPECT_GE(v.y, 290 - 1e-3f);
        EXPECT_LE(v.y, 390 + 1e-3f);
    }
    EXPECT_GT(area, 1500);
    EXPECT_LT(area, 3500) << "about the quarter of the turned square inside the window";
}

TEST_F(CanvasTest, ACameraSpaceCanvasFillsItsCamerasViewAndTakesPointerHitsThroughIt) {
    auto* camGo = GameObject::Create("UI Camera");
    camGo->transform()->SetPosition({5, 3, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 4;
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera.Reset(cam);
    // The camera stands at z -10, so this distance puts the canvas at z -5.
    canvas->planeDistance = 5;
    Image* target = MakeImage("Target", canvas->transform(), {200, 300}, {100, 100});
    EventSystem* events = MakeEventSystem();
    Step();

    Vector3 corners[4];
    canvas->rectTransform()->GetWorldCorners(corners);
    const Aabb2D view = cam->worldRect();
    // Corner 0 is the bottom left and corner 2 the top right, so they are compared with the view's
    // minimum and maximum.
    EXPECT_NEAR(corners[0].x, view.min.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, view.min.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, view.max.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, view.max.y, 1e-3f);
    EXPECT_NEAR(corners[0].z, -5, 1e-3f) << "planeDistance in front of the camera";
    EXPECT_EQ(canvas->renderSpace(), RenderSpace::World) << "sorted with the sprites that camera draws";

    std::vector<RaycastResult> hits;
    // The hit point is in screen pixels: the centre (360, 640) plus the target's offset, one pixel
    // per unit because the screen has the reference size. The canvas itself lies in world space,
    // so the hit has to go through the camera.
    events->RaycastAll({360 + 200, 640 + 300}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.get(), target->gameObject());
    EXPECT_EQ(hits.front().eventCamera, cam);
}

TEST_F(CanvasTest, ARawImageRepeatsARepeatingTextureOverItsUvRect) {
    Canvas* canvas = MakeCanvas();
    RawImage* raw = MakeRaw("tiles", canvas->transform(), {0, 0}, {200, 100});
    raw->uvRect = Rect(0, 0, 2, 1);
    UiMesh mesh;
    raw->PopulateMesh(mesh);
    EXPECT_EQ(mesh.indices.size(), 6u) << "a clamped texture stretches its edge: one quad";
    raw->texture->wrapMode = TextureWrapMode::Repeat;
    mesh.Clear();
    raw->PopulateMesh(mesh);
    ASSERT_EQ(mesh.indices.size(), 12u) << "two repeats, one quad each";
    // Each repeat is a quad with its own uv from 0 to 1, rather than one uv running up to 2.
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
    }
    // The image spans x -100..100, so two equal repeats meet at 0. The check relies on vertex 1
    // lying on the right edge of the first quad.
    EXPECT_NEAR(mesh.vertices[1].position.x, 0.0f, 1e-4f) << "the first repeat ends halfway";
}

}  // namespace
