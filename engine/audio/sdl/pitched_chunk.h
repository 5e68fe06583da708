#pragma once
#include <SDL2/SDL_mixer.h>

namespace engine {

// SDL_mixer has no pitch control, so a pitched sound plays a linearly resampled copy of its
// chunk: pitch 2 gives half as many frames, pitch 0.5 twice as many. The source holds
// interleaved 16-bit samples of `channels` channels (the device's format). Null for a chunk
// of fewer than two frames, a pitch that is not positive, or when memory runs out; free the
// copy with Mix_FreeChunk.
Mix_Chunk* MakePitchedChunk(const Mix_Chunk& source, int channels, float pitch);

}  // namespace engine
