/*
 * Holds a texture's pixels in memory, loads them from files or bytes, edits them and encodes them
 * again. A PNG loaded from a file stays encoded in encoded_ until its pixels are needed; Pixels()
 * then decodes it once and drops the bytes. While encoded_ is not empty pixels_ is not valid, so
 * the methods here reach it through Pixels() or drop the bytes before replacing it. The pixel
 * setters and ReadPixels change memory only, and Apply moves the version that tells a backend to
 * upload.
 */
#include "engine/render/texture_2d.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "engine/render/png_layout.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/rgba_png_decoder.h"
#include "engine/serial/file_bytes.h"

namespace engine {
namespace {

constexpr int kMaxTextureSide = 16384;

int ClampSide(int v) { return std::clamp(v, 1, kMaxTextureSide); }

// Brings a coordinate into 0 to size - 1. In C++ -1 % 4 is -1, so Repeat adds the size to get 3,
// where clamping gives 0. The size must be at least 1.
int WrapCoordinate(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Repeat) {
        int m = v % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(v, 0, size - 1);
}

}  // namespace

Texture2D::Texture2D(int width, int height) : Texture(ClampSide(width), ClampSide(height)) {
    // The base class already holds the clamped size, so a difference means the request was out of
    // range.
    if (width != width_ || height != height_)
        Log::Warning("Texture2D: size {}x{} is out of range, using {}x{}", width, height, width_, height_);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{255, 255, 255, 255});
}

// Reads a PNG only as far as its layout and decodes other formats at once. A PNG whose header is
// good but whose pixel data is damaged therefore still loads, and the error is logged when the
// pixels are first asked for.
Result<std::shared_ptr<Texture2D>> Texture2D::LoadFromFile(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return Error{path, "", "could not open the image file"};
    // An oversized file is refused rather than clamped, since its pixels would not match a clamped
    // size.
    auto tooLarge = [&path](int width, int height) -> std::optional<Error> {
        if (width <= kMaxTextureSide && height <= kMaxTextureSide) return std::nullopt;
        return Error{path, "",
                     fmt::format("the image is {}x{}, larger than textures can be ({} a side)", width, height,
                                 kMaxTextureSide)};
    };
    // Made at its size and given the pixels (or the bytes to decode them from), without first
    // painting a white texture that would be thrown away.
    auto texture = Create(1, 1);
    if (HasPngSignature(*bytes)) {
        auto layout = ReadPngLayout(*bytes);
        if (!layout) return Error{path, "", layout.error().reason};
        if (auto refused = tooLarge(layout->width, layout->height)) return *refused;
        texture->width_ = layout->width;
        texture->height_ = layout->height;
        // Drops the one pixel made by Create, so no stale pixels sit beside the encoded bytes.
        texture->pixels_.clear();
        texture->encoded_ = std::move(bytes).value();
        texture->encodedFrom_ = path;
        texture->Apply();
        return texture;
    }
    auto image = DecodeImage(*bytes);
    if (!image) return Error{path, "", image.error().reason};
    if (auto refused = tooLarge(image->width, image->height)) return *refused;
    texture->width_ = image->width;
    texture->height_ = image->height;
    texture->pixels_ = std::move(image->pixels);
    texture->Apply();
    return texture;
}

// A const method that may still decode, so the first call on a PNG can be slow. The reference is
// to the live buffer, and a later resize or load replaces its contents.
std::vector<Color32>& Texture2D::Pixels() const {
    if (encoded_.empty()) return pixels_;
    auto image = DecodeImage(encoded_);
    // The size must match what the header gave, because IndexOf relies on width_ and height_ to
    // stay inside the buffer.
    if (image && image->width == width_ && image->height == height_) {
        pixels_ = std::move(image->pixels);
    } else {
        Log::Error("Texture2D: {}: {}; it is drawn transparent", encodedFrom_,
                   image ? "the decoded image is not the size its header gave" : image.error().reason);
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0});
    }
    // Done after a failure as well, so a bad file is decoded and reported once and then stays
    // transparent.
    DropEncoded();
    return pixels_;
}

// Decodes straight into the caller's rows without filling pixels_, and keeps the encoded bytes.
// False means either that nothing is encoded any more or that the decoder could not do it;
// Pixels() still works in both cases.
bool Texture2D::DecodeInto(uint8_t* topRow, ptrdiff_t rowStride) const {
    return !encoded_.empty() && DecodeRgbaPngInto(encoded_, width_, height_, topRow, rowStride);
}

// Once the pixels are decoded, or about to be replaced whole, the file's bytes are not needed.
void Texture2D::DropEncoded() const {
    encoded_.clear();
    // clear() alone keeps the capacity, so this asks for the memory back.
    encoded_.shrink_to_fit();
}

// Rows lie one after another: in a texture 4 wide, (1, 2) is element 9. There is no range check,
// so callers wrap or test the coordinates first.
size_t Texture2D::IndexOf(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
}

// Reading outside the texture follows wrapMode, while SetPixel ignores such coordinates.
Color32 Texture2D::GetPixel32(int x, int y) const {
    x = WrapCoordinate(x, width_, wrapMode);
    y = WrapCoordinate(y, height_, wrapMode);
    return Pixels()[IndexOf(x, y)];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixels()[IndexOf(x, y)] = Color32::From(color);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    const std::vector<Color32>& pixels = Pixels();
    out.reserve(pixels.size());
    for (const Color32& p : pixels) out.push_back(p.ToColor());
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    // Calling Pixels() for the count also decodes a waiting PNG, which is what allows the loop
    // below to write to pixels_ directly.
    if (colors.size() != Pixels().size()) {
        Log::Error("Texture2D.SetPixels: {} colours for a {}x{} texture", colors.size(), width_, height_);
        return false;
    }
    for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Color32::From(colors[i]);
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (colors.size() != Pixels().size()) {
        Log::Error("Texture2D.SetPixels32: {} colours for a {}x{} texture", colors.size(), width_, height_);
        return false;
    }
    std::copy(colors.begin(), colors.end(), pixels_.begin());
    return true;
}

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    // The block must lie wholly inside and have exactly one colour per pixel, or nothing is
    // written. An empty block with no colours succeeds.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_ ||
        colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
        Log::Error("Texture2D.SetPixels: block {}x{} at ({}, {}) with {} colours does not fit a {}x{} texture",
                   blockWidth, blockHeight, x, y, colors.size(), width_, height_);
        return false;
    }
    // Colours are row by row in the block's own width: in a block 3 wide, row 1, column 2 is
    // colour 5.
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col)
            Pixels()[IndexOf(x + col, y + row)] =
                Color32::From(colors[static_cast<size_t>(row) * static_cast<size_t>(blockWidth) + static_cast<size_t>(col)]);
    return true;
}

// Call it once after a group of edits; each call moves the version and so can cost a full upload.
void Texture2D::Apply() { Touch(); }

void Texture2D::Reinitialize(int width, int height) {
    width_ = ClampSide(width);
    height_ = ClampSide(height);
    // Must happen along with the new pixels, or the next Pixels() call would decode the old file
    // over them.
    DropEncoded();
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{255, 255, 255, 255});
    Touch();
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    // Decoded before anything is changed, so bytes that cannot be read leave the texture as it
    // was.
    auto image = DecodeImage(bytes);
    if (!image) {
        Log::Warning("Texture2D.LoadImage: {}", image.error().reason);
        return false;
    }
    width_ = image->width;
    height_ = image->height;
    DropEncoded();
    pixels_ = std::move(image->pixels);
    Touch();
    return true;
}

// Copies a rectangle of the active render target into this texture at (destX, destY). Call Apply
// afterwards for the change to be drawn.
bool Texture2D::ReadPixels(Rect source, int destX, int destY) {
    RenderBackend* backend = RenderSystem::Get().backend();
    if (!backend) {
        Log::Error("Texture2D.ReadPixels: there is no renderer to read from");
        return false;
    }
    // Rounds down rather than toward zero, so -0.5 becomes -1 and not 0.
    int x0 = static_cast<int>(std::floor(source.x));
    int y0 = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(std::floor(source.width));
    int h = static_cast<int>(std::floor(source.height));
    std::vector<Color32> read;
    int targetW = 0, targetH = 0;
    // The whole target is read, whatever the size of the rectangle. A failed read returns before
    // this texture is touched.
    if (!backend->ReadPixels(RenderTexture::active().get(), read, targetW, targetH)) return false;
    std::vector<Color32>& pixels = Pixels();
    // Only the part that lies inside both the target and this texture is copied.
    for (int row = 0; row < h; ++row) {
        int sy = y0 + row, dy = destY + row;
        if (sy < 0 || sy >= targetH || dy < 0 || dy >= height_) continue;
        for (int col = 0; col < w; ++col) {
            int sx = x0 + col, dx = destX + col;
            // Columns outside are skipped without shifting the rest: 10 columns from x 95 of a
            // target 100 wide copy the first 5 and leave the others as they were.
            if (sx < 0 || sx >= targetW || dx < 0 || dx >= width_) continue;
            pixels[IndexOf(dx, dy)] = read[static_cast<size_t>(sy) * static_cast<size_t>(targetW) + static_cast<size_t>(sx)];
        }
    }
    return true;
}

// Encodes the pixels in memory, including edits not yet applied.
std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodePNG(width_, height_, Pixels().data()); }

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    return EncodeJPG(width_, height_, Pixels().data(), quality);
}

}  // namespace engine
