/*
 * Builds a new chunk by stepping through the source at the pace of the pitch and blending the two
 * frames around each position, channel by channel.
 */
#include "engine/audio/sdl/pitched_chunk.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

Mix_Chunk* MakePitchedChunk(const Mix_Chunk& source, int channels, float pitch) {
    // The pitch test is written as a negation so that a NaN is refused as well.
    if (channels <= 0 || !(pitch > 0.0f)) return nullptr;
    const auto stride = static_cast<size_t>(channels);
    const auto* in = reinterpret_cast<const int16_t*>(source.abuf);
    const size_t inFrames = source.alen / (sizeof(int16_t) * stride);
    if (inFrames < 2) return nullptr;
    // The last position read, (outFrames - 1) x pitch, stays within the source: 101 frames give
    // 100 / 2 + 1 = 51 at pitch 2 and 201 at pitch 0.5.
    const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames - 1) / pitch) + 1;
    const size_t bytes = outFrames * sizeof(int16_t) * stride;
    auto* out = static_cast<int16_t*>(SDL_malloc(bytes));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunk) {
        // SDL_free accepts null, so whichever allocation worked is released.
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    for (size_t i = 0; i < outFrames; ++i) {
        double at = static_cast<double>(i) * pitch;
        size_t i0 = std::min(static_cast<size_t>(at), inFrames - 1);
        // The last source frame has no successor and is blended with itself.
        size_t i1 = std::min(i0 + 1, inFrames - 1);
        double f = at - static_cast<double>(i0);
        for (size_t c = 0; c < stride; ++c) {
            double a = in[i0 * stride + c], b = in[i1 * stride + c];
            out[i * stride + c] = static_cast<int16_t>(std::lround(a + (b - a) * f));
        }
    }
    // Marked as allocated so Mix_FreeChunk releases the buffer with SDL_free.
    chunk->allocated = 1;
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace engine
