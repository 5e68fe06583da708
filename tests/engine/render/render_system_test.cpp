/*
 * Checks the order and grouping in which RenderSystem draws, by running frames against a
 * DrawRecorder and reading back the recorded draw calls. DrawOrderTest::Add gives each sprite a
 * texture of its own and notes whose it is; DrawnNames turns recorded textures back into names, so
 * an expected order is a list of strings. FakeCanvas enters the same sort through IRenderable
 * without being a sprite. Other tests look at recorded vertices, targets and clears. Tests that
 * compare several frames call Forget in between, so that a comparison covers one frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/renderable.h"
#include "engine/render/sorting_layer.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

// Stands in for a UI canvas: a world-space one sorts with sprites by its own layer and order,
// a screen-space one draws after every camera in screen pixels.
class FakeCanvas final : public IRenderable {
public:
    FakeCanvas(RenderSpace space, int layerValue, int order, uint64_t submit, std::shared_ptr<Texture2D> texture)
        : space_(space), layer_(layerValue), order_(order), submit_(submit), texture_(std::move(texture)) {
        // Registration passes on this object's address, so it comes last, when the members are
        // set; the destructor has to undo it before they go.
        RenderSystem::Get().Register(this);
    }
    ~FakeCanvas() override { RenderSystem::Get().Unregister(this); }

    RenderSpace renderSpace() const override { return space_; }
    int renderLayerValue() const override { return layer_; }
    int renderOrder() const override { return order_; }
    uint64_t renderSubmitOrder() const override { return submit_; }
    int renderObjectLayer() const override { return 0; }
    bool GetWorldBounds(Aabb2D& out) override {
        out = Aabb2D{{-0.5f, -0.5f}, {0.5f, 0.5f}};
        return true;
    }
    void BuildMesh(MeshBuilder& out, const RenderView&) override {
        out.SetMaterial(texture_.get(), BlendMode::Alpha);
        out.AddQuad({{-0.5f, -0.5f}, {0, 0}}, {{0.5f, -0.5f}, {1, 0}}, {{0.5f, 0.5f}, {1, 1}}, {{-0.5f, 0.5f}, {0, 1}});
    }

private:
    RenderSpace space_;
    int layer_, order_;
    uint64_t submit_;
    std::shared_ptr<Texture2D> texture_;
};

class DrawOrderTest : public render_test::RenderTest {
protected:
    // Each renderer gets its own texture so every draw call names who drew it.
    SpriteRenderer* Add(const std::string& name, const std::string& layer, int order) {
        // A separate texture also keeps neighbours from being merged into one draw call, which
        // would lose a name.
        auto sprite = SolidSprite(Color::white(), 4, 4.0f, name);
        textures_[sprite->texture().get()] = name;
        auto* r = MakeSprite(name, sprite);
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    std::vector<std::string> DrawnNames(const DrawRecorder& recorder) {
        std::vector<std::string> out;
        // A texture that was not noted gives an empty name, since operator[] inserts one, so an
        // unexpected draw still breaks the comparison.
        for (const auto& d : recorder.draws()) out.push_back(d.texture ? textures_[d.texture] : "(untextured)");
        return out;
    }
    std::map<const Texture*, std::string> textures_;
};

TEST_F(DrawOrderTest, MixedSceneDrawsBySortingLayerThenOrderThenSubmitOrder) {
    DrawRecorder& recorder = UseRecorder();
    MakeCamera(5);
    // Created in an order that differs from the draw order on purpose.
    Add("ui", "UI", -100);
    Add("water", "Water", 0);
    Add("default-5", "Default", 5);
    Add("item1-0-first", "Item1", 0);
    Add("default-minus3", "Default", -3);
    Add("item1-0-second", "Item1", 0);
    Add("level2", "Level2", 0);
    Add("item1-minus1", "Item1", -1);
    Add("level", "Level", 2);
    Add("item3", "Item3", 0);
    Add("item2", "Item2", 9);
    Step();
    // The UI sprite comes last in spite of its order of -100: the layer decides first, then the
    // order. The two Item1 sprites with order 0 tie and keep their order of creation.
    EXPECT_EQ(DrawnNames(recorder),
              (std::vector<std::string>{"default-minus3", "default-5", "item1-minus1", "item1-0-first", "item1-0-second",
                                        "item2", "item3", "level", "level2", "water", "ui"}));
}

TEST_F(DrawOrderTest, ChangingTheSortingLayerOrOrderAtRunTimeMovesTheRendererInTheNextFrame) {
    DrawRecorder& recorder = UseRecorder();
    MakeCamera(5);
    auto* a = Add("a", "Default", 0);
    Add("b", "Default", 1);
    Step();
    EXPECT_EQ(DrawnNames(recorder), (std::vector<std::string>{"a", "b"}));
    recorder.Forget();
    a->sortingOrder = 2;
    Step();
    EXPECT_EQ(DrawnNames(recorder), (std::vector<std::string>{"b", "a"}));
    recorder.Forget();
    // With order 0 alone, a would come before b again; that it stays behind is due to Item1 lying
    // above Default.
    a->sortingOrder = 0;
    a->SetSortingLayerID(SortingLayer::NameToID("Item1"));
    EXPECT_EQ(a->sortingLayerName, "Item1");
    Step();
    EXPECT_EQ(DrawnNames(recorder), (std::vector<std::string>{"b", "a"}));
}

TEST_F(DrawOrderTest, AnUnknownSortingLayerDrawsOnDefaultAndSaysSo) {
    DrawRecorder& recorder = UseRecorder();
    MakeCamera(5);
    // Capturing starts before the sprites exist, so the message counts whether it is logged on
    // assignment or while drawing.
    LogCapture log;
    Add("item1", "Item1", 0);
    Add("typo", "Itme1", 0);
    Step();
    // Both have order 0 and typo was created second, so its coming first shows that it was drawn
    // on Default.
    EXPECT_EQ(DrawnNames(recorder), (std::vector<std::string>{"typo", "item1"}));
    EXPECT_TRUE(log.Contains("Itme1"));
}

TEST_F(DrawOrderTest, AWorldSpaceCanvasSortsBetweenTwoSpritesAndScreenOverlaysComeLast) {
    DrawRecorder& recorder = UseRecorder();
    MakeCamera(5);
    Add("below", "Item1", 0);
    Add("above", "Item1", 2);
    auto canvasTexture = Texture2D::Create(1, 1);
    auto overlayTexture = Texture2D::Create(1, 1);
    textures_[canvasTexture.get()] = "world canvas";
    textures_[overlayTexture.get()] = "overlay";
    // The overlay is registered first and has the lowest order: it still draws last.
    FakeCanvas overlay(RenderSpace::ScreenOverlay, 0, -50, 0, overlayTexture);
    // Order 1 lies between the sprites' 0 and 2 on the same layer. Both canvases unregister at the
    // end of the test body, before TearDown removes the backend.
    FakeCanvas canvas(RenderSpace::World, SortingLayer::GetLayerValueFromName("Item1"), 1, 0, canvasTexture);
    Step();
    EXPECT_EQ(DrawnNames(recorder), (std::vector<std::string>{"below", "world canvas", "above", "overlay"}));
}

TEST_F(DrawOrderTest, ConsecutiveRenderersSharingATextureAreOneDrawCall) {
    DrawRecorder& recorder = UseRecorder();
    MakeCamera(5);
    auto shared = SolidSprite(Color::white());
    auto other = SolidSprite(Color::white());
    // Sorted by order, the sprites come as s s s o s. The last s cannot join the first three, as
    // it would then be drawn beneath o, so three calls remain.
    for (int i = 0; i < 3; ++i) MakeSprite("s", shared)->sortingOrder = i;
    MakeSprite("o", other)->sortingOrder = 3;
    MakeSprite("s", shared)->sortingOrder = 4;
    Step();
    ASSERT_EQ(recorder.draws().size(), 3u);
    EXPECT_EQ(recorder.draws()[0].indices.size(), 18u);  // three quads
    EXPECT_EQ(recorder.draws()[1].texture, other->texture().get());
    EXPECT_EQ(RenderSystem::Get().lastFrame().drawCalls, 3);
}

TEST_F(DrawOrderTest, CamerasDrawInDepthOrderAndSkipLayersOutsideTheirCullingMask) {
    DrawRecorder& recorder = UseRecorder();
    Camera* front = MakeCamera(5);
    front->depth = 1;
    // The front camera draws second and must leave the back camera's picture in place.
    front->clearFlags = CameraClearFlags::Nothing;
    front->cullingMask = 1 << 5;
    Camera* back = MakeCamera(5);
    back->depth = -1;
    // The two masks are complements, so a sprite is drawn by one camera and not both: layer 5 by
    // the front one, other layers by the back one, which goes first because -1 is below 1.
    back->cullingMask = ~(1 << 5);
    auto* world = Add("world", "Default", 0);
    auto* ui = Add("ui-layer", "Default", 0);
    ui->gameObject()->SetLayer(5);
    (void)world;
    Step();
    EXPECT_EQ(DrawnNames(recorder), (std::vector<std::string>{"world", "ui-layer"}));
    ASSERT_EQ(recorder.clears().size(), 1u) << "only the camera with a solid colour clears";
    EXPECT_EQ(recorder.clears()[0].color, back->backgroundColor);
}

TEST_F(DrawOrderTest, SpritesOutsideTheViewAreNotDrawn) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);  // sees x in [-2.5, 2.5], y in [-5, 5]
    auto sprite = SolidSprite(Color::white(), 4, 4.0f, "in");
    textures_[sprite->texture().get()] = "in";
    // A unit wide, so it covers 2.4 to 3.4 and its left edge is in view; the one at 3.1 starts at
    // 2.6, just outside.
    MakeSprite("in", sprite, {2.9f, 0});
    MakeSprite("out", SolidSprite(Color::white()), {3.1f, 0});
    Step();
    EXPECT_EQ(DrawnNames(recorder), (std::vector<std::string>{"in"}));
}

TEST_F(DrawOrderTest, SpriteCornersLandOnTheExpectedPixels) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);  // 20 pixels per unit, world origin at pixel (50, 100)
    auto* r = MakeSprite("s", SolidSprite(Color::white(), 4, 4.0f), {1, 2});  // a 1x1 unit square
    r->color = Color{1, 0.5f, 0, 0.25f};
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    // The extremes start reversed so that the first vertex replaces them, and no order of the
    // corners is assumed.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const DrawVertex& v : recorder.draws()[0].vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        EXPECT_EQ(v.r, 255);
        // 0.5 x 255 is 127.5, rounded to 128; the alpha of 0.25 gives 63.75, hence 64.
        EXPECT_EQ(v.g, 128);
        EXPECT_EQ(v.b, 0);
        EXPECT_EQ(v.a, 64);
    }
    // The square runs from x 0.5 to 1.5, so from 50 + 10 = 60 to 50 + 30 = 80.
    EXPECT_FLOAT_EQ(minX, 60.0f);
    EXPECT_FLOAT_EQ(maxX, 80.0f);
    // y counts down from the top edge on the backend: world y 1.5..2.5 is pixels 50..70.
    EXPECT_FLOAT_EQ(minY, 50.0f);
    EXPECT_FLOAT_EQ(maxY, 70.0f);
}

TEST_F(DrawOrderTest, ACameraWithATargetTextureDrawsIntoItAndRenderDrawsOnDemand) {
    DrawRecorder& recorder = UseRecorder();
    Camera* cam = MakeCamera(5);
    auto target = RenderTexture::Create(64, 64);
    cam->targetTexture = target;
    Add("s", "Default", 0);
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    EXPECT_EQ(recorder.draws()[0].target, target.get());
    recorder.Forget();
    // A disabled camera is left out of the frame, while the explicit Render call below still
    // draws.
    cam->SetEnabled(false);
    Step();
    EXPECT_TRUE(recorder.draws().empty());
    cam->Render();
    ASSERT_EQ(recorder.draws().size(), 1u);
    EXPECT_EQ(recorder.draws()[0].target, target.get());
    EXPECT_EQ(recorder.target(), nullptr) << "the screen is the target again afterwards";
}

}  // namespace
