#include "game/specials/transform_move_clip.h"

#include "engine/core/game_object.h"
#include "game/specials/i_transform_move.h"

namespace game {

void TransformMoveClip::OnPlay(const engine::TimelineFrame& frame) {
    started_ = true;
    startedThisFrame_ = true;
    if (!frame.binding) return;
    for (ITransformMove* mover : frame.binding->GetComponents<ITransformMove>()) mover->OnStartClip();
}

void TransformMoveClip::ProcessFrame(const engine::TimelineFrame& frame, float normalizedTime) {
    // The frame that started the move only starts it; a clip landed in without a start (the
    // time set by hand) has no path to follow.
    if (startedThisFrame_ || !started_) {
        startedThisFrame_ = false;
        return;
    }
    if (!frame.binding) return;
    // Walked in place, by index (a mover may change the list), rather than through a list from
    // GetComponents: the clip runs every frame of the move, and would allocate in each.
    const auto& components = frame.binding->components();
    for (size_t i = 0; i < components.size(); ++i) {
        engine::Component* component = components[i].get();
        if (component->retired()) continue;
        if (auto* mover = dynamic_cast<ITransformMove*>(component)) mover->OnPrecessFrame(normalizedTime);
    }
}

void TransformMoveClip::OnPause(const engine::TimelineFrame& /*frame*/) {
    started_ = false;
    startedThisFrame_ = false;
}

}  // namespace game
