// Arbitrary bytes through the PNG layout check, the fast RGBA decoder and SDL_image. Nothing
// may crash, and whenever the fast decoder and SDL_image both read a file they must give the
// same pixels. Most mutations break a checksum, which the layout check refuses at once,
// so each input is also tried with every chunk's checksum made right: that reaches the header
// rules, the inflater and the row filters.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/png_layout.h"
#include "engine/render/rgba_png_decoder.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

uint32_t ReadBigEndian(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The same bytes with the checksum of every whole chunk rewritten to match its contents.
std::vector<uint8_t> WithChecksumsMended(std::vector<uint8_t> bytes) {
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = ReadBigEndian(bytes.data() + at);
        if (length > bytes.size() - at - 12) break;
        const uint32_t crc = libdeflate_crc32(0, bytes.data() + at + 4, length + 4);
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + static_cast<size_t>(length);
    }
    return bytes;
}

// What SDL_image reads of the bytes, bottom row first as textures keep it; empty when it
// cannot read them.
std::vector<engine::Color32> ThroughSdlImage(std::span<const uint8_t> bytes) {
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!decoded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return {};
    std::vector<engine::Color32> out(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(rgba->h - 1 - y) * static_cast<size_t>(rgba->w),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

void TryBoth(std::span<const uint8_t> bytes) {
    (void)engine::ReadPngLayout(bytes);
    const auto fast = engine::DecodeRgbaPng(bytes);
    if (!fast) return;
    const size_t width = static_cast<size_t>(fast->width), height = static_cast<size_t>(fast->height);
    Check(fast->pixels.size() == width * height);
    // The general decoder may refuse a stream the inflater reads (a window size it distrusts);
    // what both read must be the same picture.
    const std::vector<engine::Color32> general = ThroughSdlImage(bytes);
    Check(general.empty() || general == fast->pixels);
    // And decoding into memory of the caller's gives the same rows, top row first.
    std::vector<engine::Color32> topFirst(fast->pixels.size());
    Check(engine::DecodeRgbaPngInto(bytes, fast->width, fast->height, reinterpret_cast<uint8_t*>(topFirst.data()),
                                    static_cast<ptrdiff_t>(width) * 4));
    for (size_t y = 0; y < height; ++y)
        Check(std::equal(topFirst.begin() + static_cast<ptrdiff_t>(y * width),
                         topFirst.begin() + static_cast<ptrdiff_t>((y + 1) * width),
                         fast->pixels.begin() + static_cast<ptrdiff_t>((height - 1 - y) * width)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::vector<uint8_t> bytes(data, data + size);
    TryBoth(bytes);
    TryBoth(WithChecksumsMended(bytes));
    return 0;
}
