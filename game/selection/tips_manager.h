#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"
#include "game/playfield/camera_2d_follow.h"

namespace game {

class IColorableComponent;

// The level's hints, on the level controller's object. Once the level is first played and
// after each move, as soon as the field has settled, it looks among the visible items for a
// chain a finger could drag: with none there, it asks the level controller to regenerate the
// field, so a level never waits for a move nobody can make; otherwise it pulses that chain's
// outlines after a while of no selection, and again every cycle while nobody plays.
class TipsManager : public engine::Behaviour {
public:
    static constexpr float kFirstWaitSeconds = 2.0f;  // after a move, before the first look
    static constexpr float kCycleWaitSeconds = 2.0f;  // before each look at the field
    static constexpr float kPulseWaitSeconds = 5.0f;  // from finding a chain to pulsing it
    static constexpr float kSettledSpeed = 0.1f;      // units per second

    // The main camera's follower; found at the first frame when the scene leaves it unset.
    engine::Ref<Camera2DFollow> camera2DFollow;

    // lifecycle
    void Start() override;
    // Starts the hints the first time the level is played, so that a field dealt without a
    // chain in view is regenerated before anyone has had to make a move.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Stops any hint search and starts a new one; runs on every resolved move.
    void CheckItems();
    // Stops any hint search; runs on every selection start.
    void StopTips();
    // Starts the search again after a selection that brought no move; runs on every
    // selection end.
    void SelectionEnded();

private:
    // A hint member as it was found: the item and the pool life it was in, so that a copy
    // gone back to the pool and handed out again meanwhile is not pulsed as this member.
    struct Member {
        engine::Ref<IColorableComponent> item;
        uint32_t life = 0;
    };

    // kFirstWaitSeconds, then each cycle: a frame and kCycleWaitSeconds (while the level is not
    // played, outlines off and kCycleWaitSeconds again), the search once the field has settled,
    // and kPulseWaitSeconds later the pulse. With a still field and nobody playing the first
    // pulse comes some 9 s after the move and then one every 7 s.
    engine::Routine Hints();
    // Nothing on the field moves faster than kSettledSpeed. Read from the items there at the
    // moment of asking, so refills that came in since the search began hold it up too; a body
    // out of the physics world (inactive, unsimulated) is still.
    static bool FieldSettled();
    // The first chain a finger could drag among the visible items (in the camera follower's
    // order), in drag order.
    static std::vector<Member> FindHint(std::vector<IColorableComponent*> visible);
    // Pulses every member still in the life it was found in; counts a pulse that showed.
    static void Pulse(const std::vector<Member>& hint);

    engine::Coroutine hints_;
    bool played_ = false;  // the level has been seen in Playing, or a move has restarted the hints
};

}  // namespace game

REFLECT(game::TipsManager, camera2DFollow)
