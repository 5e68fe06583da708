/*
 * Checks how ReadPngLayout takes a PNG apart, using files assembled byte by byte so that one
 * detail at a time can be wrong. PutBigEndian, Header, Chunk and Png build up from an integer to a
 * whole file, while EncodedImage supplies one from the engine's own encoder. One test reads the
 * size back, a table of damaged files must be refused with a fitting reason, and a second table
 * holds oddities that must still be accepted.
 */
#include "engine/render/png_layout.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <string>
#include <vector>

#include "engine/render/image_codec.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the most significant byte first, as PNG stores its integers: 0x0102 becomes 0, 0, 1, 2.
void PutBigEndian(Bytes& out, uint32_t value) {
    // The shift has to be signed, since the loop ends when it steps from 0 to -8.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// One chunk with its length and a correct checksum.
Bytes Chunk(const std::string& type, const Bytes& data) {
    Bytes out;
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, hence the skip of 4 and the
    // size plus 4 for the type's letters. It is computed before the append, so it does not take in
    // its own bytes.
    PutBigEndian(out, libdeflate_crc32(0, out.data() + 4, data.size() + 4));
    return out;
}

Bytes Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
    Bytes data;
    PutBigEndian(data, width);
    PutBigEndian(data, height);
    // Compression, filter and interlace stay 0, which brings the data to the 13 bytes IHDR must
    // have: 4 + 4 + 5.
    data.insert(data.end(), {depth, colourType, 0, 0, 0});
    return data;
}

// A file from its chunks, signature first.
Bytes Png(const std::vector<Bytes>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A real 5 x 3 image as the engine writes them.
Bytes EncodedImage() {
    const std::vector<Color32> pixels(15, Color32{40, 80, 120, 200});
    return EncodePNG(5, 3, pixels.data());
}

TEST(PngLayout, ReadsTheSizeOfAnImageTheEngineWrote) {
    const Bytes png = EncodedImage();
    ASSERT_TRUE(HasPngSignature(png));
    auto layout = ReadPngLayout(png);
    ASSERT_TRUE(layout) << layout.error().ToString();
    EXPECT_EQ(layout->width, 5);
    EXPECT_EQ(layout->height, 3);
}

TEST(PngLayout, RefusesDamagedFilesSayingWhatIsWrong) {
    const Bytes good = EncodedImage();
    const Bytes idat = Chunk("IDAT", {1, 2, 3});
    const Bytes iend = Chunk("IEND", {});
    Bytes flipped = good;
    // IEND takes the last 12 bytes and the IDAT checksum the 4 before it, so 20 from the end falls
    // in the last 4 data bytes.
    flipped[good.size() - 20] ^= 0x10;  // inside the image data
    Bytes badType = Png({Chunk("IHDR", Header(2, 2, 8, 6)), idat, iend});
    // The type follows the 8 signature bytes and the 4 of the length, so IHDR turns into 1HDR. The
    // checksum no longer matches either, yet the type is what must be reported.
    badType[8 + 4] = '1';
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // A cut 20 bytes from the start ends just after the width, and 12 off the end remove IEND
    // whole. Seven palette bytes fail because a colour takes 3. ABCD is critical because its first
    // letter is a capital.
    const Case cases[] = {
        {"no signature", Bytes(good.begin() + 1, good.end()), "signature"},
        {"only the signature", Bytes(good.begin(), good.begin() + 8), "ends before its IEND"},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 20), "runs past the end"},
        {"cut inside the image data", Bytes(good.begin(), good.end() - 20), "runs past the end"},
        {"cut before IEND", Bytes(good.begin(), good.end() - 12), "ends before its IEND"},
        {"a changed byte in the image data", flipped, "checksum of its IDAT"},
        {"a chunk type that is not letters", badType, "no type name"},
        {"image data before the header", Png({idat, Chunk("IHDR", Header(2, 2, 8, 6)), iend}), "first chunk is IDAT"},
        {"a short header", Png({Chunk("IHDR", {0, 0, 0, 2}), idat, iend}), "not 13 bytes"},
        {"no width", Png({Chunk("IHDR", Header(0, 2, 8, 6)), idat, iend}), "size of 0x2"},
        {"a side past 31 bits", Png({Chunk("IHDR", Header(2, 0x80000000u, 8, 6)), idat, iend}), "size of"},
        {"RGBA at 4 bits", Png({Chunk("IHDR", Header(2, 2, 4, 6)), idat, iend}), "colour type 6 at 4 bits"},
        {"an unknown colour type", Png({Chunk("IHDR", Header(2, 2, 8, 5)), idat, iend}), "colour type 5"},
        {"two headers", Png({Chunk("IHDR", Header(2, 2, 8, 6)), Chunk("IHDR", Header(2, 2, 8, 6)), idat, iend}),
         "second IHDR"},
        {"a palette image without its palette", Png({Chunk("IHDR", Header(2, 2, 8, 3)), idat, iend}),
         "before its palette"},
        {"a palette of two and a half colours",
         Png({Chunk("IHDR", Header(2, 2, 8, 3)), Chunk("PLTE", Bytes(7, 0)), idat, iend}), "whole number of colours"},
        {"no image data", Png({Chunk("IHDR", Header(2, 2, 8, 6)), iend}), "no image data"},
        {"an unknown critical chunk", Png({Chunk("IHDR", Header(2, 2, 8, 6)), Chunk("ABCD", {}), idat, iend}),
         "critical chunk ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layout = ReadPngLayout(c.bytes);
        ASSERT_FALSE(layout);
        EXPECT_NE(layout.error().reason.find(c.reason), std::string::npos) << layout.error().reason;
    }
}

TEST(PngLayout, AcceptsWhatDecodersAcceptAroundTheImage) {
    // These bytes are not a compressed image, yet the files below are accepted: reading the layout
    // does not unpack the pixels.
    const Bytes idat = Chunk("IDAT", {1, 2, 3});
    const Bytes iend = Chunk("IEND", {});
    Bytes damagedNote = Chunk("tEXt", {'a', 0, 'b'});
    damagedNote.back() ^= 0xff;  // decoders drop an optional chunk whose checksum fails
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"an optional chunk with a bad checksum", Png({Chunk("IHDR", Header(3, 4, 8, 6)), damagedNote, idat, iend})},
        {"a palette image with its palette",
         Png({Chunk("IHDR", Header(3, 4, 4, 3)), Chunk("PLTE", Bytes(6, 9)), idat, iend})},
        {"bytes after IEND",
         [&] {
             Bytes b = Png({Chunk("IHDR", Header(3, 4, 16, 0)), idat, iend});
             b.insert(b.end(), {7, 7, 7});
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layout = ReadPngLayout(c.bytes);
        ASSERT_TRUE(layout) << layout.error().ToString();
        EXPECT_EQ(layout->width, 3);
        EXPECT_EQ(layout->height, 4);
    }
}

}  // namespace
