// Decoding goes through SDL_image, which reads PNG and JPEG without a video system, except
// for the 8-bit RGBA PNGs the game's art is made of, which have a faster way of their own.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/render/image_codec.h"
#include "engine/render/rgba_png_decoder.h"

namespace engine {

Result<DecodedImage> DecodeImage(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return Error{"", "", "no image data"};
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return Error{"", "", "image data too large"};
    if (auto rgba = DecodeRgbaPng(bytes)) return std::move(*rgba);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Error{"", "", SDL_GetError()};
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) return Error{"", "", std::string("not a readable PNG or JPEG image: ") + IMG_GetError()};
    // A PNG with alpha decodes straight to RGBA; only other layouts need a converted copy.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) return Error{"", "", std::string("could not convert the image: ") + SDL_GetError()};
    }
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Files list the top row first; textures keep the bottom row first.
        const uint8_t* src = base + static_cast<ptrdiff_t>(y) * rgba->pitch;
        Color32* dst = image.pixels.data() + static_cast<size_t>(rgba->h - 1 - y) * static_cast<size_t>(rgba->w);
        std::memcpy(dst, src, static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
