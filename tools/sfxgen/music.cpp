// The two music loops: a chord progression with a melody, soft pad, bass, plucked arpeggio and
// light percussion. Each loop is a whole number of bars and wraps its own tails into its start,
// so it repeats without a seam.
#include <cmath>
#include <vector>

#include "tools/sfxgen/catalogue.h"
#include "tools/sfxgen/style.h"

namespace sfxgen {

namespace {

struct Note {
    float beat;   // within the bar
    float beats;  // length
    float midi;
};

struct Bar {
    std::vector<float> chord;  // pad voicing
    float bass;                // root
    std::vector<Note> melody;
};

struct Song {
    int bpm;
    std::vector<Bar> bars;
    bool drums;  // the level loop gets a soft kick and clap; the map stays calmer
    float padCutoff;
};

// ---- the two songs -------------------------------------------------------------------------------

// Map: C major, I-vi-IV-V then I-vi-ii-V back home, unhurried.
Song MapSong() {
    const std::vector<float> C{60, 64, 67}, Am{57, 60, 64}, F{57, 60, 65}, G{55, 59, 62}, Dm{57, 62, 65};
    return {style::kMapBpm,
            {
                {C, 48, {{0, 1, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 76}, {2, 1.5f, 72}, {3.5f, 0.5f, 74}}},
                {Am, 45, {{0, 1, 76}, {1, 1, 72}, {2, 2, 69}}},
                {F, 41, {{0, 0.5f, 72}, {0.5f, 0.5f, 74}, {1, 1, 77}, {2, 1, 76}, {3, 1, 72}}},
                {G, 43, {{0, 1.5f, 74}, {1.5f, 0.5f, 71}, {2, 2, 67}}},
                {C, 48, {{0, 1, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 81}, {2, 1.5f, 79}, {3.5f, 0.5f, 76}}},
                {Am, 45, {{0, 1, 77}, {1, 1, 76}, {2, 1, 72}, {3, 1, 69}}},
                {Dm, 38, {{0, 1, 74}, {1, 1, 77}, {2, 1, 81}, {3, 1, 77}}},
                {G, 43, {{0, 1.5f, 79}, {1.5f, 0.5f, 77}, {2, 1, 74}, {3, 1, 71}}},
            },
            false,
            1500.0f};
}

// Level: F major, brighter and a little quicker, in three four-bar phrases.
Song LevelSong() {
    const std::vector<float> F{57, 60, 65}, C{55, 60, 64}, Dm{57, 62, 65}, Bb{58, 62, 65};
    return {style::kLevelBpm,
            {
                {F, 41, {{0, 0.5f, 77}, {0.5f, 0.5f, 76}, {1, 1, 77}, {2, 0.5f, 81}, {2.5f, 0.5f, 79}, {3, 1, 77}}},
                {C, 48, {{0, 1.5f, 76}, {1.5f, 0.5f, 72}, {2, 1, 76}, {3, 1, 79}}},
                {Dm, 38, {{0, 1, 81}, {1, 0.5f, 79}, {1.5f, 0.5f, 77}, {2, 2, 74}}},
                {Bb, 46, {{0, 1, 74}, {1, 1, 77}, {2, 1, 79}, {3, 1, 77}}},
                {F, 41, {{0, 0.5f, 77}, {0.5f, 0.5f, 79}, {1, 1, 81}, {2, 0.5f, 84}, {2.5f, 0.5f, 81}, {3, 1, 79}}},
                {C, 48, {{0, 1, 79}, {1, 1, 76}, {2, 2, 72}}},
                {Bb, 46, {{0, 1, 74}, {1, 0.5f, 77}, {1.5f, 0.5f, 79}, {2, 1, 82}, {3, 1, 81}}},
                {C, 48, {{0, 2, 79}, {2, 1, 76}, {3, 1, 72}}},
                {Dm, 38, {{0, 1, 74}, {1, 1, 77}, {2, 1, 81}, {3, 1, 77}}},
                {Bb, 46, {{0, 1, 74}, {1, 1, 70}, {2, 2, 74}}},
                {F, 41, {{0, 1, 72}, {1, 1, 77}, {2, 1, 81}, {3, 1, 79}}},
                {C, 48, {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 76}}},
            },
            true,
            2200.0f};
}

// ---- instruments ---------------------------------------------------------------------------------

Tone Voice(float start, Wave wave, float midi, float gain, Envelope env) {
    Tone t;
    t.start = start;
    t.wave = wave;
    t.hz = MidiToHz(midi);
    t.gain = gain;
    t.env = env;
    return t;
}

void Pad(Buffer& out, const std::vector<float>& chord, float start, float length) {
    for (float note : chord)
        for (float detune : {-0.07f, 0.07f})
            AddTone(out, Voice(start, Wave::Triangle, note + detune, 0.05f, {0.35f, 0.0f, 1.0f, length, 0.7f}));
}

void Bass(Buffer& out, float midi, float start, float length) {
    AddTone(out, Voice(start, Wave::Sine, midi, 0.30f, {0.01f, 0.5f, 0.55f, length, 0.12f}));
    AddTone(out, Voice(start, Wave::Triangle, midi + 12.0f, 0.05f, {0.01f, 0.2f, 0.2f, length, 0.1f}));
}

void Pluck(Buffer& out, float midi, float start, float gain) {
    Tone t = Voice(start, Wave::Sine, midi, gain, {0.003f, 0.35f, 0.0f, 0.35f, 0.15f});
    t.fmRatio = 2.0f;
    t.fmIndex = 1.4f;
    t.fmIndexEnd = 0.1f;
    AddTone(out, t);
}

void Lead(Buffer& out, float midi, float start, float length) {
    Envelope env{0.02f, 0.35f, 0.65f, length, 0.18f};
    Tone body = Voice(start, Wave::Sine, midi, 0.16f, env);
    Tone edge = Voice(start, Wave::Triangle, midi, 0.05f, env);
    // Only long notes sing with vibrato, and it sets in late, as a player would.
    if (length > 0.4f) {
        body.vibratoHz = edge.vibratoHz = 5.0f;
        body.vibratoDepth = edge.vibratoDepth = 0.08f;
    }
    AddTone(out, body);
    AddTone(out, edge);
}

void Kick(Buffer& out, float start) {
    Tone t = Voice(start, Wave::Sine, 0, 0.30f, {0.002f, 0.2f, 0.0f, 0.2f, 0.08f});
    t.hz = 120.0f;
    t.hzEnd = 45.0f;
    t.glide = 0.08f;
    AddTone(out, t);
}

void NoiseHit(Buffer& out, float start, float gain, FilterMode mode, float hz, float decay, uint32_t seed) {
    Buffer hit;
    Tone t;
    t.wave = Wave::Noise;
    t.gain = gain;
    t.env = {0.001f, decay, 0.0f, decay, decay * 0.5f};
    t.seed = seed;
    AddTone(hit, t);
    Filter(hit, mode, hz, hz, 0.8f);
    Mix(out, hit, start, 1.0f);
}

// ---- rendering -----------------------------------------------------------------------------------

Buffer RenderLoop(const Song& song) {
    const float beat = 60.0f / static_cast<float>(song.bpm);
    const float bar = beat * 4.0f;
    const size_t loopLength =
        static_cast<size_t>(style::kSampleRate) * 60u * 4u / static_cast<size_t>(song.bpm) * song.bars.size();
    Buffer pad, rest;
    for (size_t b = 0; b < song.bars.size(); ++b) {
        const Bar& bb = song.bars[b];
        const float t0 = static_cast<float>(b) * bar;
        Pad(pad, bb.chord, t0, bar - 0.1f);
        Bass(rest, bb.bass, t0, beat * 1.4f);
        Bass(rest, bb.bass + (b % 2 == 0 ? 7.0f : 0.0f), t0 + beat * 2.0f, beat * 1.4f);
        // Eighth-note arpeggio up and down the chord, an octave above the pad.
        const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            float note = bb.chord[static_cast<size_t>(pattern[i])] + 12.0f + (i == 2 || i == 6 ? 12.0f : 0.0f);
            Pluck(rest, note, t0 + beat * 0.5f * static_cast<float>(i), i % 2 == 0 ? 0.07f : 0.05f);
        }
        for (const Note& n : bb.melody) Lead(rest, n.midi, t0 + n.beat * beat, n.beats * beat * 0.92f);
        for (int i = 0; i < 8; ++i) {
            uint32_t seed = static_cast<uint32_t>(1000 + b * 8 + static_cast<size_t>(i));
            // Shaker on the off-beats, a touch louder than on the beats.
            NoiseHit(rest, t0 + beat * 0.5f * static_cast<float>(i), i % 2 == 1 ? 0.05f : 0.025f, FilterMode::HighPass,
                     7000.0f, 0.04f, seed);
        }
        if (song.drums) {
            Kick(rest, t0);
            Kick(rest, t0 + beat * 2.0f);
            NoiseHit(rest, t0 + beat, 0.14f, FilterMode::BandPass, 1600.0f, 0.09f, static_cast<uint32_t>(2000 + b));
            NoiseHit(rest, t0 + beat * 3.0f, 0.14f, FilterMode::BandPass, 1600.0f, 0.09f, static_cast<uint32_t>(3000 + b));
        }
    }
    Filter(pad, FilterMode::LowPass, song.padCutoff, song.padCutoff, 0.7f);
    Mix(rest, pad, 0.0f, 1.0f);

    // Fold everything that rings past the loop end back onto its start: the loop then sounds
    // exactly like the song playing on forever.
    Buffer loop(loopLength, 0.0f);
    for (size_t i = 0; i < rest.size(); ++i) loop[i % loopLength] += rest[i];
    Room(loop, style::kMusicRoomMix, true);
    // The filters start cold, so run them over the loop twice and keep the second pass: the
    // seam stays continuous.
    Buffer twice(loop);
    twice.insert(twice.end(), loop.begin(), loop.end());
    RemoveRumbleAndFizz(twice);
    loop.assign(twice.begin() + static_cast<std::ptrdiff_t>(loopLength), twice.end());
    Soften(loop, 1.2f);
    Normalise(loop, style::kMusicPeak);
    return loop;
}

ClipDef Music(std::string name, Song (*song)()) {
    ClipDef c;
    c.name = std::move(name);
    c.render = [song] { return RenderLoop(song()); };
    c.music = true;
    return c;
}

}  // namespace

void AddMusicClips(std::vector<ClipDef>& out) {
    out.push_back(Music("music_map", MapSong));
    out.push_back(Music("music_level", LevelSong));
}

}  // namespace sfxgen
