#pragma once
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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

    static constexpr size_t kMaxEntries = 4096;

    // The entries kept, oldest first. They lie in a ring of kMaxEntries made with the first
    // one, so a sound requested later takes no memory (names that fit a string's own room, as
    // clip and object names do, are copied into the slot's).
    class EntryList {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using pointer = const Entry*;
            using reference = const Entry&;

            Iterator(const EntryList* list, size_t index) : list_(list), index_(index) {}
            reference operator*() const { return (*list_)[index_]; }
            pointer operator->() const { return &(*list_)[index_]; }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++index_;
                return before;
            }
            bool operator==(const Iterator& o) const { return index_ == o.index_; }

        private:
            const EntryList* list_;
            size_t index_;
        };

        size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const Entry& operator[](size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
        const Entry& back() const { return (*this)[count_ - 1]; }
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, count_}; }

    private:
        friend class AudioLog;
        std::vector<Entry> ring_;
        size_t first_ = 0;
        size_t count_ = 0;
    };

    static const EntryList& Entries();
    // Keeps the entry; past kMaxEntries the oldest goes.
    static void Record(Entry entry);
    static void Clear();
    // Entries of this kind for this clip name.
    static int Count(std::string_view clip, Entry::Kind kind = Entry::Kind::Play);
};

}  // namespace engine
