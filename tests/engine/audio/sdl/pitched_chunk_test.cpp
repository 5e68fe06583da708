/*
 * Checks the resampler that turns an SDL_mixer chunk into a new one of another length, by feeding
 * it stereo ramps whose sample values encode their source position. Sources are chunks laid over a
 * test's own vector; results are heap chunks held by ChunkPtr, which releases them through
 * Mix_FreeChunk. Null and frame count are asserted before the sample loops run, so those loops
 * stay inside the buffer.
 */
#include "engine/audio/sdl/pitched_chunk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;

// Stereo frames whose left sample is 10 times the frame index and whose right one is its
// negative, so every resampled value says where in the source it was read.
std::vector<int16_t> StereoRamp(int frames) {
    // Positions stay readable up to frame 3276, where 10 * i reaches 32760; a longer ramp serves
    // only for checks of length.
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<int16_t>(10 * i));
        samples.push_back(static_cast<int16_t>(-10 * i));
    }
    return samples;
}

// The chunk borrows the vector's storage, so the vector must outlive it and must not grow
// meanwhile. `allocated` stays 0, as SDL_mixer does not own these samples.
Mix_Chunk Over(std::vector<int16_t>& samples) {
    Mix_Chunk chunk{};
    chunk.abuf = reinterpret_cast<Uint8*>(samples.data());
    chunk.alen = static_cast<Uint32>(samples.size() * sizeof(int16_t));
    chunk.volume = MIX_MAX_VOLUME;
    return chunk;
}

int Frames(const Mix_Chunk& chunk) { return static_cast<int>(chunk.alen / (2 * sizeof(int16_t))); }

const int16_t* Samples(const Mix_Chunk& chunk) { return reinterpret_cast<const int16_t*>(chunk.abuf); }

TEST(PitchedChunk, HasTheLengthThePitchAsksForWithinOneFrame) {
    struct Case {
        float pitch;
        int expectedFrames;
    };
    // 4410 source frames.
    const Case cases[] = {{2.0f, 2205}, {0.5f, 8820}, {1.5f, 2940}, {0.75f, 5880}, {3.0f, 1470}};
    std::vector<int16_t> samples = StereoRamp(4410);
    const Mix_Chunk source = Over(samples);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        ChunkPtr pitched(engine::MakePitchedChunk(source, 2, c.pitch));
        ASSERT_NE(pitched, nullptr);
        // One frame of slack covers rounding and the end of the source: halving the speed of n
        // frames gives 2n - 1 positions, not 2n.
        EXPECT_LE(std::abs(Frames(*pitched) - c.expectedFrames), 1);
        EXPECT_EQ(pitched->alen % (2 * sizeof(int16_t)), 0u) << "whole stereo frames";
        EXPECT_EQ(pitched->allocated, 1) << "Mix_FreeChunk must free the samples too";
        EXPECT_EQ(pitched->volume, MIX_MAX_VOLUME);
    }
}

TEST(PitchedChunk, ReadsBetweenSourceFramesAndKeepsChannelsApart) {
    std::vector<int16_t> samples = StereoRamp(11);
    const Mix_Chunk source = Over(samples);

    ChunkPtr slower(engine::MakePitchedChunk(source, 2, 0.5f));
    ASSERT_NE(slower, nullptr);
    // Positions 0, 0.5, ... 10 are read, the last source frame included: 10 / 0.5 + 1 = 21.
    ASSERT_EQ(Frames(*slower), 21);
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        // Output frame 3 reads source position 1.5, between 10 and 20, which gives 15.
        EXPECT_EQ(Samples(*slower)[2 * i], 5 * i) << "halfway frames lie halfway between their neighbours";
        EXPECT_EQ(Samples(*slower)[2 * i + 1], -5 * i);
    }

    ChunkPtr faster(engine::MakePitchedChunk(source, 2, 2.0f));
    ASSERT_NE(faster, nullptr);
    // Positions 0, 2, ... 10: 10 / 2 + 1 = 6.
    ASSERT_EQ(Frames(*faster), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Samples(*faster)[2 * i], 20 * i) << "every other source frame";
        EXPECT_EQ(Samples(*faster)[2 * i + 1], -20 * i);
    }
}

TEST(PitchedChunk, MakesNothingFromTooLittleSoundOrAPitchThatIsNotPositive) {
    std::vector<int16_t> one = StereoRamp(1);
    EXPECT_EQ(engine::MakePitchedChunk(Over(one), 2, 2.0f), nullptr) << "one frame has nothing to read between";
    std::vector<int16_t> some = StereoRamp(100);
    EXPECT_EQ(engine::MakePitchedChunk(Over(some), 2, 0.0f), nullptr);
    EXPECT_EQ(engine::MakePitchedChunk(Over(some), 2, -1.0f), nullptr);
}

}  // namespace
