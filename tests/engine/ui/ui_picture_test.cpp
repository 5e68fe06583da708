/*
 * Draws the showcase panel with the software renderer and examines the finished pixels. A text
 * field is clicked first and its caret sent to the end, then the picture is captured, saved for
 * people to look at and probed. Flat areas are compared by colour at single points; text is
 * checked by counting light or dark pixels in a region, which does not depend on exact glyph
 * shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ui_showcase.h"
#include "engine/render/screen_capture.h"
#include "engine/storage/durable_file.h"
#include "engine/ui/input_field.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class UiPictureTest : public ui_test::UiTest {
protected:
    // The showcase panel drawn by the software renderer, as the headless game draws it.
    std::shared_ptr<Texture2D> Render() {
        platform_->Clear();
        Frame();
        return ScreenCapture::CaptureScreenshotAsTexture();
    }

    // The environment variable chooses the file, otherwise it goes to the temporary directory. A
    // failed write prints nothing and does not fail the test.
    static void Save(const Texture2D& picture) {
        const char* path = std::getenv("CHAINFALL_UI_PICTURE");
        const std::string file = path ? path : testing::TempDir() + "ui_showcase.png";
        if (WriteFileDurably(file, picture.EncodeToPNG())) std::printf("ui picture: %s\n", file.c_str());
    }

    // The sum of the three channel differences, from 0 for equal colours to 3 for black against
    // white. Alpha is left out.
    static float Distance(Color a, Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }
};

TEST_F(UiPictureTest, TheControlsDrawWhereAndHowTheyShould) {
    UseSoftwareSurface(720, 1280);
    const Color background{0.05f, 0.05f, 0.08f, 1};
    platform_->SetClearColor(background);
    app::BuildUiShowcase();
    // Draws one frame before the click, so the panel has been through a full update when the
    // pointer arrives.
    Render();
    // Into the text field, caret at the end, so the caret is in the picture.
    Click({360, 174});
    Key(KeyCode::End);
    auto picture = Render();
    ASSERT_NE(picture, nullptr);
    Save(*picture);

    auto at = [&](float x, float y) { return picture->GetPixel(static_cast<int>(x), static_cast<int>(y)); };
    const Color green{0.25f, 0.72f, 0.36f, 1}, yellow{1.0f, 0.78f, 0.2f, 1}, track{0.22f, 0.25f, 0.36f, 1},
        cyan{0.3f, 0.8f, 0.95f, 1};
    struct Probe {
        const char* what;
        Vector2 point;
        Color expected;
    };
    const Probe probes[] = {
        {"outside the panel", {10, 600}, background},
        {"the button, beside its text", {472, 400}, green},
        {"the filled part of the bar", {100, 304}, yellow},
        {"the empty part of the bar", {620, 304}, track},
        {"the timer, swept from the top clockwise", {156, 108}, cyan},
        {"the timer, still to sweep", {114, 66}, cyan},
        {"the timer's unswept part", {78, 129}, track},
    };
    // The two closest of the expected colours, green and track, are 0.03 + 0.47 + 0 = 0.50 apart,
    // so the 0.12 allowed below cannot mistake one for another.
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const Color got = at(p.point.x, p.point.y);
        // Under a panel of 88% opacity nothing is exactly its colour: a loose match.
        EXPECT_LT(Distance(got, p.expected), 0.12f) << got.r << " " << got.g << " " << got.b;
    }

    // Text: light pixels in the title and the button label, dark ones in the field's text.
    auto countInk = [&](Rect area, auto isInk) {
        int n = 0;
        for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
            for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x)
                n += isInk(picture->GetPixel(x, y)) ? 1 : 0;
        return n;
    };
    auto light = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto dark = [](Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; };
    EXPECT_GT(countInk(Rect(54, 380, 200, 56), light), 200) << "the title";
    EXPECT_GT(countInk(Rect(500, 370, 120, 60), light), 200) << "the button's label";
    EXPECT_GT(countInk(Rect(160, 150, 300, 50), dark), 200) << "the text in the field";
}

}  // namespace
