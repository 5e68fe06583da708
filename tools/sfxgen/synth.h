#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Small synthesis kit for the sound bank: oscillators with pitch sweeps and FM, envelopes,
// seeded noise, a state-variable filter and a soft room. Everything renders into float
// buffers at style::kSampleRate and is deterministic.
namespace sfxgen {

using Buffer = std::vector<float>;

size_t SamplesFor(float seconds);
float MidiToHz(float note);

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack / decay to sustain / release after `hold` seconds. A zero sustain with a long
// decay gives a pluck; a long attack gives a pad.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.15f;
    float sustain = 0.0f;
    float hold = 0.0f;  // how long the note is held before release starts
    float release = 0.05f;
    // Level at `t` seconds after the note starts.
    float At(float t) const;
    float Length() const { return hold + release; }
};

// One voice: a wave at a pitch that glides exponentially from `hz` to `hzEnd`, optionally
// frequency-modulated (bells, plucks), through an envelope.
struct Tone {
    float start = 0.0f;  // seconds into the buffer
    Wave wave = Wave::Sine;
    float hz = 440.0f;
    float hzEnd = 0.0f;  // 0: no glide
    float glide = 0.0f;  // seconds the glide takes; 0: over the whole note
    float gain = 0.5f;
    Envelope env;
    float fmRatio = 0.0f;      // modulator frequency as a multiple of the carrier; 0: no FM
    float fmIndex = 0.0f;      // modulation depth at the start ...
    float fmIndexEnd = 0.0f;   // ... and at the end of the note (bells brighten then mellow)
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // in semitones
    uint32_t seed = 1;          // noise voices
};

// Mixes the tone into `out`, growing it if the tone runs past its end.
void AddTone(Buffer& out, const Tone& tone);
// Mixes `in` into `out` at `offset` seconds, scaled by `gain`.
void Mix(Buffer& out, const Buffer& in, float offset, float gain);

enum class FilterMode { LowPass, BandPass, HighPass };
// A state-variable filter whose cutoff moves exponentially from `hz` to `hzEnd` over the
// buffer; `q` 0.7 is gentle, higher rings.
void Filter(Buffer& buffer, FilterMode mode, float hz, float hzEnd, float q);

// A small soft room (parallel damped combs into allpasses). `circular` treats the buffer as a
// loop: the tail wraps into the start, as it must for music that repeats.
void Room(Buffer& buffer, float mix, bool circular);

// Gentle saturation that rounds peaks instead of clipping them.
void Soften(Buffer& buffer, float drive);

// Scales the buffer so its largest sample is `peak`; a silent buffer stays silent.
void Normalise(Buffer& buffer, float peak);

// Removes DC and sub-sonic rumble, and rounds off the very top, so every clip sits softly.
void RemoveRumbleAndFizz(Buffer& buffer);

// Trims the quiet tail and fades both ends, so a clip never clicks.
void FinishEffect(Buffer& buffer);

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9U) {}
    float Next();

private:
    uint32_t state_;
};

}  // namespace sfxgen
