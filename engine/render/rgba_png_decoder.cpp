#include "engine/render/rgba_png_decoder.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/render/png_layout.h"

namespace engine {
namespace {

constexpr size_t kPixelBytes = 4;
constexpr size_t kMaxInflateRatio = 1032;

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

// The file's rows inflated and still filtered, each led by its filter byte.
struct FilteredRows {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> bytes;
};

std::optional<FilteredRows> Inflate(std::span<const uint8_t> file) {
    auto layout = ReadPngLayout(file);
    if (!layout || layout->bitDepth != 8 || layout->colourType != 6 || layout->interlaced || layout->transparencyChunk)
        return std::nullopt;
    const size_t width = static_cast<size_t>(layout->width), height = static_cast<size_t>(layout->height);
    if (height > SIZE_MAX / (width * kPixelBytes + 1)) return std::nullopt;
    // The compressed stream usually lies in one chunk; split over several, it is joined first.
    std::span<const uint8_t> stream = layout->imageData.front();
    std::vector<uint8_t> joined;
    if (layout->imageData.size() > 1) {
        for (std::span<const uint8_t> part : layout->imageData) joined.insert(joined.end(), part.begin(), part.end());
        stream = joined;
    }
    const size_t filteredBytes = (width * kPixelBytes + 1) * height;
    // A header can claim any size, but DEFLATE expands at most 1032 to 1: a stream too short
    // for the rows promised is refused before any memory is set aside for them.
    if (filteredBytes / kMaxInflateRatio > stream.size()) return std::nullopt;
    FilteredRows rows{layout->width, layout->height,
                      std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[filteredBytes])};
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!rows.bytes || !inflater) return std::nullopt;
    // Exactly the rows the header promises, or the general decoder takes over.
    if (libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), rows.bytes.get(), filteredBytes,
                                   nullptr) != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    return rows;
}

// Writes the file's row y (top row first) at topRow + y * rowStride.
bool UnfilterInto(const FilteredRows& rows, uint8_t* topRow, ptrdiff_t rowStride) {
    const size_t rowBytes = static_cast<size_t>(rows.width) * kPixelBytes;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* above = zeros.data();
    for (size_t y = 0; y < static_cast<size_t>(rows.height); ++y) {
        const uint8_t* in = rows.bytes.get() + y * (rowBytes + 1);
        uint8_t* out = topRow + static_cast<ptrdiff_t>(y) * rowStride;
        if (!Unfilter(in[0], in + 1, above, out, rowBytes)) return false;
        above = out;
    }
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeRgbaPng(std::span<const uint8_t> bytes) {
    auto rows = Inflate(bytes);
    if (!rows) return std::nullopt;
    DecodedImage image;
    image.width = rows->width;
    image.height = rows->height;
    image.pixels.resize(static_cast<size_t>(rows->width) * static_cast<size_t>(rows->height));
    // Textures keep the bottom row first.
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(rows->width) * static_cast<ptrdiff_t>(kPixelBytes);
    auto* bottomRow = reinterpret_cast<uint8_t*>(image.pixels.data());
    if (!UnfilterInto(*rows, bottomRow + (rows->height - 1) * rowBytes, -rowBytes)) return std::nullopt;
    return image;
}

bool DecodeRgbaPngInto(std::span<const uint8_t> bytes, int width, int height, uint8_t* topRow, ptrdiff_t rowStride) {
    auto rows = Inflate(bytes);
    return rows && rows->width == width && rows->height == height && UnfilterInto(*rows, topRow, rowStride);
}

}  // namespace engine
