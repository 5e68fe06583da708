#include <gtest/gtest.h>

#include <vector>

#include "engine/core/routine.h"
#include "engine/render/image_codec.h"
#include "engine/render/screen_capture.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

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
    t->SetPixel(5, 5, Color::green());
    EXPECT_EQ(t->GetPixel(-3, -3), Color::red());
    EXPECT_EQ(t->GetPixel(9, 9), Color::blue());
    t->wrapMode = TextureWrapMode::Repeat;
    EXPECT_EQ(t->GetPixel(2, 2), Color::red());
    EXPECT_EQ(t->GetPixel(-1, -1), Color::blue());
    for (const Color32& p : t->GetPixels32()) EXPECT_NE(p, (Color32{0, 255, 0, 255}));
}

TEST(Texture2D, SetPixelsNeedsExactlyOneColourPerPixel) {
    auto t = Texture2D::Create(2, 2);
    std::vector<Color> three(3, Color::black());
    EXPECT_FALSE(t->SetPixels(three));
    EXPECT_EQ(t->GetPixel(0, 0), Color::white());
    std::vector<Color> four = {Color::red(), Color::green(), Color::blue(), Color::black()};
    EXPECT_TRUE(t->SetPixels(four));
    EXPECT_EQ(t->GetPixels(), four);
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
        for (int x = 0; x < 40; ++x) t->SetPixel(x, y, Color{x / 40.0f, y / 30.0f, 0.5f, 1});
    auto byDefault = t->EncodeToJPG();
    EXPECT_EQ(byDefault, t->EncodeToJPG(75));
    EXPECT_NE(byDefault, t->EncodeToJPG(95));
    auto back = Texture2D::Create(1, 1);
    ASSERT_TRUE(back->LoadImage(byDefault));
    EXPECT_EQ(back->width(), 40);
    EXPECT_EQ(back->height(), 30);
    // Lossy, but the picture is the same picture, the right way up.
    const Color32 corner = back->GetPixel32(39, 29);
    EXPECT_NEAR(corner.r, 250, 12);
    EXPECT_NEAR(corner.g, 246, 12);
}

TEST(ImageCodec, BrokenBytesAreAnErrorAndLeaveTheTextureAsItWas) {
    auto t = Texture2D::Create(2, 2);
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    LogCapture log;
    EXPECT_FALSE(t->LoadImage(junk));
    EXPECT_FALSE(t->LoadImage({}));
    EXPECT_EQ(t->width(), 2);
    EXPECT_FALSE(DecodeImage(junk));
}

class CaptureTest : public render_test::RenderTest {};

TEST_F(CaptureTest, ACapturedFrameEncodesToPngAndJpegThatDecodeBackToTheScreenSize) {
    UseSoftwareSurface(64, 48);
    MakeCamera(2.4f);
    MakeSprite("s", SolidSprite(Color::red()));
    auto frame = RenderAndCapture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 64);
    EXPECT_EQ(frame->height(), 48);
    EXPECT_EQ(frame->GetPixel32(32, 24), (Color32{255, 0, 0, 255})) << "the sprite is in the middle";
    EXPECT_EQ(frame->GetPixel32(1, 1), (Color32{0, 0, 0, 255})) << "the camera's background elsewhere";

    for (const auto& bytes : {frame->EncodeToPNG(), frame->EncodeToJPG()}) {
        auto decoded = DecodeImage(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 64);
        EXPECT_EQ(decoded->height, 48);
    }
}

// The feedback form captures in a routine after the frame has been drawn.
class Capturer : public Behaviour {
public:
    std::shared_ptr<Texture2D> shot;
    Routine Capture() {
        co_await WaitForEndOfFrame{};
        shot = ScreenCapture::CaptureScreenshotAsTexture();
    }
};

TEST_F(CaptureTest, ARoutineWaitingForTheEndOfTheFrameCapturesTheFinishedFrame) {
    UseSoftwareSurface(32, 32);
    MakeCamera(1);
    MakeSprite("s", SolidSprite(Color::green(), 4, 1.0f));  // fills the view
    auto* capturer = GameObject::Create("capturer")->AddComponent<Capturer>();
    capturer->StartCoroutine(capturer->Capture());
    platform_->Clear();
    Step();
    ASSERT_TRUE(capturer->shot);
    EXPECT_EQ(capturer->shot->GetPixel32(16, 16), (Color32{0, 255, 0, 255}));
}

TEST_F(CaptureTest, ARequestedScreenshotFileIsWrittenAtTheEndOfTheFrame) {
    UseSoftwareSurface(16, 16);
    MakeCamera(1);
    const std::string path = ::testing::TempDir() + "render_capture_test.png";
    std::remove(path.c_str());
    ScreenCapture::CaptureScreenshot(path);
    Step();
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value()->width(), 16);
    std::remove(path.c_str());
}

TEST_F(CaptureTest, ReadPixelsCopiesFromTheActiveRenderTexture) {
    UseSoftwareSurface(16, 16);
    Camera* cam = MakeCamera(1);
    auto target = RenderTexture::Create(8, 8);
    cam->targetTexture = target;
    cam->backgroundColor = Color{1, 1, 1, 0};
    MakeSprite("s", SolidSprite(Color::blue(), 4, 4.0f));  // half the view: 1 x 1 units of 2 x 2
    cam->Render();
    RenderTexture::SetActive(target);
    auto copy = Texture2D::Create(8, 8);
    EXPECT_TRUE(copy->ReadPixels(Rect(0, 0, 8, 8), 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(copy->GetPixel32(4, 4), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(copy->GetPixel32(0, 0), (Color32{255, 255, 255, 0})) << "cleared to the camera's background";
}

}  // namespace
