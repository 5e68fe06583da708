/*
 * Checks how a texture gets, keeps and gives up its pixels: from a PNG file, from direct writes
 * and from a render target. The file tests write a small PNG to the temporary directory, load it
 * and delete it. Loading checks the file's structure and size while decoding waits for the first
 * use of the pixels, so damage can surface at either step. Pixels are held bottom row first, and a
 * write moves the content version only once Apply is called.
 */
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_texture.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

// bottomRowFirst must hold width * height pixels. The stream is a temporary that closes at the end
// of its statement, so the file is complete before the path is returned; the caller removes it.
std::string WritePng(const std::string& name, int width, int height, const std::vector<Color32>& bottomRowFirst) {
    const std::string path = ::testing::TempDir() + name;
    const std::vector<uint8_t> png = EncodePNG(width, height, bottomRowFirst.data());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    return path;
}

TEST(Texture2D, LoadFromFileKeepsTheFilesSizeAndPixelsBottomRowFirst) {
    // The alpha 0 pixel keeps its blue: colours must come back as written, neither premultiplied
    // nor cleared.
    const std::vector<Color32> pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                         {9, 8, 7, 6},     {1, 2, 3, 4},     {200, 100, 50, 25}};
    const std::string path = WritePng("texture_2d_three_by_two.png", 3, 2, pixels);
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(loaded) << loaded.error().ToString();
    EXPECT_EQ(loaded.value()->width(), 3);
    EXPECT_EQ(loaded.value()->height(), 2);
    EXPECT_EQ(loaded.value()->GetPixels32(), pixels);
    std::remove(path.c_str());
}

TEST(Texture2D, ALoadedPngIsDecodedOnlyWhenItsPixelsAreFirstNeeded) {
    const std::vector<Color32> pixels = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const std::string path = WritePng("texture_2d_decoded_on_use.png", 2, 2, pixels);
    struct Case {
        const char* firstUse;
        void (*use)(Texture2D&);
        Color32 bottomLeft;  // after the use
    };
    // Replacing the texture drops the file's pixels, so that case expects white, the colour of a
    // new texture.
    const Case cases[] = {
        {"reading one pixel", [](Texture2D& t) { (void)t.GetPixel32(1, 1); }, pixels[0]},
        {"writing one pixel", [](Texture2D& t) { t.SetPixel(1, 1, Color::white()); }, pixels[0]},
        {"encoding it", [](Texture2D& t) { (void)t.EncodeToPNG(); }, pixels[0]},
        {"replacing it whole", [](Texture2D& t) { t.Reinitialize(2, 2); }, Color32{255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstUse);
        // Each use gets a fresh load, because a decoded texture stays decoded and would hide what
        // the next use does.
        auto loaded = Texture2D::LoadFromFile(path);
        ASSERT_TRUE(loaded) << loaded.error().ToString();
        Texture2D& texture = *loaded.value();
        EXPECT_FALSE(texture.decoded());
        EXPECT_EQ(texture.width(), 2);
        EXPECT_EQ(texture.height(), 2);
        c.use(texture);
        // Must come before the pixel read below, which would itself decode the texture.
        EXPECT_TRUE(texture.decoded());
        EXPECT_EQ(texture.GetPixel32(0, 0), c.bottomLeft);
    }
    std::remove(path.c_str());
}

TEST(Texture2D, DecodeIntoWritesALoadedPngTopRowFirstAtTheGivenStrideAndKeepsItUndecoded) {
    const std::vector<Color32> pixels = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, {17, 18, 19, 20},
                                         {21, 22, 23, 24}};
    const std::string path = WritePng("texture_2d_decode_into.png", 3, 2, pixels);
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(loaded);
    // Two rows of three pixels, each row padded by one pixel the decoder must leave alone.
    const Color32 untouched{99, 99, 99, 99};
    std::vector<Color32> memory(8, untouched);
    // The stride is in bytes: 4 pixels of 4 bytes make 16, of which 12 are written per row.
    ASSERT_TRUE(loaded.value()->DecodeInto(reinterpret_cast<uint8_t*>(memory.data()), 4 * sizeof(Color32)));
    const std::vector<Color32> expected = {pixels[3], pixels[4], pixels[5], untouched,   // top row
                                           pixels[0], pixels[1], pixels[2], untouched};  // bottom row
    EXPECT_EQ(memory, expected);
    EXPECT_FALSE(loaded.value()->decoded());
    // This read decodes the texture, which is why the same DecodeInto call is refused afterwards.
    // A texture from Create is refused too, having no PNG behind it.
    EXPECT_EQ(loaded.value()->GetPixels32(), pixels);
    EXPECT_FALSE(loaded.value()->DecodeInto(reinterpret_cast<uint8_t*>(memory.data()), 4 * sizeof(Color32)))
        << "once decoded, the texture's own pixels are the ones to upload";
    EXPECT_FALSE(Texture2D::Create(3, 2)->DecodeInto(reinterpret_cast<uint8_t*>(memory.data()), 4 * sizeof(Color32)));
    std::remove(path.c_str());
}

TEST(Texture2D, LoadFromFileRefusesADamagedPngNamingTheFile) {
    const std::string path = ::testing::TempDir() + "texture_2d_cut_short.png";
    const std::vector<Color32> pixels(64, Color32{10, 20, 30, 255});
    std::vector<uint8_t> png = EncodePNG(8, 8, pixels.data());
    // The closing IEND chunk takes 12 bytes, so dropping 16 also bites into the IDAT chunk, and
    // loading itself has to fail.
    png.resize(png.size() - 16);  // cut inside the image data
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().file, path);
    EXPECT_NE(loaded.error().reason.find("IDAT"), std::string::npos) << loaded.error().reason;
    std::remove(path.c_str());
}

// Image data that is whole and checksummed but is no compressed stream: only decoding can
// tell, and it happens at first use, where the texture must still be usable.
TEST(Texture2D, APngWhoseDataDoesNotInflateReadsTransparentAndSaysWhichFile) {
    // Builds one PNG chunk: big-endian data length, four type letters, the data, then a CRC over
    // type and data. The CRC starts at offset 4 because the length is not part of it. It has to be
    // right, so that loading succeeds and only the decoding fails.
    auto chunk = [](const char* type, std::vector<uint8_t> data) {
        std::vector<uint8_t> out;
        auto put = [&out](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
        };
        put(static_cast<uint32_t>(data.size()));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put(libdeflate_crc32(0, out.data() + 4, data.size() + 4));
        return out;
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const auto& c : {chunk("IHDR", {0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0}), chunk("IDAT", {1, 2, 3, 4, 5}),
                          chunk("IEND", {})})
        png.insert(png.end(), c.begin(), c.end());
    const std::string path = ::testing::TempDir() + "texture_2d_not_inflating.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(loaded) << loaded.error().ToString();
    // Captures from here on, so the count covers decoding and not loading.
    LogCapture log;
    // The header says 3 x 2, so six transparent pixels take the place of the image.
    EXPECT_EQ(loaded.value()->GetPixels32(), std::vector<Color32>(6, Color32{0, 0, 0, 0}));
    EXPECT_EQ(log.Count(path), 1);
    EXPECT_EQ(loaded.value()->GetPixel32(2, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(log.Count(path), 1) << "the failure is reported once, not at every read";
    std::remove(path.c_str());
}

TEST(Texture2D, LoadFromFileRefusesAnImageWiderThanATextureCanBe) {
    // Only the width is out of range; a height of 1 keeps the file small.
    const std::string path = WritePng("texture_2d_too_wide.png", 16385, 1, std::vector<Color32>(16385));
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().file, path);
    EXPECT_NE(loaded.error().reason.find("16385x1"), std::string::npos) << loaded.error().reason;
    std::remove(path.c_str());
}

TEST(Texture2D, ANewTextureIsOpaqueWhite) {
    auto t = Texture2D::Create(3, 2);
    ASSERT_EQ(t->GetPixels32().size(), 6u);
    for (const Color32& p : t->GetPixels32()) EXPECT_EQ(p, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(t->GetPixel(2, 1), Color::white());
}

TEST(Texture2D, ColoursClampToTheUnitRangeWhenStored) {
    auto t = Texture2D::Create(1, 1);
    struct Case {
        Color in;
        Color32 stored;
    };
    // 0.5 * 255 = 127.5 rounds up to 128. Without the clamp, 1.7 would become 433 and wrap to 177
    // in a byte.
    const Case cases[] = {
        {{0.5f, 2.0f, -1.0f, 1.0f}, {128, 255, 0, 255}},
        {{0, 0, 0, -0.5f}, {0, 0, 0, 0}},  // an alpha driven below 0 is transparent, never wrapped
        {{1, 1, 1, 1.7f}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        t->SetPixel(0, 0, c.in);
        EXPECT_EQ(t->GetPixel32(0, 0), c.stored);
    }
}

TEST(Texture2D, ReadsOutsideClampOrWrapAndWritesOutsideAreIgnored) {
    auto t = Texture2D::Create(2, 2);
    t->SetPixel(0, 0, Color::red());
    t->SetPixel(1, 1, Color::blue());
    // Had this write been clamped like a read, it would have turned (1, 1) green.
    t->SetPixel(5, 5, Color::green());
    EXPECT_EQ(t->GetPixel(-3, -3), Color::red());
    EXPECT_EQ(t->GetPixel(9, 9), Color::blue());
    t->wrapMode = TextureWrapMode::Repeat;
    // 2 wraps to 0, and -1 to 1: the wrap has to fold negatives upwards, where a plain % 2 would
    // leave -1.
    EXPECT_EQ(t->GetPixel(2, 2), Color::red());
    EXPECT_EQ(t->GetPixel(-1, -1), Color::blue());
    for (const Color32& p : t->GetPixels32()) EXPECT_NE(p, (Color32{0, 255, 0, 255}));
}

TEST(Texture2D, SetPixelsNeedsExactlyOneColourPerPixel) {
    auto t = Texture2D::Create(2, 2);
    std::vector<Color> three(3, Color::black());
    EXPECT_FALSE(t->SetPixels(three));
    // A refused call leaves even the first pixel alone, though a colour for it was given.
    EXPECT_EQ(t->GetPixel(0, 0), Color::white());
    std::vector<Color> four = {Color::red(), Color::green(), Color::blue(), Color::black()};
    EXPECT_TRUE(t->SetPixels(four));
    EXPECT_EQ(t->GetPixels(), four);
    // Two colours do match a 2 x 1 block, but from x = 1 it would need column 2 of a texture with
    // columns 0 and 1.
    EXPECT_FALSE(t->SetPixels(1, 1, 2, 1, std::vector<Color>(2, Color::white()))) << "the block would overhang";
}

TEST(Texture2D, ApplyMovesTheContentVersionSoTheRendererUploadsAgain) {
    auto t = Texture2D::Create(1, 1);
    const uint32_t before = t->contentVersion();
    t->SetPixel(0, 0, Color::red());
    EXPECT_EQ(t->contentVersion(), before) << "writes wait for Apply";
    t->Apply();
    EXPECT_NE(t->contentVersion(), before);
}

class Texture2DReadback : public render_test::RenderTest {};

TEST_F(Texture2DReadback, ReadPixelsCopiesFromTheActiveRenderTexture) {
    UseSoftwareSurface(16, 16);
    Camera* cam = MakeCamera(1);
    auto target = RenderTexture::Create(8, 8);
    cam->targetTexture = target;
    cam->backgroundColor = Color{1, 1, 1, 0};
    // The view is 2 units across 8 pixels, so the centred 1-unit sprite covers pixels 2 to 5 each
    // way: (4, 4) is inside it and (0, 0) is background.
    MakeSprite("s", SolidSprite(Color::blue(), 4, 4.0f));  // half the view: 1 x 1 units of 2 x 2
    cam->Render();
    // ReadPixels takes its source from this shared setting, so the target must be active before
    // the copy; it is reset afterwards to keep later reads off this target.
    RenderTexture::SetActive(target);
    auto copy = Texture2D::Create(8, 8);
    EXPECT_TRUE(copy->ReadPixels(Rect(0, 0, 8, 8), 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(copy->GetPixel32(4, 4), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(copy->GetPixel32(0, 0), (Color32{255, 255, 255, 0})) << "cleared to the camera's background";
}

}  // namespace
