#pragma once

namespace game {

// What happened in the level being played that its score does not show: special items set
// off, hint pulses started and field regenerations. The level controller keeps one set and
// starts it over when a level is prepared; the headless runner's summary reports it.
struct PlayCounters {
    int striped = 0;       // striped items set off
    int multicolor = 0;    // multicolour items set off
    int spiralBomb = 0;    // spiral bombs set off
    int hints = 0;         // hint pulses started
    int regenerations = 0; // fields recoloured because no chain was left
};

}  // namespace game
