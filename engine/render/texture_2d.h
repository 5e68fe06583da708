#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/result.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

// A texture made from pixels the game can read and write. Pixel (0, 0) is the bottom-left.
// A new texture is opaque white until written. Writes become visible on screen after Apply.
// A texture loaded from a PNG file knows its size at once but inflates its pixels only when
// something first reads or writes them (most of a level's sprites wait in pools and are not
// drawn at start).
class Texture2D : public Texture {
public:
    Texture2D(int width, int height);
    static std::shared_ptr<Texture2D> Create(int width, int height) { return std::make_shared<Texture2D>(width, height); }
    // Reads a PNG or JPEG file. A PNG is checked whole here (see ReadPngLayout) and decoded on
    // first use; one whose compressed data still turns out not to inflate then logs an error
    // naming the file and reads as fully transparent.
    static Result<std::shared_ptr<Texture2D>> LoadFromFile(const std::string& path);

    // Coordinates outside the texture clamp to the edge (or wrap, with TextureWrapMode::Repeat).
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Writes outside the texture are ignored. Colours clamp to [0, 1].
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom-left, width * height values.
    std::vector<Color> GetPixels() const;
    const std::vector<Color32>& GetPixels32() const { return Pixels(); }
    // The whole texture; false (nothing changed) when the count is not width * height.
    bool SetPixels(std::span<const Color> colors);
    bool SetPixels32(std::span<const Color32> colors);
    // A block of the texture; false when it does not fit.
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);

    // Sends the written pixels to the renderers.
    void Apply();
    // New size; the content becomes opaque white.
    void Reinitialize(int width, int height);
    // Replaces size and content with a decoded PNG or JPEG and applies it. On a bad file the
    // texture is unchanged and false returned.
    bool LoadImage(std::span<const uint8_t> bytes);

    // Copies pixels from the active render target (RenderTexture::active, or the screen when
    // none) into this texture at (destX, destY). `source` is in target pixels from the
    // bottom-left. Call Apply afterwards to show the result. False without a render backend.
    bool ReadPixels(Rect source, int destX, int destY);

    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    // False while the pixels of a loaded PNG have not been needed yet.
    bool decoded() const { return encoded_.empty(); }
    // For render backends: a loaded PNG not yet decoded is decoded straight into the backend's
    // texture memory (row y of the picture, top row first, at topRow + y * rowStride, RGBA),
    // and this texture keeps its file bytes instead of a copy of the pixels. False when the
    // texture has pixels of its own, or when its file takes the general decoder: upload
    // GetPixels32() then.
    bool DecodeInto(uint8_t* topRow, ptrdiff_t rowStride) const;

private:
    size_t IndexOf(int x, int y) const;
    // The pixels, decoding the file's bytes first if nothing has needed them yet.
    std::vector<Color32>& Pixels() const;
    void DropEncoded() const;

    mutable std::vector<Color32> pixels_;
    mutable std::vector<uint8_t> encoded_;  // a PNG's file bytes until the pixels are needed
    std::string encodedFrom_;               // its path, for the error should it not decode
};

}  // namespace engine
