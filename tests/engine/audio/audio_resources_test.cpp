/*
 * Checks that sounds can be fetched through the general resource system, by a path without
 * extension, and from inside other assets. Each test writes real files into a temporary folder
 * that the fixture has set as the only resource root, then loads them and looks at the clip or at
 * the error text. The clips differ in length, so a wrong choice between two files shows up in the
 * duration. Roots and audio system are shared by the whole process, which is why the fixture sets
 * them up before each test and clears the roots after it.
 */
#include "engine/audio/audio_resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/serial/reflect.h"
#include "engine/serial/resources.h"
#include "tests/support/temp_dir.h"

namespace audio_resources_test {
// An asset that names a sound, as sound banks in content do.
struct Bank {
    std::shared_ptr<engine::AudioClip> hit;
};
}  // namespace audio_resources_test

REFLECT(audio_resources_test::Bank, hit)

namespace {

using engine::AudioClip;
using engine::Resources;

void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Put(std::vector<uint8_t>& out, const char* text) {
    for (const char* c = text; *c; ++c) out.push_back(static_cast<uint8_t>(*c));
}

// Mono, 16 bits, 8000 Hz, so a frame is 2 bytes and a second 16000. Length is frames / 8000: 800
// frames last 0.1 s.
std::vector<uint8_t> Wav(uint32_t frames) {
    std::vector<uint8_t> out;
    Put(out, "RIFF");
    // The 36 bytes besides the samples are "WAVE" (4), the format chunk with its header (8 + 16)
    // and the header of the data chunk (8).
    Put(out, 36 + frames * 2, 4);
    Put(out, "WAVEfmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, 8000, 4);
    Put(out, 16000, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    Put(out, "data");
    Put(out, frames * 2, 4);
    out.resize(out.size() + frames * 2, 0);
    return out;
}

// The packet's length is stored in one byte as a single segment, so packets must stay under 255
// bytes.
void OggPage(std::vector<uint8_t>& out, uint64_t granule, const std::vector<uint8_t>& packet) {
    Put(out, "OggS");
    out.push_back(0);
    out.push_back(0);
    Put(out, granule, 8);
    Put(out, 7, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    out.push_back(1);
    out.push_back(static_cast<uint8_t>(packet.size()));
    out.insert(out.end(), packet.begin(), packet.end());
}

// Headers enough for the silent backend: one Vorbis identification packet and a last page.
std::vector<uint8_t> Ogg(uint64_t frames) {
    // At 8000 Hz mono, the frames given to the last page set the length: 16000 is 2 s.
    std::vector<uint8_t> id;
    id.push_back(1);
    Put(id, "vorbis");
    Put(id, 0, 4);
    id.push_back(1);
    Put(id, 8000, 4);
    id.resize(30, 0);
    std::vector<uint8_t> out;
    OggPage(out, 0, id);
    OggPage(out, frames, std::vector<uint8_t>(40, 0));
    return out;
}

class AudioResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_ / "sounds");
        engine::AudioSystem::Start({.headless = true});
        Resources::SetRoots({root_.string()});
        // Called again for every test in the process, so registering has to bear repetition.
        engine::RegisterAudioResources();
    }
    void TearDown() override {
        // Otherwise a later test in the same process would go on searching this test's folder.
        Resources::SetRoots({});
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        // The size is passed along because the bytes contain zeros; a view made from the pointer
        // alone would end at the first one.
        root_.Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    testing_support::TempDir root_{"audio"};
};

// "both" exists twice on purpose: the WAV lasts 400 / 8000 = 0.05 s and the Ogg 1 s, so the
// duration tells which was picked.
TEST_F(AudioResourcesTest, FindsSoundsByResourcePathWavFirstThenOgg) {
    Write("sounds/click.wav", Wav(800));
    Write("sounds/music.ogg", Ogg(16000));
    Write("sounds/both.wav", Wav(400));
    Write("sounds/both.ogg", Ogg(8000));
    struct Case {
        const char* path;
        const char* name;
        float seconds;
    };
    const Case cases[] = {
        {"sounds/click", "click", 0.1f},
        {"sounds/music", "music", 2.0f},
        {"sounds/both", "both", 0.05f},  // the WAV wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = Resources::Load<AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_FLOAT_EQ(clip->length(), c.seconds);
        // Compares pointers: a second load must return the same clip object, not an equal one.
        EXPECT_EQ(Resources::Load<AudioClip>(c.path), clip) << "loaded once and shared";
    }
}

// TryLoad returns the error, Load turns the same failure into null. A missing sound is named by
// the resource path asked for, a broken one by the file that was found, extension included.
TEST_F(AudioResourcesTest, AMissingOrBrokenSoundIsNullWithAnErrorNamingIt) {
    Write("sounds/broken.wav", {'n', 'o', 'p', 'e'});
    auto missing = Resources::TryLoad<AudioClip>("sounds/none");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().ToString().find("sounds/none"), std::string::npos);
    auto broken = Resources::TryLoad<AudioClip>("sounds/broken");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().ToString().find("broken.wav"), std::string::npos) << broken.error().ToString();
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/none"), nullptr);
}

TEST_F(AudioResourcesTest, ContentNamesSoundsInClipFields) {
    Write("sounds/hit.wav", Wav(80));
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is loaded.
    std::ofstream(root_ / "bank.json") << R"({"type": "Bank", "fields": {"hit": "sounds/hit"}})";
    auto bank = Resources::TryLoad<audio_resources_test::Bank>("bank");
    ASSERT_TRUE(bank.ok()) << bank.error().ToString();
    ASSERT_NE(bank.value()->hit, nullptr);
    // The field holds the very clip that a direct load returns, so assets and code share one copy.
    EXPECT_EQ(bank.value()->hit, Resources::Load<AudioClip>("sounds/hit"));

    std::ofstream(root_ / "bad.json") << R"({"type": "Bank", "fields": {"hit": "sounds/none"}})";
    auto bad = Resources::TryLoad<audio_resources_test::Bank>("bad");
    ASSERT_FALSE(bad.ok());
    // A sound that can't be found fails the whole asset, and the error gives the place inside the
    // JSON, so an author can find the bad field.
    EXPECT_NE(bad.error().ToString().find("/fields/hit"), std::string::npos) << bad.error().ToString();
}

}  // namespace
