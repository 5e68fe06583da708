#include "engine/physics/body_interpolation.h"

#include <box2d/b2_body.h>

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/reserve_room.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

// Vector3 and Quaternion compare with a tolerance; putting poses back needs the exact bits.
bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBits(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

int DepthOf(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent()) ++depth;
    return depth;
}

}  // namespace

int BodyInterpolation::systemOrder() const { return system_order::kBodyStepPoses; }

void BodyInterpolation::OnReset() {
    shown_.clear();
    watched_.clear();
    showing_ = false;
}

bool BodyInterpolation::DrawnPose(const Rigidbody2D& body, uint64_t lastStep, float fraction, Shown& out) {
    if (body.interpolation == RigidbodyInterpolation2D::None) return false;
    const b2Body* b = body.body_;
    if (!b || b->GetType() == b2_staticBody) return false;
    const auto& poses = body.stepPoses_;
    if (poses.step != lastStep || !poses.ended) return false;
    // The transform must still hold what the last step wrote: one moved by code since is
    // drawn where the code put it.
    if (body.transform()->changeVersion() != body.seenVersion_) return false;
    if (body.interpolation == RigidbodyInterpolation2D::Interpolate) {
        if (poses.from.x == poses.to.x && poses.from.y == poses.to.y && poses.fromAngle == poses.toAngle) return false;
        out.x = poses.from.x + (poses.to.x - poses.from.x) * fraction;
        out.y = poses.from.y + (poses.to.y - poses.from.y) * fraction;
        out.angle = poses.fromAngle + (poses.toAngle - poses.fromAngle) * fraction;
        return true;
    }
    const b2Vec2 v = b->GetLinearVelocity();
    const float w = b->GetAngularVelocity();
    if (v.x == 0.0f && v.y == 0.0f && w == 0.0f) return false;
    const float ahead = fraction * Time::kFixedDeltaTime;
    out.x = poses.to.x + v.x * ahead;
    out.y = poses.to.y + v.y * ahead;
    out.angle = poses.toAngle + w * ahead;
    return true;
}

void BodyInterpolation::ReserveFor(size_t bodies, size_t colliders) {
    ReserveRoom(shown_, bodies);
    ReserveRoom(watched_, bodies + colliders);
}

void BodyInterpolation::Watch(uint32_t* seenVersion, const Transform* transform) {
    watched_.push_back({seenVersion, transform, 0, *seenVersion == transform->changeVersion()});
}

void BodyInterpolation::WatchBody(Rigidbody2D& body) {
    Watch(&body.seenVersion_, body.transform());
    for (Collider2D* collider : body.colliders_) Watch(&collider->seenVersion_, collider->transform());
}

void BodyInterpolation::WatchBodiesBelow(const Transform& parent) {
    for (const Transform* child : parent.children()) {
        for (const auto& component : child->gameObject()->components())
            if (auto* body = ComponentCast<Rigidbody2D>(component.get()); body && body->registered_) WatchBody(*body);
        WatchBodiesBelow(*child);
    }
}

void BodyInterpolation::Show(const std::vector<Rigidbody2D*>& bodies, bool bodiesNest, uint64_t lastStep,
                             float fraction) {
    Restore();
    shown_.clear();
    // Every pose is chosen before any is written: moving a parent changes its children's
    // transform versions.
    for (Rigidbody2D* body : bodies) {
        Shown s{};
        if (!DrawnPose(*body, lastStep, fraction, s)) continue;
        s.body = body;
        s.transform = body->transform();
        s.depth = s.transform->parent() ? DepthOf(s.transform) : 0;
        shown_.push_back(s);
    }
    if (shown_.empty()) return;

    // Bodies and colliders skip transforms whose version they have seen. The drawn poses and
    // their undoing move the versions on; what was current before must be current after.
    // Only the moved transforms and those below them change their versions: the world's
    // bodies and colliders there are the shown ones with their colliders and the bodies
    // below them with theirs (a collider belongs to its nearest body above; one whose record
    // of that is out of date has an out-of-date version record too, which nothing changes).
    watched_.clear();
    for (const Shown& s : shown_) {
        WatchBody(*s.body);
        if (bodiesNest) WatchBodiesBelow(*s.transform);
    }

    // World poses, so a body under a moving parent is placed after the parent. Mostly the
    // bodies are in that order already, and a sort would take a buffer from the heap.
    const auto shallower = [](const Shown& a, const Shown& b) { return a.depth < b.depth; };
    if (!std::is_sorted(shown_.begin(), shown_.end(), shallower))
        std::stable_sort(shown_.begin(), shown_.end(), shallower);
    for (Shown& s : shown_) {
        Transform* t = s.transform;
        s.stepPosition = t->localPosition();
        s.stepRotation = t->localRotation();
        const float z = t->parent() ? t->position().z : t->localPosition().z;
        t->SetPositionAndRotation(Vector3(s.x, s.y, z), physics_math::ZRotation(b2Rot(s.angle)));
        s.drawnPosition = t->localPosition();
        s.drawnRotation = t->localRotation();
    }
    for (Watched& w : watched_) w.afterShow = w.transform->changeVersion();
    showing_ = true;
}

void BodyInterpolation::Restore() {
    if (!showing_) return;
    showing_ = false;
    // A transform code touched while the poses were shown (a visibility handler moving an
    // item) keeps that move; the others get the step's local values back, exactly.
    for (Watched& w : watched_) w.current = w.current && w.transform->changeVersion() == w.afterShow;
    for (const Shown& s : shown_) {
        Transform* t = s.transform;
        if (!SameBits(t->localPosition(), s.drawnPosition) || !SameBits(t->localRotation(), s.drawnRotation)) continue;
        t->SetLocalPositionAndRotation(s.stepPosition, s.stepRotation);
    }
    for (const Watched& w : watched_)
        if (w.current) *w.seenVersion = w.transform->changeVersion();
    shown_.clear();
    watched_.clear();
}

}  // namespace engine
