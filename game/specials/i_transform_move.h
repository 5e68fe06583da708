#pragma once

namespace game {

// An object a timeline clip moves along a path of its own: the clip tells it once when it
// starts, then every later frame how far through the clip it is.
class ITransformMove {
public:
    virtual ~ITransformMove() = default;
    virtual void OnStartClip() = 0;
    // `normalisedTime` runs from 0 at the clip's start to 1 at its end.
    virtual void OnPrecessFrame(float normalisedTime) = 0;
};

}  // namespace game
