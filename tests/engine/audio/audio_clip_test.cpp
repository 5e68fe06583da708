/*
 * Builds small WAV and Ogg files byte by byte in memory and checks what the engine makes of them,
 * both through the header reader and through a full clip load. The builders append little-endian
 * fields to a byte vector. A test then hands that vector straight to ReadAudioFileInfo, or writes
 * it to a temporary file for AudioClip::Load. Sample data is silence throughout, since the checks
 * look at headers, lengths, names and log lines rather than at sound. The fixture starts the audio
 * system headless before each test.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Appends the low `bytes` bytes of value, lowest first, which is the order both WAV and Ogg use.
// 22050 is 0x5622, so Put(out, 22050, 4) adds 22 56 00 00. The argument count selects the
// overload: with a size this one runs, without it the text one.
void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Adds the characters alone, with no terminator and no length, so a four-letter chunk tag takes
// exactly four bytes.
void Put(std::vector<uint8_t>& out, const char* text) {
    for (const char* c = text; *c; ++c) out.push_back(static_cast<uint8_t>(*c));
}

// A WAV as a sound tool writes it, with the fields a test wants to break.
struct WavFields {
    // Both tags must stay four characters long, or every field after them shifts.
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    uint16_t encoding = 1;
    uint16_t channels = 2;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t frames = 2205;  // 0.1 s
    bool withData = true;
    // Signed and wider than the 32-bit field it fills, so -1 can mean "tell the truth" while any
    // value the field can hold, 0 included, remains a possible claim.
    int64_t claimedDataBytes = -1;  // what the data chunk says, when not the truth
};

// Lays out the RIFF header, a LIST chunk, the format chunk and then, if wanted, the data chunk.
// With the defaults a block is 2 * 16 / 8 = 4 bytes and the data 2205 * 4 = 8820 bytes.
std::vector<uint8_t> Wav(const WavFields& w) {
    // Multiplied before dividing, so 12-bit stereo gives 24 / 8 = 3 bytes; dividing first would
    // round each sample down to 1 byte and give 2.
    const uint32_t block = w.channels * w.bits / 8u;
    const uint32_t dataBytes = w.frames * block;
    std::vector<uint8_t> out;
    Put(out, w.riff);
    Put(out, 36 + dataBytes, 4);
    Put(out, w.wave);
    Put(out, "LIST");  // a chunk the reader has to step over
    Put(out, 3, 4);
    Put(out, "abc");
    // The chunk size above stays 3 because RIFF does not count the padding. A reader that skips
    // just 3 bytes lands on this zero instead of on "fmt ".
    out.push_back(0);  // padding to an even size
    Put(out, "fmt ");
    Put(out, 16, 4);
    Put(out, w.encoding, 2);
    Put(out, w.channels, 2);
    Put(out, w.rate, 4);
    Put(out, w.rate * block, 4);
    Put(out, block, 2);
    Put(out, w.bits, 2);
    if (w.withData) {
        Put(out, "data");
        Put(out, w.claimedDataBytes >= 0 ? static_cast<uint64_t>(w.claimedDataBytes) : dataBytes, 4);
        // The real bytes follow the truth even when the size field claims something else.
        out.resize(out.size() + dataBytes, 0);
    }
    return out;
}

// One Ogg page holding one packet.
void OggPage(std::vector<uint8_t>& out, uint64_t granule, uint32_t serial, const std::vector<uint8_t>& packet) {
    Put(out, "OggS");
    out.push_back(0);  // version
    out.push_back(0);  // flags
    Put(out, granule, 8);
    Put(out, serial, 4);
    Put(out, 0, 4);  // sequence
    Put(out, 0, 4);  // checksum: the header reader does not need it
    // One entry in the segment table, followed by that entry, the packet's length. The page header
    // is therefore 28 bytes long.
    out.push_back(1);
    out.push_back(static_cast<uint8_t>(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
}

// Three pages of one stream, all with serial 7: the identification header, a page whose granule
// position gives the total number of frames, and a closing page without a position.
std::vector<uint8_t> VorbisFile(uint8_t channels, uint32_t rate, uint64_t lastGranule) {
    std::vector<uint8_t> id;
    id.push_back(1);
    Put(id, "vorbis");
    Put(id, 0, 4);  // version
    id.push_back(channels);
    Put(id, rate, 4);
    // The fields so far take 1 + 6 + 4 + 1 + 4 = 16 bytes. Zeros fill the rest up to 30, the fixed
    // size of a Vorbis identification header.
    id.resize(30, 0);
    std::vector<uint8_t> out;
    OggPage(out, 0, 7, id);
    OggPage(out, lastGranule, 7, std::vector<uint8_t>(40, 0));
    // All ones is -1, Ogg's mark for "no packet ends here". Taken as a position it would give an
    // absurd length, so the reader has to fall back to the page before it.
    OggPage(out, ~uint64_t{0}, 7, std::vector<uint8_t>(10, 0));  // a page that ends no packet
    return out;
}

// The stream closes when the function returns, so the file is complete before a caller opens it.
// Deleting the file is left to the caller.
std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override { AudioSystem::Start({.headless = true}); }
};

TEST_F(AudioClipTest, LoadsAGeneratedWavWithItsNameAndLength) {
    std::string path = WriteTemp("chime_tone.wav", Wav({}));
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    // The clip's name is the file name without folder and extension.
    EXPECT_EQ(clip->name(), "chime_tone");
    EXPECT_EQ(clip->path(), path);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // Counts frames, not single values: the two channels together hold 4410.
    EXPECT_EQ(clip->samples(), 2205);
    EXPECT_FALSE(clip->streaming());
    std::remove(path.c_str());
}

TEST_F(AudioClipTest, AMissingFileGivesNullAndOneLogLineNamingIt) {
    // Has to exist before the load, or the line it should count would be missed.
    LogCapture log;
    auto clip = AudioClip::Load("/nonexistent/sounds/pop.wav");
    EXPECT_EQ(clip, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/sounds/pop.wav"));
}

// Runs each broken input twice: once through the header reader, which sees only bytes and must
// tell the format from them, and once from disk, where the same fault must end in null and a
// single log line. Reasons are matched as substrings, so the rest of the wording may change.
TEST_F(AudioClipTest, BrokenFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    WavFields notWave;
    notWave.wave = "AVI ";
    WavFields adpcm;
    adpcm.encoding = 2;
    WavFields noChannels;
    noChannels.channels = 0;
    WavFields noData;
    noData.withData = false;
    WavFields oddBits;
    // 12 bits on two channels make a 3-byte block, which does not split into whole bytes per
    // sample.
    oddBits.bits = 12;
    std::vector<uint8_t> cut = Wav({});
    // The RIFF header and the LIST chunk take 12 bytes each, so "fmt " starts at 24 and its size
    // at 28. Cutting at 30 leaves half of that size field.
    cut.resize(30);  // ends inside the format chunk
    std::vector<uint8_t> opusless;
    OggPage(opusless, 0, 1, std::vector<uint8_t>(20, 'x'));
    const Case cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV or Ogg"},
        {"a RIFF that is not a WAV", Wav(notWave), "not WAVE"},
        {"compressed WAV", Wav(adpcm), "unsupported WAV encoding 2"},
        {"no channels", Wav(noChannels), "channels"},
        {"no data", Wav(noData), "no data chunk"},
        {"sample size off its block", Wav(oddBits), "sample size"},
        {"cut inside the format", cut, "format chunk"},
        {"Ogg with something else inside", opusless, "neither Vorbis nor Opus"},
        {"Ogg cut short", {'O', 'g', 'g', 'S'}, "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = ReadAudioFileInfo(c.bytes);
        // An assertion rather than an expectation, because error() on the next line needs a failed
        // result.
        ASSERT_FALSE(info.ok());
        EXPECT_NE(info.error().reason.find(c.reason), std::string::npos) << info.error().reason;
        // Made anew in each round and after the direct read, so the count covers this one Load
        // alone.
        LogCapture log;
        std::string path = WriteTemp("broken.wav", c.bytes);
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
        std::remove(path.c_str());
    }
}

TEST_F(AudioClipTest, AWavWhoseDataSizeOverstatesTheFileCountsWhatIsThere) {
    WavFields streamed;
    // Nearly 4 GiB claimed against 8820 bytes present; 8820 / 4 gives the 2205 frames expected
    // below.
    streamed.claimedDataBytes = 0xFFFFFFF0;  // written before the length was known
    auto info = ReadAudioFileInfo(Wav(streamed));
    ASSERT_TRUE(info.ok()) << info.error().reason;
    EXPECT_EQ(info->frames, 2205);
}

TEST_F(AudioClipTest, OggLengthComesFromTheLastPositionedPage) {
    // 44100 * 3 / 2 is 66150 frames, which at 44100 Hz lasts 1.5 s.
    auto info = ReadAudioFileInfo(VorbisFile(2, 44100, 44100 * 3 / 2));
    ASSERT_TRUE(info.ok()) << info.error().reason;
    EXPECT_EQ(info->format, AudioFileInfo::Format::OggVorbis);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->frequency, 44100);
    EXPECT_DOUBLE_EQ(info->length(), 1.5);
}

// At 100 Hz, 100 samples last 1 s and 6000 last 60 s, so length alone separates the first two
// clips. The third is as short as the first but streams because the caller asked for it.
TEST_F(AudioClipTest, LongClipsStreamAndShortOnesDecode) {
    std::vector<int16_t> second(100, 0);
    std::vector<int16_t> minute(6000, 0);
    EXPECT_FALSE(AudioClip::FromPcm16("blip", second, 1, 100)->streaming());
    EXPECT_TRUE(AudioClip::FromPcm16("theme", minute, 1, 100, AudioClip::LoadType::Auto)->streaming());
    EXPECT_TRUE(AudioClip::FromPcm16("jingle", second, 1, 100, AudioClip::LoadType::Streaming)->streaming());
    LogCapture log;
    // Three values over two channels are one and a half frames, so no clip is made and one line is
    // logged.
    EXPECT_EQ(AudioClip::FromPcm16("odd", {1, 2, 3}, 2, 100), nullptr) << "half a stereo frame";
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
