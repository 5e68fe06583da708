#pragma once

// Every level and timing choice of the generated sound in one place, so the bank stays one
// family: the same peak level, the same soft room, the same scale.
namespace sfxgen::style {

inline constexpr int kSampleRate = 44100;

// ---- levels ---------------------------------------------------------------------------------------
// Effects peak at -2 dBFS and music at -5 dBFS: below clipping, and music sits under effects.
inline constexpr float kEffectPeak = 0.79f;
inline constexpr float kMusicPeak = 0.56f;
// Short fades at both ends so no clip starts or stops with a click.
inline constexpr float kFadeIn = 0.002f;
inline constexpr float kFadeOut = 0.012f;
// Trailing audio quieter than this (relative to the peak) is cut off.
inline constexpr float kTailThreshold = 0.0015f;

// Everything below this is cut (it only moves speakers), and everything above the top is
// rounded off: the bank is meant to be soft.
inline constexpr float kLowCutHz = 30.0f;
inline constexpr float kHighCutHz = 14000.0f;
// FM voices are tamed so their sidebands stay below this.
inline constexpr float kFmCeilingHz = 15000.0f;

// ---- room -----------------------------------------------------------------------------------------
inline constexpr float kRoomMix = 0.16f;       // how much of the soft reverb is heard on effects
inline constexpr float kRoomFeedback = 0.72f;  // longer tail for higher values
inline constexpr float kRoomDamping = 0.35f;   // high frequencies fade faster in the tail
inline constexpr float kMusicRoomMix = 0.24f;

// ---- pitch ----------------------------------------------------------------------------------------
// Chain selection climbs a major pentatonic from C5, one step per item, so a long chain
// audibly rises and never sounds a wrong note.
inline constexpr int kSelectBaseNote = 72;  // MIDI C5
inline constexpr int kSelectSteps = 12;     // selecting1 .. selecting12
inline constexpr int kPentatonic[5] = {0, 2, 4, 7, 9};

// ---- music ----------------------------------------------------------------------------------------
// Tempos chosen so a bar is a whole number of samples (44100 * 60 * 4 / bpm), which keeps the
// loop point exactly on a bar line.
inline constexpr int kMapBpm = 96;     // 110250 samples a bar, 8 bars = 20 s
inline constexpr int kMapBars = 8;
inline constexpr int kLevelBpm = 120;  // 88200 samples a bar, 12 bars = 24 s
inline constexpr int kLevelBars = 12;

}  // namespace sfxgen::style
