#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// Draws the bodies that ask for it (Rigidbody2D::interpolation) between fixed steps. Frames
// and steps do not line up (60 frames a second against 50 steps), so drawing each body at its
// last step's pose shows a repeated pose every few frames: falling items judder. While a
// frame is drawn, the transforms of those bodies hold a pose blended between their last two
// steps (or carried on by their velocity); right after drawing they get the step's pose back,
// bit for bit. Game code, which runs outside drawing, only ever reads the step's poses, and
// the simulation never reads the drawn ones, so a run steps to the same bits either way.
//
// Only what happens during drawing sees the drawn poses (visibility callbacks among it); any
// physics work started there (a query, a body joining or leaving) first puts the step's
// poses back. A transform that code moved after the step is drawn where the code put it, and
// one that code moves while drawing keeps that move.
//
// The physics world shows the poses before the frame is drawn; this system, which runs after
// drawing, puts them back.
class BodyInterpolation final : public EngineSystem {
public:
    // Shows the drawn poses of `bodies` (the world's; `bodiesNest` when one lies below another)
    // for a frame `fraction` (0..1) of a step past world step `lastStep`. The records that the
    // world's bodies and colliders keep of the transforms they last read survive the round trip.
    void Show(const std::vector<Rigidbody2D*>& bodies, bool bodiesNest, uint64_t lastStep, float fraction);
    // Puts the step's poses back (nothing when none are shown).
    void Restore();
    // Room for showing a world of this many bodies and colliders.
    void ReserveFor(size_t bodies, size_t colliders);
    bool showing() const { return showing_; }

    int systemOrder() const override;
    void OnRender() override { Restore(); }
    void OnReset() override;

private:
    struct Shown {
        Rigidbody2D* body;
        Transform* transform;
        int depth;  // parents are moved before their children
        float x, y, angle;
        Vector3 stepPosition;  // the local values the step left
        Quaternion stepRotation;
        Vector3 drawnPosition;  // the local values drawing shows
        Quaternion drawnRotation;
    };
    // A body's or collider's record of the transform version it last read.
    struct Watched {
        uint32_t* seenVersion;
        const Transform* transform;
        uint32_t afterShow;
        bool current;  // the record matched the transform before the drawn poses went in
    };

    static bool DrawnPose(const Rigidbody2D& body, uint64_t lastStep, float fraction, Shown& out);
    void Watch(uint32_t* seenVersion, const Transform* transform);
    // Watches the body and its colliders.
    void WatchBody(Rigidbody2D& body);
    // Watches the world's bodies below `parent` and their colliders.
    void WatchBodiesBelow(const Transform& parent);

    std::vector<Shown> shown_;
    std::vector<Watched> watched_;
    bool showing_ = false;
};

}  // namespace engine
