/*
 * Writes small PNG files, with or without a JSON file of the same name beside them, and loads them
 * as sprites through Resources. The fixture gives each test an empty directory as the one resource
 * root, so the names passed to Load are relative to it and have no extension. The tests cover the
 * values taken from the metadata, the defaults without it, and the file and key named in an error.
 */
#include "engine/render/sprite_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "engine/render/register_render_types.h"
#include "engine/render/sprite.h"
#include "engine/serial/resources.h"

using namespace engine;

namespace {

class SpriteLoading : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / "render_sprite_loading";
        // Cleared here as well as in TearDown, since a run that was cut short leaves its files
        // behind.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sprites");
        Resources::SetRoots({dir_.string()});
        RegisterRenderTypes();
    }
    void TearDown() override {
        Resources::SetRoots({});
        std::filesystem::remove_all(dir_);
    }
    void WriteSprite(const std::string& name, int w, int h, const std::string& json) {
        std::vector<Color32> pixels(static_cast<size_t>(w * h), Color32{10, 20, 30, 255});
        auto png = EncodePNG(w, h, pixels.data());
        std::ofstream(dir_ / "sprites" / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // An empty `json` writes no metadata file at all, which is the case the defaults are
        // tested with.
        if (!json.empty()) std::ofstream(dir_ / "sprites" / (name + ".json")) << json;
    }
    std::filesystem::path dir_;
};

TEST_F(SpriteLoading, ASpriteLoadsFromItsPngAndTheMetadataBesideIt) {
    WriteSprite("item_color1", 64, 32, R"({"pivot":[0.5,0.25],"pixelsPerUnit":128,"border":[4,2,4,2]})");
    auto sprite = Resources::Load<Sprite>("sprites/item_color1");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "item_color1");
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 64, 32));
    // The pivot is a fraction of the image in the file and pixels in the sprite: 0.5 * 64 = 32 and
    // 0.25 * 32 = 8.
    EXPECT_EQ(sprite->pivot(), Vector2(32, 8));
    EXPECT_EQ(sprite->pixelsPerUnit(), 128.0f);
    EXPECT_EQ(sprite->border(), (SpriteBorder{4, 2, 4, 2}));
    EXPECT_EQ(sprite->texture()->GetPixel32(3, 3), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(Resources::Load<Sprite>("sprites/item_color1"), sprite) << "loaded once, then shared";
}

TEST_F(SpriteLoading, WithoutMetadataASpriteIsCentredAtOneHundredPixelsPerUnit) {
    WriteSprite("plain", 10, 10, "");
    auto sprite = Resources::Load<Sprite>("sprites/plain");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pivot(), Vector2(5, 5));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
}

TEST_F(SpriteLoading, BadMetadataIsAnErrorNamingTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* path;
    };
    // A misspelled key is refused like a bad value, and a bad array element is named by its index,
    // as in /border/1.
    const Case cases[] = {
        {R"({"pivot":[0.5]})", "/pivot"},
        {R"({"pixelsPerUnit":0})", "/pixelsPerUnit"},
        {R"({"border":[1,2,3]})", "/border"},
        {R"({"border":[6,0,6,0]})", "/border"},  // wider than the 10-pixel image
        {R"({"border":[1,-2,3,4]})", "/border/1"},
        {R"({"pivt":[0.5,0.5]})", "/pivt"},
        {R"([1,2])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        WriteSprite("bad", 10, 10, c.json);
        // The cases reuse one name, so without this a cached result could answer for the rewritten
        // file.
        Resources::ClearCache();
        auto loaded = Resources::TryLoad<Sprite>("sprites/bad");
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().path, c.path);
        EXPECT_NE(loaded.error().file.find("bad.json"), std::string::npos);
    }
}

TEST_F(SpriteLoading, AMissingImageIsAnError) {
    auto loaded = Resources::TryLoad<Sprite>("sprites/nothing_here");
    EXPECT_FALSE(loaded);
}

}  // namespace
