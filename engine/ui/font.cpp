/*
 * Opens a font file into one face per pixel size and style, and fills that face's glyph atlas as
 * characters are asked for. Glyph has the rasteriser draw a character once, crops it to its ink
 * and packs it into a coverage array in memory; atlas copies the array into the texture when
 * something was added since the last copy. A text therefore asks for all its glyphs first and
 * fetches the atlas after them, which also keeps it to one upload.
 */
#include "engine/ui/font.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/serial/file_bytes.h"
#include "engine/serial/resources.h"
#include "engine/ui/sdl/sdl_ttf_rasterizer.h"

namespace engine {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr int kMaxAtlasSize = 4096;
constexpr int kPadding = 1;

}  // namespace

// --- faces ----------------------------------------------------------------------------------

FontFace::FontFace(std::unique_ptr<FontRasterizer> rasterizer, int pixelSize)
    : rasterizer_(std::move(rasterizer)), pixelSize_(pixelSize) {
    ascent_ = static_cast<float>(rasterizer_->ascent());
    descent_ = static_cast<float>(rasterizer_->descent());
    lineHeight_ = static_cast<float>(rasterizer_->lineHeight());
    coverage_.assign(static_cast<size_t>(atlasW_) * static_cast<size_t>(atlasH_), 0);
}

FontFace::~FontFace() = default;

// Advance and Glyph key their caches by the result, so all characters missing from the font share
// one entry and one place in the atlas. A tab turns into a space before the font is asked, whether
// or not the font has a glyph for it.
char32_t FontFace::Resolve(char32_t c) {
    if (auto it = resolved_.find(c); it != resolved_.end()) return it->second;
    char32_t use = c;
    if (c == U'\t') {
        use = U' ';
    } else if (!rasterizer_->HasGlyph(c)) {
        use = rasterizer_->HasGlyph(U'\uFFFD') ? U'\uFFFD' : U'?';
    }
    resolved_[c] = use;
    return use;
}

float FontFace::Advance(char32_t c) {
    c = Resolve(c);
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    const float a = static_cast<float>(rasterizer_->Advance(c));
    advances_[c] = a;
    return a;
}

// Places glyphs left to right on shelves, one pixel apart, and opens a new shelf below the tallest
// glyph of the current one when the row is full. The width stays fixed: in a 256 pixel atlas a
// glyph of 254 still fits between its two padding columns, one of 255 is refused.
bool FontFace::Pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > atlasW_) return false;
    if (shelfX_ + w + kPadding > atlasW_) {
        shelfY_ += shelfH_ + kPadding;
        shelfX_ = kPadding;
        shelfH_ = 0;
    }
    while (shelfY_ + h + kPadding > atlasH_) {
        if (atlasH_ >= kMaxAtlasSize) return false;
        // Rows grow downwards, so glyphs placed so far keep their place in the bigger atlas.
        atlasH_ *= 2;
        // With the width unchanged, resizing only appends empty rows and the old offsets stay
        // valid. The height doubles, however, so texture coordinates divided by the earlier
        // atlasHeight no longer point at their glyphs.
        coverage_.resize(static_cast<size_t>(atlasW_) * static_cast<size_t>(atlasH_), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const GlyphInfo& FontFace::Glyph(char32_t c) {
    c = Resolve(c);
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    GlyphInfo info;
    GlyphBitmap bitmap;
    if (c != U' ' && rasterizer_->Draw(c, bitmap)) PlaceInAtlas(bitmap, info);
    // Glyphs that could not be drawn or placed are stored too, with an empty rectangle, so they
    // are not tried again. References handed out earlier survive later insertions, as an
    // unordered_map does not move its elements.
    return glyphs_.emplace(c, info).first->second;
}

void FontFace::PlaceInAtlas(const GlyphBitmap& bitmap, GlyphInfo& info) {
    const auto coverageAt = [&bitmap](int x, int y) {
        return bitmap.coverage[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)];
    };
    // The box starts inside out, so a bitmap without ink leaves x1 below x0 and returns with info
    // still empty. Ink in columns 2 to 6 gives x0 = 2, x1 = 6 and a width of 5.
    int x0 = bitmap.width, y0 = bitmap.height, x1 = -1, y1 = -1;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (coverageAt(x, y) > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < x0 || y1 < y0) return;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int ax = 0, ay = 0;
    if (!Pack(w, h, ax, ay)) {
        if (!full_) Log::Warning("text: the {}px glyph atlas is full; further new characters are not drawn", pixelSize_);
        full_ = true;
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            coverage_[static_cast<size_t>(ay + y) * static_cast<size_t>(atlasW_) + static_cast<size_t>(ax + x)] =
                coverageAt(x0 + x, y0 + y);
    info.atlasX = ax;
    info.atlasY = ay;
    info.width = w;
    info.height = h;
    // Offsets are taken from the cropped box, not the bitmap: with the pen at column 3 and ink
    // from column 2, left is -1; with the baseline at row 12 and ink from row 4, top is 8.
    info.left = static_cast<float>(x0 - bitmap.penX);
    info.top = static_cast<float>(bitmap.baselineY) - static_cast<float>(y0);
    dirty_ = true;
}

const std::shared_ptr<Texture2D>& FontFace::atlas() {
    if (!texture_) {
        texture_ = Texture2D::Create(atlasW_, atlasH_);
        texture_->name = "glyphs " + std::to_string(pixelSize_) + "px";
        dirty_ = true;
    }
    if (dirty_) {
        // The atlas may have grown since the last upload; the texture must match it before the
        // pixels are set. The same texture object is kept, so holders of the pointer see the new
        // content.
        if (texture_->width() != atlasW_ || texture_->height() != atlasH_) texture_->Reinitialize(atlasW_, atlasH_);
        std::vector<Color32> pixels(coverage_.size());
        // Texture rows start at the bottom.
        for (int y = 0; y < atlasH_; ++y) {
            const uint8_t* src = coverage_.data() + static_cast<size_t>(y) * static_cast<size_t>(atlasW_);
            Color32* dst = pixels.data() + static_cast<size_t>(atlasH_ - 1 - y) * static_cast<size_t>(atlasW_);
            for (int x = 0; x < atlasW_; ++x) dst[x] = Color32{255, 255, 255, src[x]};
        }
        texture_->SetPixels32(pixels);
        texture_->Apply();
        dirty_ = false;
    }
    return texture_;
}

// --- fonts ----------------------------------------------------------------------------------

std::shared_ptr<Font> Font::FromFile(const std::string& path, Error& err) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        err = Error{path, "", "cannot open the font file"};
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->data_ = std::move(bytes).value();
    if (font->data_.empty()) {
        err = Error{path, "", "the font file is empty"};
        return nullptr;
    }
    font->file_ = path;
    const size_t slash = path.find_last_of('/');
    // Keeps what follows the last slash and drops the last extension: "fonts/DejaVuSans-Bold.ttf"
    // is named "DejaVuSans-Bold".
    font->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (const size_t dot = font->name.rfind('.'); dot != std::string::npos) font->name.resize(dot);
    return font;
}

std::shared_ptr<Font> Font::LoadResource(const std::string& resourcePath, Error& err) {
    const std::string file = Resources::Locate(resourcePath, ".ttf");
    if (file.empty()) {
        err = Error{resourcePath, "", "no such font (looked for " + resourcePath + ".ttf in the content roots)"};
        return nullptr;
    }
    return FromFile(file, err);
}

namespace {

std::shared_ptr<Font> LoadDefault(const char* path) {
    // Texts may draw before the UI registered its types (a test, a tool): make sure fonts load.
    if (!Resources::HasLoader(typeid(Font))) Resources::RegisterLoader<Font>(&Font::LoadResource);
    return Resources::Load<Font>(path);
}

}  // namespace

std::shared_ptr<Font> Font::Default() { return LoadDefault("fonts/DejaVuSans"); }

std::shared_ptr<Font> Font::DefaultBold() { return LoadDefault("fonts/DejaVuSans-Bold"); }

FontFace* Font::Face(int pixelSize, FontStyle style) {
    // After one failed open this font returns null for every size and style, which keeps a text
    // that asks each frame from retrying and logging the error again.
    if (pixelSize < kMinPixelSize || pixelSize > kMaxPixelSize || failed_) return nullptr;
    const auto key = std::make_pair(pixelSize, static_cast<int>(style));
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    std::string error;
    auto rasterizer = OpenSdlTtfRasterizer(data_, pixelSize, style, error);
    if (!rasterizer) {
        Log::Error("text: cannot open {} at {}px: {}", file_, pixelSize, error);
        failed_ = true;
        return nullptr;
    }
    // The constructor is private to FontFace and its friend Font, so make_unique cannot call it.
    // The map owns the face; callers get a plain pointer that is valid as long as the font lives.
    auto face = std::unique_ptr<FontFace>(new FontFace(std::move(rasterizer), pixelSize));
    FontFace* raw = face.get();
    faces_.emplace(key, std::move(face));
    return raw;
}

}  // namespace engine
