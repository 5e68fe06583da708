/*
 * Builds sound in two stages over plain float buffers. AddTone and Mix add voices into a buffer,
 * growing it as needed, so overlapping notes sum. Filter, Room and the level and trim functions
 * then rework the finished buffer in place. Oscillator, filter and reverb state lives inside each
 * call, so every call starts from silence and equal input gives equal output.
 */
#include "tools/sfxgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sfxgen/style.h"

namespace sfxgen {

namespace {

constexpr float kTwoPi = 6.28318530717959f;
constexpr float kRate = static_cast<float>(style::kSampleRate);

// PolyBLEP: removes most of the aliasing of the hard edges of saw and square waves.
float PolyBlep(float p, float dt) {
    // `p` is the phase in cycles and `dt` its step per sample; only the sample on either side of
    // the wrap is corrected. For the saw, the values -1 and 1 at the jump both move to 0.
    if (p < dt) {
        float t = p / dt;
        return t + t - t * t - 1.0f;
    }
    if (p > 1.0f - dt) {
        float t = (p - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Floor rather than truncation, so a negative phase from FM also lands in range: -0.25 becomes
// 0.75.
float Wrap01(float p) { return p - std::floor(p); }

}  // namespace

// Rounds to the nearest sample, so 0.012 s gives 529; negative times become 0.
size_t SamplesFor(float seconds) {
    return seconds <= 0.0f ? 0 : static_cast<size_t>(std::lround(static_cast<double>(seconds) * style::kSampleRate));
}

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Multiplies three independent curves. After `decay` seconds, exp(-3), about 5%, of the gap to
// sustain remains. Release scales whatever level has been reached, so a note released in
// mid-attack doesn't jump.
float Envelope::At(float t) const {
    if (t < 0.0f || t >= Length()) return 0.0f;
    float a = 1.0f;
    if (attack > 0.0f && t < attack) {
        float x = t / attack;
        a = x * x * (3.0f - 2.0f * x);
    }
    float d = 1.0f;
    if (decay > 0.0f && t > attack) d = sustain + (1.0f - sustain) * std::exp(-(t - attack) * 3.0f / decay);
    float r = 1.0f;
    if (t > hold) {
        float x = 1.0f - (t - hold) / std::max(release, 1e-4f);
        r = x > 0.0f ? x * x : 0.0f;
    }
    return a * d * r;
}

// Xorshift would stay at zero forever from a zero state, which is why the constructor replaces a
// zero seed. The top 24 bits fit a float exactly, and their maximum, 16777215, maps to 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388607.5f - 1.0f;
}

void AddTone(Buffer& out, const Tone& tone) {
    const float length = tone.env.Length();
    const size_t n = SamplesFor(length);
    const size_t begin = SamplesFor(tone.start);
    if (out.size() < begin + n) out.resize(begin + n, 0.0f);
    Noise noise(tone.seed);
    float phase = 0.0f, modPhase = 0.0f;
    const float glide = tone.glide > 0.0f ? tone.glide : length;
    // Gliding multiplies the pitch, so `hz` must not be zero when `hzEnd` is set. From 120 to 45
    // Hz, the halfway pitch is about 73.5 Hz, not 82.5.
    const float ratio = tone.hzEnd > 0.0f ? tone.hzEnd / tone.hz : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float hz = tone.hz;
        if (tone.hzEnd > 0.0f) hz *= std::pow(ratio, std::min(t / glide, 1.0f));
        if (tone.vibratoDepth > 0.0f)
            hz *= std::pow(2.0f, tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t) / 12.0f);
        float offset = 0.0f;
        if (tone.fmRatio > 0.0f) {
            float index = tone.fmIndex + (tone.fmIndexEnd - tone.fmIndex) * (t / length);
            // Keep the sidebands (up to about carrier + (index + 1) * modulator) under the
            // audible top, or high bells fold back as harsh aliasing.
            float modHz = hz * tone.fmRatio;
            // A 4000 Hz carrier with ratio 2 has an 8000 Hz modulator, so the index is capped at
            // 11000 / 8000 - 1 = 0.375. Where even that goes negative, FM is switched off.
            index = std::min(index, std::max(0.0f, (style::kFmCeilingHz - hz) / modHz - 1.0f));
            offset = index * std::sin(kTwoPi * modPhase) / kTwoPi;
            modPhase = Wrap01(modPhase + hz * tone.fmRatio / kRate);
        }
        float p = Wrap01(phase + offset);
        float dt = std::min(hz / kRate, 0.5f);
        float v = 0.0f;
        switch (tone.wave) {
            case Wave::Sine: v = std::sin(kTwoPi * p); break;
            case Wave::Triangle: v = 1.0f - 4.0f * std::fabs(p - 0.5f); break;
            case Wave::Saw: v = 2.0f * p - 1.0f - PolyBlep(p, dt); break;
            // The square has two edges per cycle: the rise at 0 adds the correction and the fall
            // at 0.5 subtracts it, using a phase shifted by half a cycle.
            case Wave::Square: v = (p < 0.5f ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(Wrap01(p + 0.5f), dt); break;
            case Wave::Noise: v = noise.Next(); break;
        }
        out[begin + i] += v * tone.gain * tone.env.At(t);
        // Phase is accumulated instead of computed from `t`, so the wave stays continuous while
        // glide or vibrato changes the pitch.
        phase = Wrap01(phase + hz / kRate);
    }
}

void Mix(Buffer& out, const Buffer& in, float offset, float gain) {
    const size_t begin = SamplesFor(offset);
    if (out.size() < begin + in.size()) out.resize(begin + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i) out[begin + i] += in[i] * gain;
}

void Filter(Buffer& buffer, FilterMode mode, float hz, float hzEnd, float q) {
    // Topology-preserving state-variable filter (Simper), stable under fast cutoff changes.
    float ic1 = 0.0f, ic2 = 0.0f;
    // `k` is the damping: a higher `q` lowers it and lets the filter ring.
    const float k = 1.0f / std::max(q, 0.1f);
    const float n = static_cast<float>(std::max<size_t>(buffer.size(), 1));
    const float ratio = hzEnd / hz;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    for (size_t i = 0; i < buffer.size(); ++i) {
        // The cutoff moves slowly; new coefficients every 16 samples are inaudible steps.
        if (i % 16 == 0) {
            float cutoff = hz * std::pow(ratio, static_cast<float>(i) / n);
            // The tangent below grows without bound towards half the sample rate, so the cutoff
            // stops at 19845 Hz.
            cutoff = std::clamp(cutoff, 10.0f, kRate * 0.45f);
            float g = std::tan(3.14159265f * cutoff / kRate);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        float v0 = buffer[i];
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        // The two integrator states carry over to the next sample; they must be updated before the
        // output overwrites `buffer[i]` only in the sense that `v0` already holds the input.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (mode) {
            case FilterMode::LowPass: buffer[i] = v2; break;
            case FilterMode::BandPass: buffer[i] = v1; break;
            case FilterMode::HighPass: buffer[i] = v0 - k * v1 - v2; break;
        }
    }
}

// The length never changes, so a caller wanting the tail of a non-circular sound must append
// silence first. The earliest echo arrives after the shortest comb, 1116 samples or about 25 ms.
void Room(Buffer& buffer, float mix, bool circular) {
    if (buffer.empty()) return;
    // Delay lengths after the classic Schroeder/Moorer room, mutually prime so the echoes
    // never line up into a pitch.
    constexpr std::array<size_t, 4> kComb = {1116, 1188, 1277, 1356};
    constexpr std::array<size_t, 2> kAllpass = {556, 441};
    std::array<std::vector<float>, 4> comb;
    std::array<size_t, 4> combAt{};
    std::array<float, 4> combLow{};
    std::array<std::vector<float>, 2> allpass;
    std::array<size_t, 2> allpassAt{};
    for (size_t c = 0; c < comb.size(); ++c) comb[c].assign(kComb[c], 0.0f);
    for (size_t a = 0; a < allpass.size(); ++a) allpass[a].assign(kAllpass[a], 0.0f);

    const Buffer dry = buffer;
    auto step = [&](float in) {
        float wet = 0.0f;
        for (size_t c = 0; c < comb.size(); ++c) {
            float delayed = comb[c][combAt[c]];
            // A one-pole low-pass inside the feedback path dulls each repeat. It passes low
            // frequencies at full level, so the feedback factor must stay below 1 for the tail to
            // die away.
            combLow[c] = delayed * (1.0f - style::kRoomDamping) + combLow[c] * style::kRoomDamping;
            comb[c][combAt[c]] = in + combLow[c] * style::kRoomFeedback;
            combAt[c] = (combAt[c] + 1) % comb[c].size();
            wet += delayed;
        }
        wet *= 0.25f;
        for (size_t a = 0; a < allpass.size(); ++a) {
            float delayed = allpass[a][allpassAt[a]];
            // Each allpass smears the echoes in time without favouring any frequency; both places
            // use the same 0.5, which that property depends on.
            float v = wet + delayed * 0.5f;
            allpass[a][allpassAt[a]] = v;
            allpassAt[a] = (allpassAt[a] + 1) % allpass[a].size();
            wet = delayed - v * 0.5f;
        }
        return wet;
    };
    // A loop is run through once to fill the room with its own end, then again for real, so
    // the start already carries the tail of the end and the seam is inaudible.
    if (circular)
        for (float s : dry) step(s);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = dry[i] + step(dry[i]) * mix;
}

void Soften(Buffer& buffer, float drive) {
    // Scaled so that an input of 1 still gives 1. With a drive of 1.2, quiet samples rise by about
    // 1.44, while louder peaks level off near 1.2.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : buffer) s = std::tanh(s * drive) * norm;
}

void Normalise(Buffer& buffer, float peak) {
    float max = 0.0f;
    for (float s : buffer) max = std::max(max, std::fabs(s));
    if (max <= 0.0f) return;
    const float scale = peak / max;
    for (float& s : buffer) s *= scale;
}

void RemoveRumbleAndFizz(Buffer& buffer) {
    Filter(buffer, FilterMode::HighPass, style::kLowCutHz, style::kLowCutHz, 0.7f);
    Filter(buffer, FilterMode::LowPass, style::kHighCutHz, style::kHighCutHz, 0.7f);
}

void FinishEffect(Buffer& buffer) {
    float max = 0.0f;
    for (float s : buffer) max = std::max(max, std::fabs(s));
    // The threshold is relative to this buffer's own peak, so trimming doesn't depend on its
    // level. The comparison is strict, so an all-zero buffer keeps its length.
    size_t end = buffer.size();
    while (end > 0 && std::fabs(buffer[end - 1]) < max * style::kTailThreshold) --end;
    const size_t fadeOut = SamplesFor(style::kFadeOut);
    // Gives back up to 529 samples of the quiet tail, so the fade-out falls there and not on the
    // last audible part.
    end = std::min(buffer.size(), end + fadeOut);
    buffer.resize(end);
    const size_t fadeIn = std::min(SamplesFor(style::kFadeIn), buffer.size());
    for (size_t i = 0; i < fadeIn; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    const size_t tail = std::min(fadeOut, buffer.size());
    for (size_t i = 0; i < tail; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(tail);
        // Runs backwards from the end: the last sample becomes exactly 0 and the gain rises as a
        // square towards the body of the sound.
        buffer[buffer.size() - 1 - i] *= x * x;
    }
}

}  // namespace sfxgen
