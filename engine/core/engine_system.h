#pragma once

namespace engine {

// A subsystem that joins the frame loop at its fixed points (physics, animation, rendering,
// input, the settings store). The core calls them without knowing what they are. A system
// joins only when installed (each library's Install adds it to the Runtime), never as a side
// effect of being used.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within each point; the engine's systems take theirs from
    // engine/core/system_order.h.
    virtual int systemOrder() const { return 0; }
    virtual void OnFrameBegin() {}   // platform events read, input fixed for the frame
    virtual void OnFixedStep() {}    // after every FixedUpdate: the physics step and its callbacks
    virtual void OnAnimate() {}      // animators and tweens
    virtual void OnRender() {}       // visibility and drawing
    virtual void OnEndOfFrame() {}   // after end-of-frame routines: saving dirty settings
    virtual void OnSceneUnloading() {}
    // Runtime::Reset has just cleared the world: drop whatever the system kept across frames.
    virtual void OnReset() {}
    virtual void OnQuit() {}
};

}  // namespace engine
