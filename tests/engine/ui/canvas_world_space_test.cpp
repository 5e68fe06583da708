/*
 * Checks that a world-space canvas takes its place among sprites in the draw order and gets its
 * size on screen from the camera. The fixture sets up one orthographic camera and helpers that
 * build sprites and a small canvas with a text on it, all around the world origin. The tests run a
 * frame and then read the recorded draws back, either as texture names in order or as vertices in
 * pixels.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class WorldCanvasTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        // Half the height of the view, so 5 gives 10 world units from bottom to top; the pixel
        // bounds in the last test depend on it.
        cam->AddComponent<Camera>()->orthographicSize = 5.0f;
    }

    static SpriteRenderer* MakeSprite(const std::string& name, int order, Color color) {
        auto texture = Texture2D::Create(4, 4);
        texture->name = name;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
        texture->Apply();
        auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        // 4 pixels at 2 pixels per unit make a 2 x 2 unit square centred on its object, so the
        // sprites and the canvas share the same spot and only sorting can decide their order.
        r->sprite = Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 2.0f);
        r->sortingOrder = order;
        return r;
    }

    // A 2 x 1 unit canvas (200 x 100 UI units at 0.01) over the sprites, with a text on it.
    Text* MakeWorldText(const std::string& layer, int order) {
        auto* go = GameObject::Create("Field label");
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingLayerName = layer;
        canvas->sortingOrder = order;
        // Fetched after the Canvas is added and used without a null check: by then the transform
        // has to be a RectTransform.
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        // Made as an overlay, it was placed on the screen; a world canvas is placed by hand.
        rt->SetPosition({0, 0, 0});
        rt->SetSizeDelta({200, 100});
        rt->SetLocalScale({0.01f, 0.01f, 1});
        // Anchors from (0, 0) to (1, 1) with no extra size stretch the text over the whole 200 x
        // 100 canvas.
        auto* label = MakeRect("Text", rt, {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject()->AddComponent<Text>();
        label->text = "42";
        label->fontSize = 60;
        label->alignment = TextAnchor::MiddleCenter;
        return label;
    }

    // Names of the textures drawn, in draw order.
    std::vector<std::string> DrawOrder() {
        // Draws of earlier frames are dropped first, so the names come from exactly one frame.
        recorder_->Forget();
        Step();
        std::vector<std::string> names;
        for (const auto& d : recorder_->draws()) names.push_back(d.texture ? d.texture->name : "(none)");
        return names;
    }
};

TEST_F(WorldCanvasTest, AWorldSpaceCanvasSortsWithSpritesByItsLayerAndOrder) {
    MakeSprite("below", 0, Color::red());
    MakeSprite("above", 2, Color::blue());
    Text* label = MakeWorldText("Default", 1);
    Step();
    // The name is taken from the label's own texture, so the expected lists hold whatever the
    // glyph texture is called.
    const std::string glyphs = label->mainTexture()->name;
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"below", glyphs, "above"})) << "between orders 0 and 2";

    auto* canvas = label->GetComponentInParent<Canvas>();
    canvas->sortingOrder = 3;
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"below", "above", glyphs})) << "order 3 is above both";
    // Within one layer, order -5 would put the text before both sprites, so its last place can
    // only come from the layer.
    canvas->sortingOrder = -5;
    canvas->sortingLayerName = "Item1";
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"below", "above", glyphs})) << "a later layer beats any order";
}

TEST_F(WorldCanvasTest, TheTextIsDrawnInsideTheCanvasRectangleInWorldUnits) {
    MakeWorldText("Default", 0);
    recorder_->Forget();
    Step();
    // The loop below reads the first draw, and with no sprites in the scene the text must be the
    // only one.
    ASSERT_EQ(recorder_->draws().size(), 1u);
    // The camera shows 10 units over 1280 pixels: the 2 x 1 canvas spans 256 x 128 pixels
    // around the centre (360, 640), and the glyphs lie inside it.
    for (const DrawVertex& v : recorder_->draws()[0].vertices) {
        EXPECT_GE(v.x, 360 - 128);
        EXPECT_LE(v.x, 360 + 128);
        EXPECT_GE(v.y, 640 - 64);
        EXPECT_LE(v.y, 640 + 64);
    }
}

}  // namespace
