/*
 * Keeps the latest requests in one static ring, where first_ is the slot of the oldest entry and
 * count_ the number in use. Clear resets only those two, so the slots and their strings stay
 * allocated for the next Record.
 */
#include "engine/audio/audio_log.h"

#include <algorithm>

namespace engine {
namespace {

AudioLog::EntryList& Store() {
    static AudioLog::EntryList entries;
    return entries;
}

}  // namespace

const AudioLog::EntryList& AudioLog::Entries() { return Store(); }

void AudioLog::Record(Entry entry) {
    EntryList& log = Store();
    if (log.ring_.empty()) log.ring_.resize(kMaxEntries);
    // While the ring fills, first_ is 0 and this is the next unused slot; once full it is the
    // oldest one: first_ 5 gives (5 + 4096) % 4096 = 5.
    Entry& slot = log.ring_[(log.first_ + log.count_) % kMaxEntries];
    // Assigned member by member, so the slot's strings keep their room.
    slot.kind = entry.kind;
    slot.clip.assign(entry.clip);
    slot.source.assign(entry.source);
    slot.volume = entry.volume;
    slot.pitch = entry.pitch;
    slot.loop = entry.loop;
    slot.muted = entry.muted;
    slot.streamed = entry.streamed;
    slot.frame = entry.frame;
    if (log.count_ < kMaxEntries)
        ++log.count_;
    else
        log.first_ = (log.first_ + 1) % kMaxEntries;
}

void AudioLog::Clear() {
    EntryList& log = Store();
    log.first_ = 0;
    log.count_ = 0;
}

int AudioLog::Count(std::string_view clip, Entry::Kind kind) {
    const EntryList& log = Store();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const Entry& e) { return e.kind == kind && e.clip == clip; }));
}

}  // namespace engine
