#pragma once
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Text on a UI rectangle, drawn from a glyph atlas of its font at the size it appears on screen
// (fontSize times the canvas scale), so it stays sharp whatever the screen. Lines wrap at the
// rectangle's width unless horizontalOverflow is Overflow; lines that do not fit its height are
// dropped unless verticalOverflow is Overflow. With best fit the size is the largest in
// [resizeTextMinSize, resizeTextMaxSize] at which the text fits (no word broken, no line
// dropped). Without a font it uses the game's DejaVu Sans (bold for bold styles).
class Text : public Graphic, public ILayoutElement {
public:
    // authored
    std::string text;
    std::shared_ptr<Font> font;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The layout as it is drawn now (recomputed when anything it depends on changed).
    const TextLayout& layout() const;
    // The size drawn: fontSize, or the one best fit chose.
    int fontSizeUsed() const;
    // Face pixels per UI unit: the canvas scale.
    float pixelsPerUnit() const;
    // The font face the layout uses (null without a font).
    FontFace* face() const {
        layout();
        return face_;
    }

    const Texture* mainTexture() const override;
    void PopulateMesh(UiMesh& mesh) override;

    float minWidth() const override { return 0.0f; }
    // The widest line, unwrapped, at fontSize.
    float preferredWidth() const override;
    float minHeight() const override { return 0.0f; }
    // The height of all lines wrapped at the current width, at fontSize.
    float preferredHeight() const override;

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        FontStyle style = FontStyle::Normal;
        int size = 0, minSize = 0, maxSize = 0;
        float scale = 0, lineSpacing = 0;
        Rect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, truncate = false, bestFit = false;
    };
    Key MakeKey(const Rect& rect) const;
    bool KeyMatches(const Rect& rect) const;
    // The face for a size, resolving the default font.
    FontFace* FaceFor(int size) const;
    TextLayoutOptions Options(bool wrap, bool truncate) const;

    mutable Key key_;
    mutable bool valid_ = false;
    mutable TextLayout layout_;
    mutable int sizeUsed_ = 0;
    mutable FontFace* face_ = nullptr;
    mutable std::shared_ptr<Font> resolved_;
    mutable const Font* resolvedFor_ = nullptr;
    mutable FontStyle resolvedStyle_ = FontStyle::Normal;
    mutable bool resolvedOnce_ = false;
    mutable bool boldCut_ = false;
    mutable std::u32string decoded_;
    mutable TextLayout measure_;
};

}  // namespace engine

REFLECT_ENUM(engine::HorizontalWrapMode, Wrap, Overflow)
REFLECT_ENUM(engine::VerticalWrapMode, Truncate, Overflow)
REFLECT_DERIVED(engine::Text, engine::Graphic, text, font, fontStyle, fontSize, lineSpacing, alignment,
                horizontalOverflow, verticalOverflow, resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize)
