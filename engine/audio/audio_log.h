#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// What the game asked the audio to do, kept in memory whatever the backend, so headless runs
// and tests can check that a sound was requested, how loud and when.
class AudioLog {
public:
    struct Entry {
        enum class Kind { Play, OneShot, Stop, Pause, UnPause };
        Kind kind = Kind::Play;
        std::string clip;    // clip name; empty for Stop/Pause/UnPause of a source with none
        std::string source;  // name of the source's game object
        // What is heard at the start: source volume x one-shot scale x listener volume, 0 when
        // the source is muted.
        float volume = 0;
        float pitch = 1;
        bool loop = false;
        bool muted = false;
        bool streamed = false;
        int frame = 0;  // Time::frameCount() when requested
    };

    // Oldest first. Long sessions keep the last kMaxEntries.
    static const std::deque<Entry>& Entries();
    static void Record(Entry entry);
    static void Clear();
    // Entries of this kind for this clip name.
    static int Count(std::string_view clip, Entry::Kind kind = Entry::Kind::Play);

    static constexpr size_t kMaxEntries = 4096;
};

}  // namespace engine
