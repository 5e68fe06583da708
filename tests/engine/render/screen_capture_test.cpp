/*
 * Draws a frame on a small software surface, captures it by three routes and checks its size or
 * pixels: RenderAndCapture, a routine that waits for the end of the frame, and a screenshot
 * requested to a file. Each test sets up the surface and camera before anything is drawn, and in
 * the last two Step runs the frame that makes the capture happen.
 */
#include "engine/render/screen_capture.h"

#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/render/image_codec.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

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

    // JPEG is lossy, so the round trip compares sizes and not colours.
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
    // Started before Step, so the routine is already waiting when that frame ends; `shot` is null
    // until then.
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
    // A file left by an earlier run would let the load below pass with nothing captured.
    std::remove(path.c_str());
    ScreenCapture::CaptureScreenshot(path);
    Step();
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value()->width(), 16);
    std::remove(path.c_str());
}

}  // namespace
