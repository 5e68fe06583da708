#include "engine/render/rgba_png_decoder.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/png_layout.h"

namespace engine {
namespace {

constexpr size_t kPixelBytes = 4;

// Each filtered row starts with its filter: 0 none, 1 left, 2 up, 3 average, 4 Paeth. `above`
// is the unfiltered row above (zeros for the first row); the result goes to `out`.
bool Unfilter(uint8_t filter, const uint8_t* __restrict in, const uint8_t* __restrict above, uint8_t* __restrict out,
              size_t rowBytes) {
    switch (filter) {
        case 0:
            std::memcpy(out, in, rowBytes);
            return true;
        case 1:
            for (size_t i = 0; i < rowBytes; ++i)
                out[i] = static_cast<uint8_t>(in[i] + (i >= kPixelBytes ? out[i - kPixelBytes] : 0));
            return true;
        case 2:
            for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
            return true;
        case 3:
            for (size_t i = 0; i < rowBytes; ++i) {
                const int left = i >= kPixelBytes ? out[i - kPixelBytes] : 0;
                out[i] = static_cast<uint8_t>(in[i] + ((left + above[i]) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < rowBytes; ++i) {
                const int a = i >= kPixelBytes ? out[i - kPixelBytes] : 0;
                const int b = above[i];
                const int c = i >= kPixelBytes ? above[i - kPixelBytes] : 0;
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                out[i] = static_cast<uint8_t>(in[i] + predicted);
            }
            return true;
        default:
            return false;
    }
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<DecodedImage> DecodeRgbaPng(std::span<const uint8_t> bytes) {
    auto layout = ReadPngLayout(bytes);
    if (!layout || layout->bitDepth != 8 || layout->colourType != 6 || layout->interlaced || layout->transparencyChunk)
        return std::nullopt;
    const size_t width = static_cast<size_t>(layout->width), height = static_cast<size_t>(layout->height);
    const size_t rowBytes = width * kPixelBytes;
    if (width > SIZE_MAX / kPixelBytes / height) return std::nullopt;

    // The compressed stream usually lies in one chunk; split over several, it is joined first.
    std::span<const uint8_t> stream = layout->imageData.front();
    std::vector<uint8_t> joined;
    if (layout->imageData.size() > 1) {
        for (std::span<const uint8_t> part : layout->imageData) joined.insert(joined.end(), part.begin(), part.end());
        stream = joined;
    }
    const size_t filteredBytes = (rowBytes + 1) * height;
    auto filtered = std::make_unique_for_overwrite<uint8_t[]>(filteredBytes);
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return std::nullopt;
    // Exactly the rows the header promises, or the general decoder takes over.
    if (libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), filtered.get(), filteredBytes,
                                   nullptr) != LIBDEFLATE_SUCCESS)
        return std::nullopt;

    DecodedImage image;
    image.width = layout->width;
    image.height = layout->height;
    image.pixels.resize(width * height);
    auto* pixels = reinterpret_cast<uint8_t*>(image.pixels.data());
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* above = zeros.data();
    for (size_t y = 0; y < height; ++y) {
        // Files list the top row first; textures keep the bottom row first.
        const uint8_t* in = filtered.get() + y * (rowBytes + 1);
        uint8_t* out = pixels + (height - 1 - y) * rowBytes;
        if (!Unfilter(in[0], in + 1, above, out, rowBytes)) return std::nullopt;
        above = out;
    }
    return image;
}

}  // namespace engine
