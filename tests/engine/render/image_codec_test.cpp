/*
 * Takes small textures through PNG and JPEG and back, and gives the decoder bytes it must refuse.
 * Decoding goes into a texture of 1 by 1, so the size checked afterwards can only have come from
 * the image.
 */
#include "engine/render/image_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture_2d.h"

using namespace engine;

namespace {

TEST(ImageCodec, PngKeepsEveryPixelAndItsRowOrder) {
    auto t = Texture2D::Create(3, 2);
    t->SetPixel(0, 0, Color{1, 0, 0, 1});        // bottom-left
    t->SetPixel(2, 1, Color{0, 0, 1, 0.5f});     // top-right, half transparent
    auto png = t->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto back = Texture2D::Create(1, 1);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
}

TEST(ImageCodec, JpegDefaultsToQuality75AndDecodesToTheSameSize) {
    auto t = Texture2D::Create(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) t->SetPixel(x, y, Color{static_cast<float>(x) / 40.0f, static_cast<float>(y) / 30.0f, 0.5f, 1});
    auto byDefault = t->EncodeToJPG();
    // JPEG output is compared byte for byte: equal to quality 75, and different from 95 to show
    // that the setting matters.
    EXPECT_EQ(byDefault, t->EncodeToJPG(75));
    EXPECT_NE(byDefault, t->EncodeToJPG(95));
    auto back = Texture2D::Create(1, 1);
    ASSERT_TRUE(back->LoadImage(byDefault));
    EXPECT_EQ(back->width(), 40);
    EXPECT_EQ(back->height(), 30);
    // Lossy, but the picture is the same picture, the right way up.
    const Color32 corner = back->GetPixel32(39, 29);
    // The corner was written as 39/40 red and 29/30 green, about 249 and 246. Upside down, its
    // green would be near 0.
    EXPECT_NEAR(corner.r, 250, 12);
    EXPECT_NEAR(corner.g, 246, 12);
}

TEST(ImageCodec, BrokenBytesAreAnErrorAndLeaveTheTextureAsItWas) {
    auto t = Texture2D::Create(2, 2);
    // Starts like a PNG signature but breaks off, so looking at the first four bytes alone would
    // accept it.
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    LogCapture log;
    EXPECT_FALSE(t->LoadImage(junk));
    EXPECT_FALSE(t->LoadImage({}));
    EXPECT_EQ(t->width(), 2);
    EXPECT_FALSE(DecodeImage(junk));
}

}  // namespace
