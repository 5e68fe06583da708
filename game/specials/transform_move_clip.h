#pragma once
#include "engine/anim/timeline_clip_behaviour.h"

namespace game {

// The custom timeline clip "TransformMove": drives every ITransformMove on the track's bound
// object. Entering the clip during playback starts the move (OnStartClip) and that frame
// does nothing more; each later frame inside the clip hands over the clip's normalised time.
class TransformMoveClip : public engine::TimelineClipBehaviour {
public:
    static constexpr const char* kName = "TransformMove";

    void OnPlay(const engine::TimelineFrame& frame) override;
    void ProcessFrame(const engine::TimelineFrame& frame, float normalizedTime) override;
    void OnPause(const engine::TimelineFrame& frame) override;

private:
    bool startedThisFrame_ = false;
    bool started_ = false;
};

}  // namespace game
