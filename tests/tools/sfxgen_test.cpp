/*
 * Runs the real sound generator and measures the WAV files it writes. The fixture generates one
 * set of clips into a temporary folder once for the suite; its tests read that set back through
 * ReadFile and ParseWav, so none of them may alter it. The checks go from file format through
 * loudness, quiet ends and repeatability to seamless music loops and rising pitch. The last test
 * stands outside the fixture because it needs a generation that fails.
 */
#include "tools/sfxgen/sfxgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sfxgen/catalogue.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, which ParseWav then reports as not being a
// RIFF/WAVE file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each byte passes through uint8_t first: where char is signed, 0xAC would otherwise extend into
// the higher bits. Bytes 44 AC 00 00 give 0xAC44, or 44100. The caller must make sure that four
// bytes exist at the offset.
uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// What the game's audio loader will see: a parsed header and the samples, or why not.
struct Wav {
    std::string problem;  // empty when the file is a valid 44.1 kHz 16-bit mono PCM WAV
    std::vector<int16_t> samples;
};

// Walks the chunks in file order and returns at the first data chunk, so anything after it is not
// examined. A failure returns a message and no samples.
Wav ParseWav(const std::string& b) {
    Wav w;
    // 44 bytes is the smallest complete header: 12 for RIFF/WAVE, 24 for a 16-byte fmt chunk with
    // its header, 8 for the data header. Testing the length first keeps the reads after it in
    // range.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return {"not a RIFF/WAVE file", {}};
    // The RIFF size leaves out the id and the size field itself, so a 244-byte file must say 236.
    if (Le32(b, 4) != b.size() - 8) return {"RIFF size does not match the file", {}};
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = Le32(b, at + 4);
        size_t body = at + 8;
        if (body + size > b.size()) return {"chunk '" + id + "' runs past the end", {}};
        if (id == "fmt ") {
            if (size < 16) return {"fmt chunk too short", {}};
            if (Le16(b, body) != 1) return {"not PCM", {}};
            if (Le16(b, body + 2) != 1) return {"not mono", {}};
            if (Le32(b, body + 4) != 44100) return {"not 44.1 kHz", {}};
            // 44100 samples of 2 bytes each make 88200 bytes per second and 2 bytes per block.
            if (Le32(b, body + 8) != 88200 || Le16(b, body + 12) != 2) return {"byte rate or block align wrong", {}};
            if (Le16(b, body + 14) != 16) return {"not 16-bit", {}};
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return {"data before fmt", {}};
            if (size % 2 != 0) return {"odd data size", {}};
            w.samples.resize(size / 2);
            // The bytes are copied as stored, so the values come out right on a little-endian
            // host.
            std::memcpy(w.samples.data(), b.data() + body, size);
            return w;
        }
        // Chunks start at even offsets and the pad byte is not counted in the size: a 5-byte body
        // at 20 puts the next header at 26.
        at = body + size + (size % 2);
    }
    return {"no data chunk", {}};
}

// The clip names the game code asks for.
std::vector<std::string> ExpectedClips() {
    std::vector<std::string> names = {"click",           "appearStipedColorBomb", "shovel",        "alert",
                                      "timeOut",         "cash",                  "boostBomb",     "boostColorReplace",
                                      "explosion",       "getStarIngr",           "strippedExplosion", "block_destroy",
                                      "wrongMatch",      "noMatch",               "appearPackage", "destroyPackage",
                                      "colorBombExpl",   "iceCrack",              "music_map",     "music_level"};
    struct List {
        const char* stem;
        int count;
    };
    const List lists[] = {{"selecting", 8}, {"pops", 2}, {"complete", 2}, {"swish", 2}, {"drop", 2},
                          {"star", 3},      {"gameOver", 2}, {"destroy", 2}};
    // Numbering starts at 1, so {"star", 3} adds star1, star2 and star3.
    for (const List& l : lists)
        for (int i = 1; i <= l.count; ++i) names.push_back(l.stem + std::to_string(i));
    return names;
}

class Sfxgen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new testing_support::TempDir("sfxgen");
        auto result = sfxgen::GenerateSounds(*root_ / "a");
        ASSERT_TRUE(result.ok()) << result.error().ToString();
        count_ = result->clips;
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }
    static fs::path Sounds() { return *root_ / "a" / "sounds"; }
    static Wav Load(const std::string& name) { return ParseWav(ReadFile(Sounds() / (name + ".wav"))); }
    static std::vector<std::string> AllClips() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Sounds()))
            if (e.path().extension() == ".wav") out.push_back(e.path().stem().string());
        // Directory order is unspecified; sorting makes the tests visit clips in a stable order.
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool IsMusic(const std::string& name) { return name.rfind("music_", 0) == 0; }

    // A pointer, so that the folder is created and deleted with the suite rather than at program
    // start and exit.
    static testing_support::TempDir* root_;
    static int count_;
};
testing_support::TempDir* Sfxgen::root_ = nullptr;
int Sfxgen::count_ = 0;

TEST_F(Sfxgen, WritesEveryClipTheGameAsksFor) {
    for (const std::string& name : ExpectedClips())
        EXPECT_TRUE(fs::exists(Sounds() / (name + ".wav"))) << name << ".wav is missing";
    // Compares files on disk with the generator's own count, so clips beyond the expected names
    // are allowed as long as they are counted.
    EXPECT_EQ(AllClips().size(), static_cast<size_t>(count_));
}

TEST_F(Sfxgen, EveryClipIsMono16BitPcmAt44100) {
    for (const std::string& name : AllClips()) {
        Wav w = Load(name);
        EXPECT_EQ(w.problem, "") << name;
        EXPECT_GT(w.samples.size(), 441u) << name << " is shorter than 10 ms";
    }
}

TEST_F(Sfxgen, EveryClipIsAudibleAndBelowClipping) {
    for (const std::string& name : AllClips()) {
        SCOPED_TRACE(name);
        Wav w = Load(name);
        ASSERT_EQ(w.problem, "");
        double sum = 0;
        int peak = 0, runAtTop = 0, longestRunAtTop = 0;
        for (int16_t s : w.samples) {
            int a = std::abs(static_cast<int>(s));
            sum += static_cast<double>(s) * s;
            peak = std::max(peak, a);
            // Expecting a longest run of zero means that even one sample at 32000 fails, which
            // makes this tighter than the peak limit.
            runAtTop = a >= 32000 ? runAtTop + 1 : 0;
            longestRunAtTop = std::max(longestRunAtTop, runAtTop);
        }
        // The 0.01 floor is about 328 in sample units. An empty clip gives 0/0, which is not a
        // number and fails the comparison.
        double rms = std::sqrt(sum / static_cast<double>(w.samples.size())) / 32768.0;
        EXPECT_GT(rms, 0.01) << "quieter than -40 dBFS on average";
        EXPECT_LT(peak, 32440) << "peak within 1% of full scale";
        EXPECT_EQ(longestRunAtTop, 0) << "flat-topped samples are clipping";
    }
}

// A clip that starts or stops away from zero clicks every time it plays.
TEST_F(Sfxgen, EffectsStartAndEndAtSilence) {
    for (const std::string& name : AllClips()) {
        // Music is exempt because it wraps from its last sample to its first; the seam test covers
        // it instead.
        if (IsMusic(name)) continue;
        SCOPED_TRACE(name);
        Wav w = Load(name);
        ASSERT_FALSE(w.samples.empty());
        // 64 is about 0.2% of full scale, or -54 dBFS.
        EXPECT_LE(std::abs(static_cast<int>(w.samples.front())), 64);
        EXPECT_LE(std::abs(static_cast<int>(w.samples.back())), 64);
    }
}

TEST_F(Sfxgen, WritesTheSameBytesEveryRun) {
    // The second run gets its own folder, leaving the shared set untouched for the other tests.
    auto result = sfxgen::GenerateSounds(*root_ / "b");
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    for (const std::string& name : AllClips()) {
        fs::path other = *root_ / "b" / "sounds" / (name + ".wav");
        ASSERT_TRUE(fs::exists(other)) << name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
        EXPECT_TRUE(ReadFile(Sounds() / (name + ".wav")) == ReadFile(other)) << name << " differs between runs";
    }
}

TEST_F(Sfxgen, MusicLoopsAreWholeBarsOfAtMostThirtySeconds) {
    std::vector<sfxgen::LoopInfo> loops = sfxgen::MusicLoops();
    ASSERT_EQ(loops.size(), 2u);
    for (const sfxgen::LoopInfo& loop : loops) {
        SCOPED_TRACE(loop.name);
        Wav w = Load(loop.name);
        ASSERT_EQ(w.problem, "");
        EXPECT_EQ(w.samples.size(), loop.SamplesPerBar() * static_cast<size_t>(loop.bars));
        // The product only matches if the division into samples was exact. 120 bpm gives 88200 per
        // bar and passes; 110 bpm cut down to 96218 would fall 20 short.
        EXPECT_EQ(loop.SamplesPerBar() * static_cast<size_t>(loop.bpm), 44100u * 60u * 4u) << "a bar is a whole number of samples";
        EXPECT_LE(w.samples.size(), 30u * 44100u);
    }
}

// Played on repeat, the step from the last sample into the first must look like any other
// step in the music, and the level must not dip or jump at the seam.
TEST_F(Sfxgen, MusicLoopsRunOnFromTheirLastSampleIntoTheirFirst) {
    for (const sfxgen::LoopInfo& loop : sfxgen::MusicLoops()) {
        SCOPED_TRACE(loop.name);
        Wav w = Load(loop.name);
        ASSERT_EQ(w.problem, "");
        const std::vector<int16_t>& x = w.samples;
        const size_t n = x.size();
        // Also guarantees that the window and percentile arithmetic below has enough samples.
        ASSERT_GT(n, 44100u);
        // Second differences measure how far a sample strays from the line through the two
        // before it; smooth audio keeps them small, a seam makes one large.
        auto bend = [&](size_t i) {  // at sample i, wrapping
            // Adding n before subtracting keeps the unsigned index from wrapping below zero.
            // bend(0) reads samples n-2, n-1 and 0, and bend(1) reads n-1, 0 and 1. Values 100,
            // 110, 120 give 0, while 100, 110, 20 give 100.
            double a = x[(i + n - 2) % n], b = x[(i + n - 1) % n], c = x[i % n];
            return std::fabs(c - 2 * b + a);
        };
        std::vector<double> inside;
        // Starts at 2 so the two bends that cross the seam stay out of their own reference.
        for (size_t i = 2; i < n; ++i) inside.push_back(bend(i));
        std::sort(inside.begin(), inside.end());
        // The 99.9th percentile rather than the maximum, so a rare sharp attack elsewhere cannot
        // excuse a click at the seam.
        double p999 = inside[inside.size() * 999 / 1000];
        EXPECT_LE(bend(0), p999);
        EXPECT_LE(bend(1), p999);
        // Level around the seam against the level around every other bar line: a loop that
        // fades out at its end or fades in at its start stands out.
        auto rms = [&](size_t from, size_t count) {
            double s = 0;
            for (size_t i = 0; i < count; ++i) s += static_cast<double>(x[(from + i) % n]) * x[(from + i) % n];
            return std::sqrt(s / static_cast<double>(count));
        };
        const size_t window = 2205;  // 50 ms
        const size_t bar = loop.SamplesPerBar();
        std::vector<double> intoBar, fromBar;
        // Visits only the bar lines inside the loop, so the loop needs at least two bars for the
        // medians below to exist.
        for (size_t b = 1; b < static_cast<size_t>(loop.bars); ++b) {
            intoBar.push_back(rms(b * bar - window, window));
            fromBar.push_back(rms(b * bar, window));
        }
        std::sort(intoBar.begin(), intoBar.end());
        std::sort(fromBar.begin(), fromBar.end());
        // Medians keep one unusually loud or quiet bar from shifting the reference. The limits of
        // 0.5 and 2.0 allow about 6 dB either way.
        double typicalInto = intoBar[intoBar.size() / 2], typicalFrom = fromBar[fromBar.size() / 2];
        double end = rms(n - window, window), start = rms(0, window);
        EXPECT_GT(end / typicalInto, 0.5) << "the loop fades out before the seam";
        EXPECT_LT(end / typicalInto, 2.0);
        EXPECT_GT(start / typicalFrom, 0.5) << "the loop fades in after the seam";
        EXPECT_LT(start / typicalFrom, 2.0);
    }
}

// Fundamental by normalised autocorrelation over one stretch of the clip, refined between
// lags; takes the shortest lag that is nearly as good as the best, so octaves don't confuse it.
double PitchHz(const std::vector<int16_t>& x) {
    // Skips the first 10 ms, where the attack is, and compares about 46 ms of sound with itself
    // shifted.
    const size_t start = 441, length = 2048;
    if (x.size() < start + length + 400) return 0.0;
    // These lags span 4410 Hz down to about 110 Hz.
    const size_t minLag = 10, maxLag = 400;
    std::vector<double> r(maxLag + 2, 0.0);
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = start; i < start + length; ++i) {
            double a = x[i], b = x[i + lag];
            xy += a * b;
            xx += a * a;
            yy += b * b;
        }
        // Dividing by the energy of both stretches keeps a decaying clip from favouring short lags
        // merely because they are louder.
        r[lag] = xy / std::sqrt(xx * yy + 1e-9);
    }
    double best = *std::max_element(r.begin() + static_cast<std::ptrdiff_t>(minLag), r.end() - 1);
    for (size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        // A tone with a period of 100 samples also peaks at 200 and 300; taking the first good
        // peak gives 441 Hz, not 220.5.
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            // Finds the top of the parabola through three neighbouring values. With 0.90, 1.00 and
            // 0.94 the shift is 0.125, so lag 100 becomes 100.125. Without it, lags 20 and 21 are
            // already 5% apart in pitch.
            double shift = 0.5 * (a - c) / (a - 2 * b + c);
            return 44100.0 / (static_cast<double>(lag) + shift);
        }
    }
    return 0.0;
}

TEST_F(Sfxgen, SelectingClipsRiseInPitchAlongTheChain) {
    std::vector<double> pitches;
    // Stops at the first missing number, so a gap among the first eight clips shows up as too few
    // pitches.
    for (int i = 1; fs::exists(Sounds() / ("selecting" + std::to_string(i) + ".wav")); ++i) {
        Wav w = Load("selecting" + std::to_string(i));
        ASSERT_EQ(w.problem, "");
        pitches.push_back(PitchHz(w.samples));
    }
    ASSERT_GE(pitches.size(), 8u);
    // A semitone is a factor of about 1.0595, and the limit sits slightly under it: after 440 Hz
    // the next clip must exceed 462 Hz.
    for (size_t i = 1; i < pitches.size(); ++i) {
        SCOPED_TRACE("selecting" + std::to_string(i + 1));
        // At least a semitone above the one before.
        EXPECT_GT(pitches[i], pitches[i - 1] * 1.05) << pitches[i - 1] << " Hz then " << pitches[i] << " Hz";
    }
}

TEST(SfxgenErrors, ReportsAnOutputFolderItCannotCreate) {
    const testing_support::TempDir folder("sfxgen");
    const fs::path blocker = folder / "file";
    // The temporary stream closes at the end of this statement, so a plain file already stands
    // where the generator needs a folder.
    std::ofstream(blocker) << "not a folder";
    auto result = sfxgen::GenerateSounds(blocker);
    EXPECT_FALSE(result.ok());
}

}  // namespace
