/*
 * Walks the chunks of a PNG file and gathers what a decoder needs, without decompressing any
 * pixels. ReadPngLayout checks the signature, then takes each chunk's length, type, data and
 * checksum in turn, with ReadHeader validating the first one. Chunk order matters: the header
 * leads, a palette image needs its palette before its image data, and IEND finishes the walk. The
 * first broken rule ends it with an error that says what was wrong.
 */
#include "engine/render/png_layout.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kLargestLength = 0x7fffffffu;  // lengths and sides are 31-bit in PNG

// PNG stores numbers with the highest byte first: 00 00 01 00 reads as 256. The caller must make
// sure that four bytes are there.
uint32_t ReadBigEndian(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A chunk whose first letter is a capital must be understood to draw the image.
bool IsCritical(std::string_view type) { return (static_cast<uint8_t>(type[0]) & 0x20u) == 0; }

// Grey (0) and palette (3) images may pack samples below 8 bits; RGB (2), grey with alpha (4)
// and RGBA (6) have 8 or 16.
bool ValidDepth(uint8_t colourType, uint8_t depth) {
    // Depths below 8 bits, where several samples share a byte.
    const bool packed = depth == 1 || depth == 2 || depth == 4;
    if (colourType == 0) return packed || depth == 8 || depth == 16;
    if (colourType == 3) return packed || depth == 8;
    if (colourType == 2 || colourType == 4 || colourType == 6) return depth == 8 || depth == 16;
    return false;
}

Error Refused(std::string reason) { return Error{"", "", "not a readable PNG image: " + std::move(reason)}; }

Result<PngLayout> ReadHeader(std::span<const uint8_t> data) {
    // Fixed layout: width in bytes 0 to 3, height in 4 to 7, then depth, colour type, compression,
    // filter and interlace. The length check makes the fixed indexes below valid.
    if (data.size() != 13) return Refused("its IHDR chunk is not 13 bytes long");
    const uint32_t width = ReadBigEndian(data.data()), height = ReadBigEndian(data.data() + 4);
    // The upper limit also guarantees that both sides fit the int fields they are cast to.
    if (width == 0 || height == 0 || width > kLargestLength || height > kLargestLength)
        return Refused("its header gives a size of " + std::to_string(width) + "x" + std::to_string(height));
    const uint8_t depth = data[8], colourType = data[9];
    if (!ValidDepth(colourType, depth))
        return Refused("its header gives colour type " + std::to_string(colourType) + " at " + std::to_string(depth) +
                       " bits, which is no PNG format");
    if (data[10] != 0 || data[11] != 0 || data[12] > 1)
        return Refused("its header names a compression, filter or interlace method PNG does not have");
    PngLayout layout;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.bitDepth = depth;
    layout.colourType = colourType;
    layout.interlaced = data[12] == 1;
    return layout;
}

}  // namespace

bool HasPngSignature(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

Result<PngLayout> ReadPngLayout(std::span<const uint8_t> bytes) {
    if (!HasPngSignature(bytes)) return Refused("it does not start with the PNG signature");
    PngLayout layout;
    bool haveHeader = false, palette = false, havePalette = false;
    size_t at = kSignature.size();
    while (true) {
        // The smallest chunk takes 12 bytes: 4 each for length, type and checksum. The position
        // stays within the file because each advance was checked first, so the subtraction cannot
        // wrap.
        if (bytes.size() - at < 12) return Refused("the file ends before its IEND chunk");
        const uint32_t length = ReadBigEndian(bytes.data() + at);
        const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        // Checked before the type is used, so the later messages print only letters.
        for (char c : type)
            if (!IsLetter(static_cast<uint8_t>(c)))
                return Refused("a chunk at byte " + std::to_string(at) + " has no type name");
        // Compares against the bytes left instead of adding the length to the position, so a huge
        // length cannot overflow the check.
        if (length > kLargestLength || bytes.size() - at - 12 < length)
            return Refused("its " + type + " chunk runs past the end of the file");
        const std::span<const uint8_t> data = bytes.subspan(at + 8, length);
        if (IsCritical(type)) {
            // The checksum covers the type and the data but not the length field, hence the start
            // at +4 and the 4 extra bytes. Damage in an optional chunk does not refuse the file.
            const uint32_t computed = libdeflate_crc32(0, bytes.data() + at + 4, length + 4);
            if (computed != ReadBigEndian(bytes.data() + at + 8 + length))
                return Refused("the checksum of its " + type + " chunk does not match (the file is damaged)");
        }
        // Moves past the chunk before it is handled, as type and data are already taken. The
        // 13-byte IHDR at 8 puts the next chunk at 33.
        at += 12 + static_cast<size_t>(length);
        if (!haveHeader) {
            if (type != "IHDR") return Refused("its first chunk is " + type + ", not IHDR");
            auto header = ReadHeader(data);
            if (!header) return header.error();
            layout = header.value();
            palette = layout.colourType == 3;
            haveHeader = true;
        } else if (type == "IHDR") {
            return Refused("it has a second IHDR chunk");
        } else if (type == "PLTE") {
            // Entries are 3 bytes each, so 768 bytes is the most. In other colour types a palette
            // is only a suggestion, and its size is not checked.
            if (palette && (length == 0 || length % 3 != 0 || length > 256 * 3))
                return Refused("its palette does not hold a whole number of colours from 1 to 256");
            havePalette = true;
        } else if (type == "IDAT") {
            if (palette && !havePalette) return Refused("its image data comes before its palette");
            // Image data may be split over several chunks, which form one compressed stream, so
            // the pieces are kept in file order.
            layout.imageData.push_back(data);
        } else if (type == "tRNS") {
            // Transparency counts only ahead of the image data; a later chunk is ignored.
            if (layout.imageData.empty()) layout.transparencyChunk = true;
        } else if (type == "IEND") {
            if (layout.imageData.empty()) return Refused("it has no image data");
            // Anything after IEND is left unread.
            return layout;
        } else if (IsCritical(type)) {
            // Unknown optional chunks fall through and are skipped, but an unknown critical one
            // means the image could not be drawn correctly.
            return Refused("it has a critical chunk " + type + " no decoder knows");
        }
    }
}

}  // namespace engine
