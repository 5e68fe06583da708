#pragma once
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace game {

// Lets a broken piece (a wire) tumble out of the bottom of the screen: it waits for the
// piece's wave swing to end, drops it with a random push, turns it as it falls, and once it
// is below the view takes its body away, calls back and removes itself. Added at run time; it
// starts on its first frame.
class FallingAction : public engine::Behaviour {
public:
    static constexpr float kTurnDegreesPerStep = 6.0f;

    // Run once the piece has left the screen; may be empty.
    std::function<void()> callback;

    // lifecycle
    void Start() override;

private:
    engine::Routine Fall();
    void Finish();
};

}  // namespace game
