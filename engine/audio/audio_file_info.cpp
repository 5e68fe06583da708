/*
 * Finds the format, channel count, sample rate and length of a WAV or Ogg file from its bytes,
 * without decoding any sound. ReadAudioFileInfo picks the parser by the first four bytes. ReadWav
 * walks the chunks from the front, while ReadOgg takes the codec header from the first page and
 * then searches backwards for the last usable position. Problems come back as an Error with a
 * reason.
 */
#include "engine/audio/audio_file_info.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, since a top byte of 0x80 or more would otherwise run into
// the sign bit of an int. The caller must make sure that 4 bytes are there.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) { return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

// The bounds test comes before the compare, so a tag cut off by the end of the data simply does
// not match.
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

// The first two fields stay empty because the parsers see only bytes; AudioClip adds the path or
// name when it logs the reason.
Error Fail(std::string reason) { return Error{"", "", std::move(reason)}; }

// AudioClip::FromPcm16 checks the same two limits, so change them together.
constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

Result<AudioFileInfo> ReadWav(const std::vector<uint8_t>& b) {
    if (!Tag(b, 8, "WAVE")) return Fail("a RIFF file that is not WAVE audio");
    AudioFileInfo info;
    bool haveFormat = false, haveData = false;
    uint32_t blockAlign = 0;
    uint64_t dataBytes = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + at;
        uint64_t size = Le32(chunk + 4);
        size_t body = at + 8;
        uint64_t available = b.size() - body;
        if (Tag(b, at, "fmt ")) {
            // Tests both the claimed size and the bytes present, as the fields read below reach up
            // to offset 16.
            if (size < 16 || available < 16) return Fail("the WAV format chunk is too short");
            const uint8_t* f = b.data() + body;
            uint16_t encoding = Le16(f);
            if (encoding != 1 && encoding != 3 && encoding != 0xFFFE)
                return Fail("unsupported WAV encoding " + std::to_string(encoding) + " (PCM or float only)");
            info.channels = Le16(f + 2);
            // Capped before the conversion so that a huge rate cannot turn negative; the range
            // check below then refuses it.
            info.frequency = static_cast<int>(std::min<uint32_t>(Le32(f + 4), static_cast<uint32_t>(INT32_MAX)));
            blockAlign = Le16(f + 12);
            uint16_t bits = Le16(f + 14);
            if (info.channels < 1 || info.channels > kMaxChannels) return Fail("a WAV needs 1 to 8 channels");
            if (info.frequency < 1 || info.frequency > kMaxFrequency) return Fail("the WAV sample rate is out of range");
            // For 2 channels of 16 bits the block must be 4 bytes. Passing this also proves
            // blockAlign is not zero, which the division at the end relies on.
            if (bits == 0 || bits % 8 != 0 || bits > 64 || blockAlign != static_cast<uint32_t>(info.channels) * bits / 8)
                return Fail("the WAV sample size does not match its block size");
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            // Writers that stream often leave the size unset or too large: trust what is there.
            dataBytes = std::min(size, available);
            haveData = true;
        }
        // A chunk that claims more than is left must be the last one, so the walk ends here, after
        // a data chunk has been counted.
        if (size > available) break;
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        at = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail("the WAV has no format chunk");
    if (!haveData) return Fail("the WAV has no data chunk");
    info.format = AudioFileInfo::Format::Wav;
    // Done after the walk, so the order of the format and data chunks does not matter. A partial
    // last frame is dropped: 1003 bytes in blocks of 4 make 250 frames.
    info.frames = static_cast<int64_t>(dataBytes / blockAlign);
    return info;
}

// An Ogg page: "OggS", version, flags, granule position (8), serial (4), sequence (4), CRC (4),
// segment count, segment table, then the packet data.
constexpr size_t kOggHeader = 27;

Result<AudioFileInfo> ReadOgg(const std::vector<uint8_t>& b) {
    if (b.size() < kOggHeader) return Fail("the Ogg file is cut short");
    const uint32_t serial = Le32(b.data() + 14);
    // Byte 26 is the segment count, and the table has one byte per segment, so with 1 segment the
    // packet starts at 28.
    size_t body = kOggHeader + b[26];
    AudioFileInfo info;
    uint64_t preSkip = 0;
    if (Tag(b, body, "\x01vorbis") && body + 16 <= b.size()) {
        info.format = AudioFileInfo::Format::OggVorbis;
        info.channels = b[body + 11];
        info.frequency = static_cast<int>(std::min<uint32_t>(Le32(b.data() + body + 12), static_cast<uint32_t>(INT32_MAX)));
    } else if (Tag(b, body, "OpusHead") && body + 16 <= b.size()) {
        info.format = AudioFileInfo::Format::OggOpus;
        info.channels = b[body + 9];
        preSkip = Le16(b.data() + body + 10);
        info.frequency = 48000;  // Opus positions always count at 48 kHz
    } else {
        return Fail("the Ogg file holds neither Vorbis nor Opus audio");
    }
    if (info.channels < 1 || info.channels > kMaxChannels) return Fail("the Ogg stream needs 1 to 8 channels");
    if (info.frequency < 1 || info.frequency > kMaxFrequency) return Fail("the Ogg sample rate is out of range");

    // The length is the granule position of the stream's last page that ends a packet.
    constexpr uint64_t kNoPosition = ~uint64_t{0};
    // Starts at the last offset where a whole page header fits and ends at 0. The size check at
    // the top keeps the subtraction from wrapping.
    for (size_t at = b.size() - kOggHeader + 1; at-- > 0;) {
        if (b[at] != 'O' || !Tag(b, at, "OggS") || b[at + 4] != 0) continue;
        // Pages of other streams in the same file have their own serial and positions, so they are
        // passed over.
        if (Le32(b.data() + at + 14) != serial) continue;
        uint64_t granule = Le64(b.data() + at + 6);
        if (granule == kNoPosition) continue;
        if (granule > static_cast<uint64_t>(INT64_MAX)) return Fail("the Ogg stream's length is out of range");
        // Opus positions include the samples skipped at the start: 48312 with a skip of 312 gives
        // 48000 frames, one second. A position below the skip gives 0 instead of wrapping.
        info.frames = static_cast<int64_t>(granule > preSkip ? granule - preSkip : 0);
        return info;
    }
    return Fail("the Ogg stream has no page with a position");
}

}  // namespace

Result<AudioFileInfo> ReadAudioFileInfo(const std::vector<uint8_t>& bytes) {
    if (Tag(bytes, 0, "RIFF")) return ReadWav(bytes);
    if (Tag(bytes, 0, "OggS")) return ReadOgg(bytes);
    return Fail("not a WAV or Ogg file");
}

}  // namespace engine
