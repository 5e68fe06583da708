#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/synth.h"

namespace sfxgen {

// One clip of the sound bank. Effects come back dry and are finished (room, level, fades) by
// the generator; music comes back finished, because a loop must not be faded.
struct ClipDef {
    std::string name;
    std::function<Buffer()> render;
    bool music = false;
    float room = 0.0f;  // effects: how much soft room to add (0 = style default)
};

// A music loop's length in whole bars, so tools and tests can check where it loops.
struct LoopInfo {
    std::string name;
    int bpm = 0;
    int bars = 0;
    size_t SamplesPerBar() const;
};

std::vector<ClipDef> Catalogue();
std::vector<LoopInfo> MusicLoops();

void AddEffectClips(std::vector<ClipDef>& out);  // effects.cpp
void AddMusicClips(std::vector<ClipDef>& out);   // music.cpp

}  // namespace sfxgen
