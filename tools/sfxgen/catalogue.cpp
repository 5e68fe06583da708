/*
 * Gathers effect and music clips into one list, effects first, and describes the loops.
 */
#include "tools/sfxgen/catalogue.h"

#include "tools/sfxgen/style.h"

namespace sfxgen {

std::vector<ClipDef> Catalogue() {
    std::vector<ClipDef> clips;
    AddEffectClips(clips);
    AddMusicClips(clips);
    return clips;
}

std::vector<LoopInfo> MusicLoops() {
    return {{"music_map", style::kMapBpm, style::kMapBars}, {"music_level", style::kLevelBpm, style::kLevelBars}};
}

// Four beats to a bar, rounded down to whole samples; bpm must not be zero.
size_t LoopInfo::SamplesPerBar() const {
    return static_cast<size_t>(style::kSampleRate) * 60u * 4u / static_cast<size_t>(bpm);
}

}  // namespace sfxgen
