#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/image_codec.h"

namespace engine {

// Decodes the kind of PNG all of the game's art is, 8-bit RGBA and not interlaced, straight
// into texture pixels, bottom row first: inflated in one pass and unfiltered into place,
// about twice as fast as the general decoder, with the same pixels (PNG is lossless and
// neither applies any colour conversion to this kind). Nothing for any other kind of PNG, or
// for one that is damaged or not exactly as long as its header says: the general decoder
// reads every kind and says what is wrong.
std::optional<DecodedImage> DecodeRgbaPng(std::span<const uint8_t> bytes);

// The same, into memory of the caller's (a renderer's texture): the file's row y, top row
// first, goes to topRow + y * rowStride as RGBA bytes. False, with the rows in any state, when
// DecodeRgbaPng would give nothing or the image is not width x height.
bool DecodeRgbaPngInto(std::span<const uint8_t> bytes, int width, int height, uint8_t* topRow, ptrdiff_t rowStride);

}  // namespace engine
