/*
 * Builds PNG files in memory and checks which ones DecodeRgbaPng accepts and what pixels it gives
 * for them. Noise makes a Picture, Encode turns it into a file through Predict, Compress and
 * Chunk, and SDL_image decodes the same bytes as a reference. Accepted files must match that
 * reference, bottom row first, while DecodeRgbaPngInto must give the same rows from the top. Other
 * kinds of image and damaged files must come back empty, and DecodeImage must still read an RGB
 * file that DecodeRgbaPng declined.
 */
#include "engine/render/rgba_png_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

void PutBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, but the checksum also covers the type, hence it starts after
// the 4 length bytes and runs for data.size() + 4. That sum holds only while `type` is exactly
// four characters.
Bytes Chunk(const std::string& type, const Bytes& data) {
    Bytes out;
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, libdeflate_crc32(0, out.data() + 4, data.size() + 4));
    return out;
}

Bytes Compress(const Bytes& raw) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    Bytes out(libdeflate_zlib_compress_bound(c, raw.size()));
    out.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// Works in int so that left + up can pass 255 without wrapping, as the average and Paeth filters
// need. An unknown filter predicts 0, so Encode can still write a row marked 5 for the refusal
// test.
int Predict(int filter, int left, int up, int upLeft) {
    switch (filter) {
        case 1:
            return left;
        case 2:
            return up;
        case 3:
            return (left + up) / 2;
        case 4: {
            // Ties go to left, then up, then upLeft, the order a decoder must share. With left 10,
            // up 20 and upLeft 5, p is 25 and the distances are 15, 5 and 20, so up is chosen.
            const int p = left + up - upLeft, pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
            return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
        }
        default:
            return 0;
    }
}

// What a writer makes of top-row-first pixels: each row filtered with the filter its index
// picks from `filters`, compressed, and cut into IDAT chunks of at most `chunkBytes`.
struct Picture {
    int width = 0, height = 0, channels = 4, depth = 8, interlace = 0;
    // Must not be empty: Encode takes the row index modulo its size.
    std::vector<int> filters = {0};
    Bytes pixels;  // top row first, `channels` bytes a pixel
    // Must be above 0, or Encode's loop over the stream would not advance.
    size_t chunkBytes = 1 << 20;
    int extraRows = 0;  // rows more (or fewer, if negative) than the header says
    bool transparency = false;
};

Bytes Encode(const Picture& p) {
    const size_t pixelBytes = static_cast<size_t>(p.channels), rowBytes = static_cast<size_t>(p.width) * pixelBytes;
    Bytes raw;
    // The header below keeps p.height, so a nonzero extraRows makes the data disagree with it:
    // height 3 and -1 give two rows of data.
    const int rows = p.height + p.extraRows;
    for (int y = 0; y < rows; ++y) {
        const int filter = p.filters[static_cast<size_t>(y) % p.filters.size()];
        raw.push_back(static_cast<uint8_t>(filter));
        // Wraps an extra row back to the top, as `pixels` has no row for it: with height 3, row 3
        // repeats row 0.
        const int source = y % p.height;
        for (size_t i = 0; i < rowBytes; ++i) {
            auto at = [&](int row, size_t column) -> int {
                return row < 0 ? 0 : p.pixels[static_cast<size_t>(row) * rowBytes + column];
            };
            const int left = i >= pixelBytes ? at(source, i - pixelBytes) : 0;
            const int upLeft = i >= pixelBytes ? at(source - 1, i - pixelBytes) : 0;
            // The cast keeps the difference modulo 256: 5 predicted from 250 is stored as 11, and
            // a decoder's 11 + 250 wraps back to 5.
            raw.push_back(static_cast<uint8_t>(at(source, i) - Predict(filter, left, at(source - 1, i), upLeft)));
        }
    }
    Bytes header;
    PutBigEndian(header, static_cast<uint32_t>(p.width));
    PutBigEndian(header, static_cast<uint32_t>(p.height));
    // Colour type 6 is RGBA and 2 is RGB. Depth and interlace change the header alone; the rows
    // above are laid out as 8-bit and not interlaced whatever these say.
    header.insert(header.end(), {static_cast<uint8_t>(p.depth), static_cast<uint8_t>(p.channels == 4 ? 6 : 2), 0, 0,
                                 static_cast<uint8_t>(p.interlace)});
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto add = [&out](const Bytes& chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); };
    add(Chunk("IHDR", header));
    if (p.transparency) add(Chunk("tRNS", {0, 0, 0, 0, 0, 0}));
    const Bytes stream = Compress(raw);
    for (size_t at = 0; at < stream.size(); at += p.chunkBytes)
        add(Chunk("IDAT",
                  Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                        stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + p.chunkBytes)))));
    add(Chunk("IEND", {}));
    return out;
}

Picture Noise(int width, int height, std::vector<int> filters) {
    Picture p;
    p.width = width;
    p.height = height;
    p.filters = std::move(filters);
    // Few distinct values, so the Paeth predictor meets every kind of tie, and both ends of
    // the byte range, so sums and differences wrap.
    const uint8_t values[] = {0, 5, 10, 20, 128, 250, 255};
    // A fixed seed gives the same pixels on each run. The index comes from the top byte of the
    // state, because the low bits of such a generator repeat quickly.
    uint32_t state = 12345;
    for (int i = 0; i < width * height * 4; ++i) {
        state = state * 1664525u + 1013904223u;
        p.pixels.push_back(values[(state >> 24) % std::size(values)]);
    }
    return p;
}

// The pixels the general decoder gives, bottom row first.
std::vector<Color32> ThroughSdlImage(const Bytes& png) {
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!decoded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    std::vector<Color32> out(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    // Copies row by row because pitch may be wider than the pixels, and puts row y at h - 1 - y to
    // turn the picture over.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(rgba->h - 1 - y) * static_cast<size_t>(rgba->w),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

TEST(RgbaPngDecoder, GivesTheGeneralDecodersPixelsForEveryRowFilter) {
    struct Case {
        const char* what;
        Picture picture;
    };
    Picture split = Noise(16, 12, {0, 1, 2, 3, 4});
    split.chunkBytes = 5;
    const Case cases[] = {
        {"no filter", Noise(16, 12, {0})},
        {"left", Noise(16, 12, {1})},
        {"up", Noise(16, 12, {2})},
        {"average", Noise(16, 12, {3})},
        {"Paeth", Noise(16, 12, {4})},
        {"every filter in turn", Noise(16, 12, {4, 0, 3, 1, 2})},
        {"one pixel", Noise(1, 1, {4})},
        {"one column", Noise(1, 6, {4, 3})},
        {"data split over many IDAT chunks", split},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes png = Encode(c.picture);
        auto decoded = DecodeRgbaPng(png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, c.picture.width);
        EXPECT_EQ(decoded->height, c.picture.height);
        EXPECT_EQ(decoded->pixels, ThroughSdlImage(png));
        // Into memory of the caller's, the same rows the other way up.
        const int w = c.picture.width, h = c.picture.height;
        std::vector<Color32> topFirst(static_cast<size_t>(w * h));
        ASSERT_TRUE(DecodeRgbaPngInto(png, w, h, reinterpret_cast<uint8_t*>(topFirst.data()), w * 4));
        for (int y = 0; y < h; ++y)
            EXPECT_TRUE(std::equal(topFirst.begin() + y * w, topFirst.begin() + (y + 1) * w,
                                   decoded->pixels.begin() + (h - 1 - y) * w))
                << "row " << y;
        EXPECT_FALSE(DecodeRgbaPngInto(png, w, h + 1, reinterpret_cast<uint8_t*>(topFirst.data()), w * 4))
            << "memory for another size is refused";
        // And the bottom-left pixel is the file's last row, first pixel.
        const size_t last = static_cast<size_t>(c.picture.height - 1) * static_cast<size_t>(c.picture.width) * 4;
        EXPECT_EQ(decoded->pixels[0], (Color32{c.picture.pixels[last], c.picture.pixels[last + 1],
                                               c.picture.pixels[last + 2], c.picture.pixels[last + 3]}));
    }
}

TEST(RgbaPngDecoder, LeavesEveryOtherKindAndEveryDoubtfulFileToTheGeneralDecoder) {
    // Starts from an RGBA picture of a kind the first test accepts, so a refusal comes from the
    // one change made to it.
    auto with = [](auto change) {
        Picture p = Noise(4, 3, {4, 2});
        change(p);
        return Encode(p);
    };
    struct Case {
        const char* what;
        Bytes png;
    };
    const Case cases[] = {
        {"RGB without alpha", with([](Picture& p) {
             p.channels = 3;
             p.pixels.resize(static_cast<size_t>(p.width * p.height * 3));
         })},
        {"16 bits a sample", with([](Picture& p) { p.depth = 16; })},
        {"interlaced", with([](Picture& p) { p.interlace = 1; })},
        {"a transparency chunk", with([](Picture& p) { p.transparency = true; })},
        {"a row short", with([](Picture& p) { p.extraRows = -1; })},
        {"a row too many", with([](Picture& p) { p.extraRows = 1; })},
        {"a filter that does not exist", with([](Picture& p) {
             // Rows 0 and 2 use filter 2, so the bad one is met in the middle row, after a good
             // one.
             p.filters = {2, 5};
         })},
        {"a damaged chunk",
         [&] {
             Bytes b = with([](Picture&) {});
             // IEND takes 12 bytes and the IDAT checksum 4, which puts the last data byte 17 from
             // the end.
             b[b.size() - 17] ^= 1;  // the last byte of the image data, before its checksum and IEND
             return b;
         }()},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a'}},
        {"a header far larger than its data could inflate to",
         [] {
             Bytes header;
             // 30000 x 30000 pixels of RGBA need about 3.6 billion bytes, while the data below
             // inflates to 64.
             PutBigEndian(header, 30000);
             PutBigEndian(header, 30000);
             header.insert(header.end(), {8, 6, 0, 0, 0});
             Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
             for (const Bytes& c : {Chunk("IHDR", header), Chunk("IDAT", Compress(Bytes(64, 0))), Chunk("IEND", {})})
                 png.insert(png.end(), c.begin(), c.end());
             return png;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeRgbaPng(c.png));
    }
}

TEST(RgbaPngDecoder, AnImageItLeavesAloneStillDecodesThroughDecodeImage) {
    Picture p = Noise(5, 4, {1, 4});
    p.channels = 3;
    p.pixels.resize(static_cast<size_t>(p.width * p.height * 3));
    const Bytes png = Encode(p);
    ASSERT_FALSE(DecodeRgbaPng(png));
    auto decoded = DecodeImage(png);
    ASSERT_TRUE(decoded) << decoded.error().reason;
    EXPECT_EQ(decoded->pixels, ThroughSdlImage(png));
    // Row 3 of 4 is the bottom one and starts at 3 * 5 * 3 = 45; alpha, absent from the file,
    // becomes 255.
    EXPECT_EQ(decoded->pixels[0], (Color32{p.pixels[45], p.pixels[46], p.pixels[47], 255}));
}

}  // namespace
