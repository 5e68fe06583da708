#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/input/event_source.h"
#include "engine/platform/platform_event.h"

namespace bench_support {

// A player for the benchmarks: once the level in play is ready for a move (playing, input
// not blocked, the last chain resolved), it drags the longest chain on the field, found by
// the tests' chain search (tests/support/level_player.h), with the mouse: press on the first
// item, a quarter unit a frame through the others, release on the last. Sends nothing when no
// chain of three exists.
class ChainDragger final : public engine::EventSource {
public:
    ChainDragger();
    ~ChainDragger() override;
    void Poll(double frameStart, std::vector<engine::PlatformEvent>& out) override;
    int chainsPlayed() const { return chainsPlayed_; }

private:
    bool FieldReady() const;
    void PlanNextChain();
    void ChainResolved() { resolving_ = false; }

    std::deque<std::vector<engine::PlatformEvent>> frames_;  // what each coming frame sends
    int chainsPlayed_ = 0;
    bool resolving_ = false;
    bool releaseChecked_ = true;
    int moveAtRelease_ = -1;
    int listener_ = 0;
};

}  // namespace bench_support
