/*
 * Writes small scene files to a temporary content folder and loads them through the runtime, to
 * check that the registered render components take their values from JSON. The fixture prepares a
 * sprite with its side file, points Resources at the folder and registers types and loaders;
 * WriteScene then supplies the scene that LoadSceneNow reads by the name "render". One test
 * compares the loaded components with the authored fields, the other expects the load to fail and
 * to name the field at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image_codec.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/render/sprite_shape_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

class RenderContent : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "sprites");
        std::vector<Color32> pixels(16 * 16, Color32{255, 255, 255, 255});
        auto png = EncodePNG(16, 16, pixels.data());
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything reads it.
        std::ofstream(root_ / "sprites" / "dot.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // At 16 pixels per unit the 16 x 16 image is one world unit wide, and the border leaves a
        // centre of 8 x 8 pixels.
        std::ofstream(root_ / "sprites" / "dot.json") << R"({"pixelsPerUnit": 16, "border": [4, 4, 4, 4]})";
        Resources::SetRoots({root_.string()});
        RegisterRenderTypes();
        InstallContentLoaders();
    }
    void TearDown() override {
        RenderTest::TearDown();
        // The roots are static state, so they are emptied to keep a later test from looking in
        // this test's folder.
        Resources::SetRoots({});
    }
    // Opening the file truncates it, so a second call replaces the earlier scene.
    void WriteScene(const std::string& text) { std::ofstream(root_ / "scenes" / "render.json") << text; }
    testing_support::TempDir root_{"render-content"};
};

TEST_F(RenderContent, RenderComponentsLoadTheirAuthoredFieldsFromAScene) {
    // The scene mixes forms that have to be accepted: points with two or three numbers, colours as
    // hex text or as arrays, enums by name.
    WriteScene(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": 6.4, "backgroundColor": "#203040",
                                                      "clearFlags": "SolidColor", "cullingMask": 33}}]},
        {"name": "Panel", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "sprites/dot", "color": [1, 0.5, 0.25, 0.5], "sortingLayerName": "Item2", "sortingOrder": 7,
            "maskInteraction": "VisibleInsideMask", "blendMode": "Additive", "uvRepeat": [3, 1],
            "drawMode": "Sliced", "size": [2, 1], "flipX": true}}]},
        {"name": "Hidden", "components": [{"type": "SpriteRenderer", "enabled": false, "fields": {"sprite": "sprites/dot"}}]},
        {"name": "WaterMask Water", "components": [{"type": "SpriteMask", "fields": {
            "sprite": "sprites/dot", "isCustomRangeActive": true, "frontSortingLayerName": "Water", "frontSortingOrder": 6,
            "backSortingLayerName": "Water", "backSortingOrder": -1}}]},
        {"name": "Chain", "components": [{"type": "LineRenderer", "fields": {
            "positions": [[0, 0], [1, 1, 0]], "startWidth": 0.2, "endColor": "#FF0000", "textureMode": "Tile"}}]},
        {"name": "Sparks", "components": [
            {"type": "ParticleSystem", "fields": {"looping": false, "bursts": [{"time": 0, "count": 12}],
                                                   "startSpeed": {"min": 1, "max": 2}, "shape": "Box",
                                                   "colorOverLifetime": [{"time": 1, "color": [1, 1, 1, 0]}]}},
            {"type": "ParticleSystemRenderer", "fields": {"sortingLayerName": "UI"}}]},
        {"name": "Level", "components": [
            {"type": "SpriteShapeController", "fields": {"spline": {"controlPoints": [
                {"position": [0, 0]}, {"position": [2, 0], "mode": "Continuous", "rightTangent": [0, 1]},
                {"position": [1, 2]}]}, "edgeSprite": "sprites/dot", "splineDetail": 8}},
            {"type": "SpriteShapeRenderer", "fields": {"sortingLayerName": "Level", "color": "#80FF80"}}]}
    ]})");
    Status loaded = Runtime::Get().LoadSceneNow("render");
    // ASSERT ends the test here on failure, since the lookups below rely on the objects having
    // been created.
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6.4f);
    // 33 is 1 + 32, so layers 0 and 5.
    EXPECT_EQ(cam->cullingMask, 33);
    // The authored text has no alpha digits, and opaque is expected. Comparing as Color32 avoids
    // float rounding in values such as 32 / 255.
    EXPECT_EQ(Color32::From(cam->backgroundColor), (Color32{0x20, 0x30, 0x40, 255}));

    auto* panel = Runtime::Get().Find("Panel")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(panel->sprite);
    // The border is written in dot.json and not in the scene, so this shows that the side file was
    // read with the image.
    EXPECT_EQ(panel->sprite->border(), (SpriteBorder{4, 4, 4, 4}));
    EXPECT_EQ(panel->sortingLayerName, "Item2");
    EXPECT_EQ(panel->sortingOrder, 7);
    EXPECT_EQ(panel->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(panel->blendMode, BlendMode::Additive);
    EXPECT_EQ(panel->drawMode, SpriteDrawMode::Sliced);
    EXPECT_EQ(panel->uvRepeat, Vector2(3, 1));
    EXPECT_TRUE(panel->flipX);
    EXPECT_FLOAT_EQ(panel->color.a, 0.5f);
    // In the scene "enabled" stands beside "fields" and not within it, and a disabled component is
    // still created.
    EXPECT_FALSE(Runtime::Get().Find("Hidden")->GetComponent<SpriteRenderer>()->enabled());

    // The scene has one SpriteMask, so the search by type is unambiguous; the same holds for the
    // line, the particles and the shape below.
    auto* mask = FindObjectOfType<SpriteMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isCustomRangeActive);
    EXPECT_EQ(mask->backSortingOrder, -1);

    auto* line = FindObjectOfType<LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 1, 0));
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);

    auto* ps = FindObjectOfType<ParticleSystem>();
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    EXPECT_EQ(ps->shape, ParticleShape::Box);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, 2.0f);
    EXPECT_TRUE(ps->isPlaying()) << "play on awake";

    auto* shape = FindObjectOfType<SpriteShapeController>();
    ASSERT_EQ(shape->spline.GetPointCount(), 3);
    EXPECT_EQ(shape->spline.GetTangentMode(1), ShapeTangentMode::Continuous);
    // The tangent is written with two numbers, so z is filled with 0.
    EXPECT_EQ(shape->spline.GetRightTangent(1), Vector3(0, 1, 0));
    EXPECT_EQ(shape->splineDetail, 8);
}

TEST_F(RenderContent, AnUnknownFieldOrEnumValueIsAContentError) {
    struct Case {
        const char* fields;
        const char* mention;
    };
    // In turn: a field that does not exist, a value that the enum lacks, and a sprite with no file
    // in the folder. The second string is the key that the error must contain.
    const Case cases[] = {
        {R"({"sortingLayer": "UI"})", "sortingLayer"},
        {R"({"maskInteraction": "Inside"})", "maskInteraction"},
        {R"({"sprite": "sprites/missing"})", "sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The case's object becomes the value of "fields". Each round writes and loads the same
        // scene name, so the file has to be read anew for the round's own error to appear.
        WriteScene(std::string(R"({"objects": [{"components": [{"type": "SpriteRenderer", "fields": )") + c.fields +
                   "}]}]}");
        Status loaded = Runtime::Get().LoadSceneNow("render");
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().ToString().find(c.mention), std::string::npos) << loaded.error().ToString();
    }
}

}  // namespace
