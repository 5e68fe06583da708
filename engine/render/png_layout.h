#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// What a PNG file says of itself without inflating its pixels.
struct PngLayout {
    int width = 0;
    int height = 0;
    int bitDepth = 0;    // bits a sample
    int colourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    bool transparencyChunk = false;  // a tRNS chunk came before the image data
    // The compressed image: the data of each IDAT chunk in order, inside the bytes read.
    std::vector<std::span<const uint8_t>> imageData;
};

// True when the bytes start with the PNG signature.
bool HasPngSignature(std::span<const uint8_t> bytes);

// Reads the header of a PNG after checking the whole file the way a decoder would
// before inflating it: every chunk lies inside the file, the header is well formed, every
// critical chunk's checksum matches, a palette image has its palette before the image data,
// and the file has image data and ends with IEND. A file that passes can still hold a
// compressed stream that does not inflate; only decoding finds that.
Result<PngLayout> ReadPngLayout(std::span<const uint8_t> bytes);

}  // namespace engine
