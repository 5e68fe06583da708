// Sound effects: short, soft-edged, in the same C-major world as the music so nothing clashes.
#include <cmath>
#include <string>

#include "tools/sfxgen/catalogue.h"
#include "tools/sfxgen/style.h"

namespace sfxgen {

namespace {

// With sustain at zero the level has nothing to rest on and dies away after the attack. Hold
// equals the decay, giving the fall its full time, and the release is half of it: a decay of 0.2 s
// gives hold 0.2 and release 0.1.
Envelope Pluck(float decay, float attack = 0.002f) { return {attack, decay, 0.0f, decay, decay * 0.5f}; }
// The parameter order differs from the field order, which is attack, decay, sustain, hold,
// release. With the defaults the note stays at full level until its release.
Envelope Held(float attack, float hold, float release, float sustain = 1.0f, float decay = 0.0f) {
    return {attack, decay, sustain, hold, release};
}

// A struck, bell-like note (FM): bright at the start, mellowing as it rings.
Tone Bell(float start, float note, float decay, float gain, float ratio = 2.0f, float index = 1.6f) {
    Tone t;
    t.start = start;
    t.hz = MidiToHz(note);
    t.gain = gain;
    t.env = Pluck(decay);
    t.fmRatio = ratio;
    t.fmIndex = index;
    // The modulation index falls to a tenth over the note, which is what makes the tone mellow:
    // 1.6 ends at 0.16. An index of 0 stays 0 and leaves a plain tone.
    t.fmIndexEnd = index * 0.1f;
    return t;
}

// Callers that want a steady pitch pass 0 for both hzEnd and glide.
Tone Sweep(float start, Wave wave, float hz, float hzEnd, float glide, Envelope env, float gain) {
    Tone t;
    t.start = start;
    t.wave = wave;
    t.hz = hz;
    t.hzEnd = hzEnd;
    t.glide = glide;
    t.env = env;
    t.gain = gain;
    return t;
}

// Filtered noise mixed in at `start`; the filter cutoff glides from hz to hzEnd.
void AddNoise(Buffer& out, float start, Envelope env, float gain, FilterMode mode, float hz, float hzEnd, float q,
              uint32_t seed) {
    // The noise gets a buffer of its own because Filter works on a whole buffer in place;
    // filtering `out` would also colour the sounds already in it. The tone keeps its default
    // start, and the offset is applied once, in Mix.
    Buffer layer;
    Tone t;
    t.wave = Wave::Noise;
    t.env = env;
    t.gain = gain;
    t.seed = seed;
    AddTone(layer, t);
    Filter(layer, mode, hz, hzEnd, q);
    Mix(out, layer, start, 1.0f);
}

// A quick run of bright, quiet notes above a sound, the "sparkle" of good news.
void AddSparkle(Buffer& out, float start, float note, int count, float gap, float gain) {
    // Semitone offsets that stay on the root, fifth and major third over rising octaves. Each note
    // is 8% of the base gain quieter than the one before, so a run of 5 ends at 0.68 of it; the
    // factor would turn negative from the 14th note.
    const float steps[] = {0, 7, 12, 16, 19, 24, 28, 31};
    for (int i = 0; i < count; ++i)
        AddTone(out, Bell(start + gap * static_cast<float>(i), note + steps[i % 8], 0.25f, gain * (1.0f - 0.08f * static_cast<float>(i)), 3.0f, 0.8f));
}

// ---- interface -----------------------------------------------------------------------------------

Buffer Click() {
    Buffer b;
    AddTone(b, Sweep(0.0f, Wave::Sine, 1500.0f, 900.0f, 0.02f, Pluck(0.03f, 0.001f), 0.6f));
    AddNoise(b, 0.0f, Pluck(0.006f, 0.0005f), 0.25f, FilterMode::HighPass, 3000.0f, 3000.0f, 0.7f, 11);
    return b;
}

// Chain selection: one step up the pentatonic per item in the chain.
Buffer Selecting(int step) {
    // Steps count from 0 and five make an octave: step 7 is octave 1, degree 2.
    int octave = step / 5, degree = step % 5;
    float note = static_cast<float>(style::kSelectBaseNote + 12 * octave + style::kPentatonic[degree]);
    Buffer b;
    // Higher steps ring less brightly, so a long chain climbs without getting shrill.
    AddTone(b, Bell(0.0f, note, 0.22f, 0.5f, 2.0f, 1.2f - 0.06f * static_cast<float>(step)));
    // A short, quiet octave above with no modulation gives the note a clear attack without adding
    // brightness.
    AddTone(b, Bell(0.0f, note + 12.0f, 0.08f, 0.10f, 1.0f, 0.0f));
    return b;
}

Buffer Alert() {
    Buffer b;
    AddTone(b, Bell(0.0f, 88.0f, 0.35f, 0.5f, 3.5f, 2.0f));
    AddTone(b, Bell(0.16f, 88.0f, 0.45f, 0.5f, 3.5f, 2.0f));
    return b;
}

Buffer TimeOut() {
    Buffer b;
    const float notes[] = {79, 76, 72};
    // The notes fall G, E, C. Bell supplies the timing, pitch and envelope, then the tone is
    // switched to a plain triangle by clearing the FM ratio. The last note rings longer and gets
    // the vibrato.
    for (int i = 0; i < 3; ++i) {
        Tone t = Bell(0.2f * static_cast<float>(i), notes[i], i == 2 ? 0.6f : 0.28f, 0.45f);
        t.wave = Wave::Triangle;
        t.fmRatio = 0.0f;
        if (i == 2) {
            t.vibratoHz = 5.5f;
            t.vibratoDepth = 0.25f;
        }
        AddTone(b, t);
    }
    return b;
}

Buffer WrongMatch() {
    Buffer b;
    // Two buzzes, the second four semitones lower, starting just as the first is fading. The
    // low-pass runs after both are in the buffer, so it darkens them as one sound.
    AddTone(b, Sweep(0.0f, Wave::Square, MidiToHz(52), 0.0f, 0.0f, Held(0.005f, 0.11f, 0.05f), 0.25f));
    AddTone(b, Sweep(0.13f, Wave::Square, MidiToHz(48), 0.0f, 0.0f, Held(0.005f, 0.14f, 0.07f), 0.25f));
    Filter(b, FilterMode::LowPass, 700.0f, 500.0f, 0.7f);
    return b;
}

Buffer NoMatch() {
    Buffer b;
    // The pitch slides down five semitones, from A to E, in a single note, which keeps this milder
    // than the double buzz of WrongMatch.
    AddTone(b, Sweep(0.0f, Wave::Triangle, MidiToHz(57), MidiToHz(52), 0.22f, Held(0.01f, 0.18f, 0.08f, 0.7f, 0.2f), 0.6f));
    return b;
}

// ---- items ---------------------------------------------------------------------------------------

// A bubbly "bloop": the pitch rises fast as the bubble bursts.
Buffer Pop(int variant) {
    // Each variant starts 14% of the base higher: 420, 478.8, 537.6 and 596.4 Hz. The end pitch
    // scales with it, so the rise keeps the same musical size. The noise seed changes too, so the
    // clicks differ.
    float f = 420.0f * (1.0f + 0.14f * static_cast<float>(variant));
    Buffer b;
    AddTone(b, Sweep(0.0f, Wave::Sine, f, f * 2.4f, 0.05f, Pluck(0.07f, 0.001f), 0.7f));
    AddNoise(b, 0.0f, Pluck(0.012f, 0.0005f), 0.2f, FilterMode::BandPass, 2500.0f, 2500.0f, 1.0f,
             21 + static_cast<uint32_t>(variant));
    return b;
}

Buffer Drop(int variant) {
    // Higher variants are lower and heavier: 210, 189 and 168 Hz, each falling to 45% of its
    // start. The quiet triangle at three times the pitch adds the knock of the contact.
    float f = 210.0f * (1.0f - 0.1f * static_cast<float>(variant));
    Buffer b;
    AddTone(b, Sweep(0.0f, Wave::Sine, f, f * 0.45f, 0.08f, Pluck(0.14f, 0.001f), 0.8f));
    AddTone(b, Sweep(0.0f, Wave::Triangle, f * 3.0f, f * 2.0f, 0.03f, Pluck(0.03f, 0.001f), 0.18f));
    AddNoise(b, 0.0f, Pluck(0.02f, 0.0005f), 0.25f, FilterMode::LowPass, 700.0f, 400.0f, 0.7f,
             31 + static_cast<uint32_t>(variant));
    return b;
}

Buffer Destroy(int variant) {
    float v = static_cast<float>(variant);
    Buffer b;
    // Higher variants have duller noise, with the cutoff starting at 4000, 3400 and 2800 Hz, while
    // the thump and the small bell move up in pitch.
    AddNoise(b, 0.0f, Pluck(0.18f, 0.001f), 0.7f, FilterMode::LowPass, 4000.0f - 600.0f * v, 300.0f, 0.9f,
             41 + static_cast<uint32_t>(variant));
    AddTone(b, Sweep(0.0f, Wave::Sine, 320.0f + 40.0f * v, 80.0f, 0.12f, Pluck(0.16f, 0.001f), 0.6f));
    AddTone(b, Bell(0.02f, 84.0f + 3.0f * v, 0.12f, 0.12f, 3.0f, 1.0f));
    return b;
}

Buffer Swish(int variant) {
    float v = static_cast<float>(variant);
    Buffer b;
    // The slow attack makes the noise swell instead of strike, and the rising band gives the
    // movement. Variant 0 sweeps 400 to 3500 Hz, variant 2 sweeps 640 to 4900 Hz and swells more
    // slowly.
    AddNoise(b, 0.0f, Held(0.12f + 0.02f * v, 0.05f, 0.16f), 0.9f, FilterMode::BandPass, 400.0f * (1.0f + 0.3f * v),
             3500.0f * (1.0f + 0.2f * v), 1.6f, 51 + static_cast<uint32_t>(variant));
    return b;
}

Buffer Star(int variant) {
    const float notes[] = {88, 91, 96};  // E6, G6, C7: each star a little higher
    Buffer b;
    // The variant indexes the three notes directly, so it must be 0 to 2. It also lengthens the
    // sparkle, from 4 notes to 6.
    AddTone(b, Bell(0.0f, notes[variant], 0.6f, 0.5f, 2.0f, 1.8f));
    AddTone(b, Bell(0.0f, notes[variant] - 12.0f, 0.4f, 0.2f, 1.0f, 0.5f));
    AddSparkle(b, 0.05f, notes[variant], 4 + variant, 0.045f, 0.12f);
    return b;
}

Buffer GetStarIngr() {
    Buffer b;
    // A short C leads into a longer G, a fifth higher, and the sparkle starts from that same G
    // while it rings.
    AddTone(b, Bell(0.0f, 84.0f, 0.2f, 0.45f, 2.0f, 1.4f));
    AddTone(b, Bell(0.08f, 91.0f, 0.45f, 0.5f, 2.0f, 1.4f));
    AddSparkle(b, 0.14f, 91.0f, 5, 0.04f, 0.1f);
    return b;
}

Buffer Cash() {
    Buffer b;
    // The first note is cut short so that the second, a fourth higher, carries the ring.
    AddTone(b, Bell(0.0f, 95.0f, 0.08f, 0.45f, 3.0f, 1.5f));
    AddTone(b, Bell(0.07f, 100.0f, 0.5f, 0.5f, 3.0f, 1.5f));
    AddNoise(b, 0.0f, Pluck(0.02f, 0.001f), 0.12f, FilterMode::HighPass, 6000.0f, 6000.0f, 0.7f, 61);
    return b;
}

// ---- specials ------------------------------------------------------------------------------------

Buffer AppearStripedColorBomb() {
    Buffer b;
    // A rising G major chord, one note every 0.05 s, over noise that swells as its band climbs
    // from 800 to 6000 Hz.
    const float notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) AddTone(b, Bell(0.05f * static_cast<float>(i), notes[i], 0.35f, 0.35f, 2.0f, 1.5f));
    AddNoise(b, 0.0f, Held(0.25f, 0.1f, 0.2f), 0.18f, FilterMode::BandPass, 800.0f, 6000.0f, 1.2f, 71);
    return b;
}

Buffer StrippedExplosion() {
    Buffer b;
    // The saw sweep has its own buffer so that the closing low-pass does not touch the noise and
    // the low thump added afterwards.
    Buffer zap;
    AddTone(zap, Sweep(0.0f, Wave::Saw, 1800.0f, 150.0f, 0.35f, Pluck(0.3f, 0.002f), 0.5f));
    Filter(zap, FilterMode::LowPass, 5000.0f, 500.0f, 0.8f);
    Mix(b, zap, 0.0f, 1.0f);
    AddNoise(b, 0.0f, Pluck(0.25f, 0.002f), 0.35f, FilterMode::BandPass, 5000.0f, 600.0f, 1.0f, 81);
    AddTone(b, Sweep(0.0f, Wave::Sine, 140.0f, 50.0f, 0.2f, Pluck(0.25f, 0.002f), 0.6f));
    return b;
}

Buffer Boom(float length, float gain, uint32_t seed) {
    Buffer b;
    // Times scale with length: at 0.9 s the pitch drops for 0.45 s, the thump decays over 0.63 s
    // and the noise over 0.54 s. Soften comes last so that it shapes both layers together.
    AddTone(b, Sweep(0.0f, Wave::Sine, 110.0f, 35.0f, length * 0.5f, Pluck(length * 0.7f, 0.003f), gain));
    AddNoise(b, 0.0f, Pluck(length * 0.6f, 0.002f), gain * 0.8f, FilterMode::LowPass, 2000.0f, 120.0f, 0.7f, seed);
    Soften(b, 1.6f);
    return b;
}

Buffer BoostBomb() { return Boom(0.9f, 0.9f, 91); }

Buffer Explosion() {
    // The crackle is added after Boom has softened its own mix, so it stays sharp. Its bursts run
    // from 0.08 to 0.43 s, with gain falling from 0.25 to 0.10.
    Buffer b = Boom(1.0f, 0.8f, 101);
    // Debris crackle after the blast.
    for (uint32_t i = 0; i < 6; ++i)
        AddNoise(b, 0.08f + 0.07f * static_cast<float>(i), Pluck(0.015f, 0.001f), 0.25f - 0.03f * static_cast<float>(i),
                 FilterMode::HighPass, 2500.0f, 2500.0f, 0.8f, 110 + i);
    return b;
}

Buffer BoostColorReplace() {
    Buffer b;
    // Ten notes climb two octaves of the pentatonic scale from C. The last starts at 0.315 s, and
    // the sparkle takes over at 0.36 s.
    for (int i = 0; i < 10; ++i) {
        int octave = i / 5, degree = i % 5;
        float note = static_cast<float>(72 + 12 * octave + style::kPentatonic[degree]);
        AddTone(b, Bell(0.035f * static_cast<float>(i), note, 0.3f, 0.3f, 2.0f, 1.4f));
    }
    AddNoise(b, 0.0f, Held(0.3f, 0.1f, 0.3f), 0.15f, FilterMode::BandPass, 600.0f, 7000.0f, 1.4f, 121);
    AddSparkle(b, 0.36f, 96.0f, 5, 0.05f, 0.1f);
    return b;
}

Buffer ColorBombExpl() {
    Buffer b = Boom(0.7f, 0.6f, 131);
    for (int i = 0; i < 8; ++i) {
        // Walks down the scale that BoostColorReplace climbs, from step 9 to step 2, so the run
        // falls away after the blast.
        int step = 9 - i;
        float note = static_cast<float>(72 + 12 * (step / 5) + style::kPentatonic[step % 5]);
        AddTone(b, Bell(0.04f * static_cast<float>(i), note, 0.3f, 0.22f, 2.0f, 1.4f));
    }
    return b;
}

// ---- obstacles -----------------------------------------------------------------------------------

Buffer Shovel() {
    Buffer b;
    // Two scrapes make one dig: the second starts at 0.09 s, before the first has died away, and
    // is quieter, shorter and higher. The sine adds the weight underneath.
    AddNoise(b, 0.0f, Pluck(0.12f, 0.005f), 0.8f, FilterMode::BandPass, 900.0f, 500.0f, 1.2f, 141);
    AddNoise(b, 0.09f, Pluck(0.08f, 0.005f), 0.45f, FilterMode::BandPass, 1200.0f, 700.0f, 1.2f, 142);
    AddTone(b, Sweep(0.0f, Wave::Sine, 160.0f, 90.0f, 0.08f, Pluck(0.12f, 0.002f), 0.5f));
    return b;
}

Buffer BlockDestroy() {
    Buffer b;
    for (uint32_t i = 0; i < 3; ++i)
        AddNoise(b, 0.035f * static_cast<float>(i), Pluck(0.05f, 0.001f), 0.6f - 0.15f * static_cast<float>(i),
                 FilterMode::BandPass, 900.0f + 300.0f * static_cast<float>(i), 700.0f, 2.0f, 151 + i);
    // The three cracks above start 0.035 s apart at 900, 1200 and 1500 Hz and all glide to 700.
    // This low sweep gives them body, and the short triangle adds a woody knock.
    AddTone(b, Sweep(0.0f, Wave::Sine, 170.0f, 70.0f, 0.1f, Pluck(0.15f, 0.002f), 0.6f));
    AddTone(b, Sweep(0.0f, Wave::Triangle, 620.0f, 540.0f, 0.05f, Pluck(0.05f, 0.001f), 0.2f));
    return b;
}

Buffer AppearPackage() {
    // Starts from the second pop variant and lays two rising bells, a fifth apart, over its tail.
    Buffer b = Pop(1);
    AddTone(b, Bell(0.06f, 91.0f, 0.25f, 0.3f, 2.0f, 1.2f));
    AddTone(b, Bell(0.12f, 98.0f, 0.35f, 0.28f, 2.0f, 1.2f));
    return b;
}

Buffer DestroyPackage() {
    Buffer b;
    // Paper tearing: band-passed noise rising, chopped by a fast tremolo into crinkles.
    Buffer rip;
    // The noise is built by hand instead of with AddNoise because the chopping has to happen
    // between making the noise and filtering it.
    Tone t;
    t.wave = Wave::Noise;
    t.env = Held(0.01f, 0.2f, 0.06f);
    t.gain = 0.8f;
    t.seed = 161;
    AddTone(rip, t);
    for (size_t i = 0; i < rip.size(); ++i) {
        float x = static_cast<float>(i) / static_cast<float>(style::kSampleRate);
        // The product of the two sines stays within -1 and 1, so the factor runs from 0.1 to 1.0:
        // it never inverts the signal or silences it fully. Two unrelated rates keep the crinkles
        // uneven.
        float chop = 0.55f + 0.45f * std::sin(6.2831853f * 38.0f * x) * std::sin(6.2831853f * 11.0f * x);
        rip[i] *= chop;
    }
    Filter(rip, FilterMode::BandPass, 1500.0f, 5000.0f, 1.1f);
    Mix(b, rip, 0.0f, 1.0f);
    const float notes[] = {84, 88, 91};
    // The bells enter at 0.2 s, as the tear starts to fade, so the C major notes are not buried in
    // noise.
    for (int i = 0; i < 3; ++i) AddTone(b, Bell(0.2f + 0.06f * static_cast<float>(i), notes[i], 0.35f, 0.3f));
    return b;
}

Buffer IceCrack() {
    Buffer b;
    // The gaps are uneven on purpose, since regular ones would sound like a rattle. The table
    // needs one entry for each of the six bursts, whose decays cycle through 4, 6 and 8 ms.
    const float at[] = {0.0f, 0.018f, 0.031f, 0.06f, 0.085f, 0.12f};
    for (uint32_t i = 0; i < 6; ++i)
        AddNoise(b, at[i], Pluck(0.004f + 0.002f * static_cast<float>(i % 3), 0.0005f), 0.8f - 0.1f * static_cast<float>(i),
                 FilterMode::BandPass, 4500.0f, 4500.0f, 1.2f, 171 + i);
    // Glassy ring: an inharmonic FM ratio sounds like ice rather than a bell.
    AddTone(b, Bell(0.0f, 95.0f, 0.3f, 0.25f, 4.2f, 1.0f));
    return b;
}

// ---- results -------------------------------------------------------------------------------------

Buffer Complete(int variant) {
    Buffer b;
    const float roots[] = {72, 77, 79};  // C, F, G major
    // The variant picks the root and must be 0 to 2; the rest of the fanfare is built relative to
    // it.
    float r = roots[variant];
    const float arpeggio[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i)
        AddTone(b, Bell(0.11f * static_cast<float>(i), r + arpeggio[i], 0.3f, 0.4f, 2.0f, 1.4f));
    // The held chord at the end: soft triangles under a bell.
    for (float interval : {0.0f, 4.0f, 7.0f, 12.0f}) {
        // The chord enters at 0.44 s, where a fifth arpeggio note would fall at 0.11 s spacing. It
        // sits an octave below the arpeggio: for C, notes 60, 64, 67 and 72.
        Tone t = Sweep(0.44f, Wave::Triangle, MidiToHz(r + interval - 12.0f), 0.0f, 0.0f, Held(0.02f, 0.5f, 0.4f, 0.6f, 0.3f),
                       0.12f);
        AddTone(b, t);
    }
    AddTone(b, Bell(0.44f, r + 12.0f, 0.8f, 0.4f, 2.0f, 1.8f));
    AddSparkle(b, 0.5f, r + 12.0f, 5, 0.05f, 0.08f);
    return b;
}

// The classic sad descent, softly: four falling notes, the last one wobbling.
Buffer GameOver(int variant) {
    Buffer b;
    // Variant 0 is the sawtooth version, falling by semitones with a long, wavering last note. Any
    // other value gives the gentler bell version, which falls in wider steps and has no vibrato.
    if (variant == 0) {
        const float notes[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            bool last = i == 3;
            Tone t = Sweep(0.3f * static_cast<float>(i), Wave::Saw, MidiToHz(notes[i]), 0.0f, 0.0f,
                           Held(0.02f, last ? 0.7f : 0.22f, last ? 0.3f : 0.06f, 0.8f, 0.3f), 0.3f);
            if (last) {
                t.vibratoHz = 5.0f;
                t.vibratoDepth = 0.35f;
            }
            AddTone(b, t);
        }
        // Filtering after the loop lets the cutoff glide across the whole phrase, so later notes
        // are duller than earlier ones.
        Filter(b, FilterMode::LowPass, 1400.0f, 700.0f, 0.8f);
    } else {
        const float notes[] = {72, 69, 65, 62};
        for (int i = 0; i < 4; ++i) AddTone(b, Bell(0.22f * static_cast<float>(i), notes[i], i == 3 ? 0.9f : 0.35f, 0.4f, 1.0f, 0.8f));
    }
    return b;
}

// The render function is stored and not called, so building the catalogue synthesises nothing.
ClipDef Effect(std::string name, std::function<Buffer()> render, float room = 0.0f) {
    ClipDef c;
    c.name = std::move(name);
    c.render = std::move(render);
    c.room = room;
    return c;
}

}  // namespace

void AddEffectClips(std::vector<ClipDef>& out) {
    out.push_back(Effect("click", Click, 0.05f));
    // Names count from 1 and variants from 0, so selecting1 renders step 0. The index is captured
    // by value because the function runs after the loop has ended.
    for (int i = 0; i < style::kSelectSteps; ++i)
        out.push_back(Effect("selecting" + std::to_string(i + 1), [i] { return Selecting(i); }));
    for (int i = 0; i < 4; ++i) out.push_back(Effect("pops" + std::to_string(i + 1), [i] { return Pop(i); }));
    // The clip's name is this string, whose spelling differs from the function's; renaming one
    // does not change the other.
    out.push_back(Effect("appearStipedColorBomb", AppearStripedColorBomb, 0.22f));
    for (int i = 0; i < 3; ++i) out.push_back(Effect("complete" + std::to_string(i + 1), [i] { return Complete(i); }, 0.22f));
    out.push_back(Effect("shovel", Shovel));
    for (int i = 0; i < 3; ++i) out.push_back(Effect("swish" + std::to_string(i + 1), [i] { return Swish(i); }));
    for (int i = 0; i < 3; ++i) out.push_back(Effect("drop" + std::to_string(i + 1), [i] { return Drop(i); }, 0.08f));
    out.push_back(Effect("alert", Alert));
    out.push_back(Effect("timeOut", TimeOut));
    // The count must not exceed the three notes in Star, which does not check its variant; the
    // same holds for Complete and its roots.
    for (int i = 0; i < 3; ++i) out.push_back(Effect("star" + std::to_string(i + 1), [i] { return Star(i); }, 0.22f));
    for (int i = 0; i < 2; ++i) out.push_back(Effect("gameOver" + std::to_string(i + 1), [i] { return GameOver(i); }, 0.2f));
    out.push_back(Effect("cash", Cash));
    for (int i = 0; i < 3; ++i) out.push_back(Effect("destroy" + std::to_string(i + 1), [i] { return Destroy(i); }));
    out.push_back(Effect("boostBomb", BoostBomb, 0.2f));
    out.push_back(Effect("boostColorReplace", BoostColorReplace, 0.22f));
    out.push_back(Effect("explosion", Explosion, 0.2f));
    out.push_back(Effect("getStarIngr", GetStarIngr, 0.2f));
    out.push_back(Effect("strippedExplosion", StrippedExplosion));
    out.push_back(Effect("block_destroy", BlockDestroy));
    out.push_back(Effect("wrongMatch", WrongMatch, 0.08f));
    out.push_back(Effect("noMatch", NoMatch, 0.08f));
    out.push_back(Effect("appearPackage", AppearPackage));
    out.push_back(Effect("destroyPackage", DestroyPackage));
    out.push_back(Effect("colorBombExpl", ColorBombExpl, 0.2f));
    out.push_back(Effect("iceCrack", IceCrack));
}

}  // namespace sfxgen
