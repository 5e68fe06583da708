/*
 * Checks fonts, line layout, best fit and glyph meshes of a text label. A test sets the label's
 * properties and rectangle, then asks for its layout or mesh, which reflects the values at that
 * moment. Expected widths are measured with the label's own font face, so the tests do not depend
 * on fixed glyph sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/utf8.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class TextTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        text_ = MakeRect("Label", canvas_->transform(), {0, 0}, {400, 200})->gameObject()->AddComponent<Text>();
        text_->fontSize = 30;
    }

    // Adds up the advances, divided by the pixels per unit to get from face pixels to UI units.
    // The face must exist, which is why callers assert it first, and the result holds for the font
    // size set at the time.
    float Width(const std::string& s) {
        FontFace* face = text_->face();
        float w = 0;
        for (char32_t c : utf8::Decode(s)) w += face->Advance(c) / text_->pixelsPerUnit();
        return w;
    }

    void SetRect(float w, float h) { text_->rectTransform()->SetSizeDelta({w, h}); }

    Canvas* canvas_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(TextTest, FontsComeFromTheGameContent) {
    ASSERT_NE(Font::Default(), nullptr) << "content/fonts/DejaVuSans.ttf";
    ASSERT_NE(Font::DefaultBold(), nullptr) << "content/fonts/DejaVuSans-Bold.ttf";
    EXPECT_NE(Font::Default(), Font::DefaultBold());
    ASSERT_NE(text_->face(), nullptr);
    EXPECT_EQ(text_->face()->pixelSize(), 30);
}

TEST_F(TextTest, LinesWrapAtSpacesBreakOnNewlinesAndSplitWordsTooWideForTheRectangle) {
    ASSERT_NE(text_->face(), nullptr);
    // One unit of slack lets the first two words fit despite rounding, while the third still has
    // to wrap.
    SetRect(Width("alpha beta") + 1, 400);
    text_->text = "alpha beta gamma\ndelta";
    const TextLayout& l = text_->layout();
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].first, 0);
    EXPECT_NEAR(l.lines[0].width, Width("alpha beta"), 1e-3f) << "the space before the wrap does not count";
    // Positions count spaces and line breaks: gamma starts at 11, after "alpha beta" and a space,
    // and delta at 17, after the break at 16.
    EXPECT_EQ(l.lines[1].first, 11);
    EXPECT_EQ(l.lines[1].count, 5);
    EXPECT_EQ(l.lines[2].first, 17) << "after the line break";
    EXPECT_FALSE(l.brokeWord);
    EXPECT_NEAR(l.lines[0].top - l.lines[1].top, text_->face()->lineHeight(), 1e-3f);

    // Room for three letters and no space to wrap at, so the word itself is split 3 + 3 + 2.
    SetRect(Width("abc") + 0.5f, 400);
    text_->text = "abcdefgh";
    const TextLayout& broken = text_->layout();
    EXPECT_TRUE(broken.brokeWord);
    ASSERT_EQ(broken.lines.size(), 3u);
    EXPECT_EQ(broken.lines[0].count, 3);
    EXPECT_EQ(broken.lines[2].count, 2);

    text_->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(text_->layout().lines.size(), 1u) << "overflow never wraps";
}

TEST_F(TextTest, AlignmentPlacesTheBlockAndTruncationDropsLinesThatDoNotFit) {
    ASSERT_NE(text_->face(), nullptr);
    const float lineHeight = text_->face()->lineHeight();
    // Two lines in a rectangle three lines high leave one line spare, so lower, middle and upper
    // alignment give different places.
    SetRect(400, lineHeight * 3);
    text_->text = "one\ntwo";
    text_->alignment = TextAnchor::LowerRight;
    const TextLayout& l = text_->layout();
    ASSERT_EQ(l.lines.size(), 2u);
    const Rect r = text_->rectTransform()->rect();
    EXPECT_NEAR(l.lines[1].bottom, r.yMin(), 0.5f) << "lower: the last line sits on the bottom edge";
    EXPECT_NEAR(l.lines[0].x + l.lines[0].width, r.xMax(), 1.0f) << "right: lines end at the right edge";
    text_->alignment = TextAnchor::MiddleCenter;
    const TextLayout& m = text_->layout();
    EXPECT_NEAR((m.lines[0].top + m.lines[1].bottom) * 0.5f, r.center().y, 0.5f);
    EXPECT_NEAR(m.lines[1].x + m.lines[1].width * 0.5f, r.center().x, 0.5f);

    SetRect(400, lineHeight * 1.5f);
    EXPECT_EQ(text_->layout().lines.size(), 1u) << "the second line does not fit";
    // Character 5 is the "w" of "two". A dropped character keeps its entry, with -1 for its line,
    // so indices still match the text.
    EXPECT_EQ(text_->layout().characters[5].line, -1);
    text_->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(text_->layout().lines.size(), 2u);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    text_->text = "Level complete, well played";
    text_->resizeTextForBestFit = true;
    text_->resizeTextMinSize = 10;
    text_->resizeTextMaxSize = 80;
    SetRect(300, 120);
    const int used = text_->fontSizeUsed();
    // Strictly between the limits, so the size was decided by the fit and not by a limit, and one
    // size larger is still allowed.
    EXPECT_GT(used, 10);
    EXPECT_LT(used, 80);
    // Lays the text out at one given size with best fit off, then turns it back on. The layout is
    // copied because the flag changes before the result is read. It leaves fontSize at the size
    // tried.
    auto fitsAt = [&](int size) {
        text_->resizeTextForBestFit = false;
        text_->fontSize = size;
        const TextLayout l = text_->layout();
        text_->resizeTextForBestFit = true;
        return !l.truncated && !l.brokeWord;
    };
    EXPECT_TRUE(fitsAt(used));
    EXPECT_FALSE(fitsAt(used + 1));
    SetRect(20, 10);
    EXPECT_EQ(text_->fontSizeUsed(), 10) << "nothing fits: the smallest size";
}

TEST_F(TextTest, EachVisibleCharacterIsAQuadOnInkInTheGlyphAtlas) {
    text_->text = "Hi there";
    UiMesh mesh;
    text_->PopulateMesh(mesh);
    // A quad takes four vertices and six indices, two triangles, hence 7 x 6 = 42.
    ASSERT_EQ(mesh.indices.size(), 7u * 6u) << "seven letters, the space draws nothing";
    const auto* atlas = dynamic_cast<const Texture2D*>(text_->mainTexture());
    ASSERT_NE(atlas, nullptr);
    for (size_t q = 0; q < mesh.vertices.size(); q += 4) {
        // Some texel under each quad has ink.
        const Vector2 a = mesh.vertices[q].uv, c = mesh.vertices[q + 2].uv;
        const float atlasWidth = static_cast<float>(atlas->width()), atlasHeight = static_cast<float>(atlas->height());
        bool ink = false;
        for (int y = static_cast<int>(a.y * atlasHeight); y < static_cast<int>(c.y * atlasHeight) && !ink; ++y)
            for (int x = static_cast<int>(a.x * atlasWidth); x < static_cast<int>(c.x * atlasWidth) && !ink; ++x)
                ink = atlas->GetPixel32(x, y).a > 128;
        EXPECT_TRUE(ink) << "quad " << q / 4;
    }
}

TEST_F(TextTest, TextIsRasterisedAtTheSizeItAppearsOnScreen) {
    text_->text = "Score";
    UiMesh small;
    text_->PopulateMesh(small);
    UseRecorder(1440, 2560);  // twice the reference size: the canvas scales by 2
    // The frame lets the canvas pick up the new screen size. After it the face is 30 x 2 = 60
    // pixels, while the mesh stays in UI units.
    Step();
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 2.0f);
    EXPECT_EQ(text_->face()->pixelSize(), 60);
    UiMesh big;
    text_->PopulateMesh(big);
    ASSERT_EQ(big.vertices.size(), small.vertices.size());
    // The same size in UI units, within a face pixel of rounding.
    EXPECT_NEAR(big.vertices.back().position.x, small.vertices.back().position.x, 1.0f);
    EXPECT_NEAR(big.vertices[2].position.y, small.vertices[2].position.y, 1.0f);
}

}  // namespace
