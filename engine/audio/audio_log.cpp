#include "engine/audio/audio_log.h"

#include <algorithm>

namespace engine {
namespace {

std::deque<AudioLog::Entry>& Store() {
    static std::deque<AudioLog::Entry> entries;
    return entries;
}

}  // namespace

const std::deque<AudioLog::Entry>& AudioLog::Entries() { return Store(); }

void AudioLog::Record(Entry entry) {
    auto& log = Store();
    log.push_back(std::move(entry));
    while (log.size() > kMaxEntries) log.pop_front();
}

void AudioLog::Clear() { Store().clear(); }

int AudioLog::Count(std::string_view clip, Entry::Kind kind) {
    const auto& log = Store();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const Entry& e) { return e.kind == kind && e.clip == clip; }));
}

}  // namespace engine
