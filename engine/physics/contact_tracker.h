#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"

class b2Contact;

namespace engine {

class Component;
class GameObject;

// Turns Box2D's begin/end reports into the engine's collision and trigger callbacks.
//
// Box2D reports per pair of shapes, and may report the same pair more than once in a step
// (sub-stepping, shapes rebuilt); the game wants one enter, a stay per step and one exit per
// pair of colliders. So touching shape contacts are counted per collider pair, and the
// callbacks are queued after the step and delivered once Box2D is no longer running, so a
// handler may disable, destroy or move anything. Pairs are kept sorted by the colliders'
// creation order, which makes the callback order the same on every run.
class ContactTracker {
public:
    ContactTracker();

    // Makes room for the pairs and callbacks of `colliders` colliders, so that a world whose
    // colliders all joined already tracks its contacts without taking memory.
    void ReserveFor(size_t colliders);

    // From the Box2D contact listener.
    void Begin(b2Contact* contact);
    void End(b2Contact* contact);

    // After a step: queues the enters, stays (while a side is awake) and exits of this step.
    void CollectStepEvents();
    // Runs the queue. Callbacks queued by handlers (exits of colliders they disabled) run in
    // the same call, after what was already queued.
    void Deliver();

    // The collider leaves the world: its pairs end. With `notify`, the pairs whose enter was
    // delivered get their exit (at once, or after the current callback when one is running).
    void ColliderLeaving(Collider2D* collider, bool notify);
    // The collider is about to be freed: nothing may point at it any more.
    void Forget(const Collider2D* collider);

    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    // Calls f(a, b) for every touching pair (collisions and triggers).
    template <typename F>
    void ForEachTouching(F&& f) const {
        for (const IndexEntry& e : index_) {
            const Pair& p = pool_[e.slot];
            if (p.touching > 0) f(p.a, p.b);
        }
    }
    size_t pairCount() const { return index_.size(); }
    bool delivering() const { return delivering_; }
    // Handler calls made so far: every one reached a component that handles it.
    uint64_t handlerCalls() const { return handlerCalls_; }

private:
    static constexpr int kStoredContacts = 4;
    // Touching pairs per collider planned for: a packed pile of circles touches about three
    // neighbours each.
    static constexpr size_t kPairsPerCollider = 6;

    struct Pair {
        Collider2D* a = nullptr;  // the one created first
        Collider2D* b = nullptr;
        b2Contact* contacts[kStoredContacts] = {};
        int stored = 0;
        int touching = 0;
        Vector2 enterRelativeVelocity;  // b's velocity minus a's when the contact began
        bool trigger = false;
        bool began = false;      // began touching this step
        bool announced = false;  // its enter has been queued
    };
    struct IndexEntry {
        uint64_t lo;
        uint64_t hi;  // second collider's sequence * 2 + trigger
        uint32_t slot;
    };
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        bool wantedA;  // that side's objects have a component handling this callback
        bool wantedB;
        Collider2D* a;
        Collider2D* b;
        Vector2 relativeVelocity;  // b's minus a's
        uint32_t firstPoint;
        uint32_t pointCount;
    };

    // Callbacks nobody handles are not queued: a pile of items that only listen for landings
    // costs nothing while it rests. The cache of the object's listeners, brought up to date.
    static const Collider2D::ListenerCache& Listeners(const GameObject* object, Collider2D::ListenerCache& cache);
    // The CallbackBits of a callback.
    static uint16_t BitOf(Kind kind, bool trigger);
    // Whether a component of the collider's object, or of its body's object, handles `bit`.
    static bool Wants(const Collider2D* collider, uint16_t bit);
    // Queues the event when either side handles it.
    void QueueIfWanted(Kind kind, const Pair& p, bool withPoints);

    Pair* Find(const Collider2D* a, const Collider2D* b, bool trigger);
    const Pair* Find(const Collider2D* a, const Collider2D* b, bool trigger) const;
    Pair& FindOrInsert(Collider2D* a, Collider2D* b, bool trigger);
    void FreeSlot(uint32_t slot);
    void QueueEvent(Kind kind, const Pair& p, bool wantedA, bool wantedB, bool withPoints);
    void AppendPoints(const Pair& p);
    void Send(const Event& e, bool sideA);

    std::vector<Pair> pool_;
    std::vector<uint32_t> freeSlots_;
    std::vector<IndexEntry> index_;  // sorted by (lo, hi)
    std::vector<Event> events_;
    std::vector<ContactPoint2D> points_;  // normals point from a to b
    std::vector<Component*> receivers_;
    Collision2D collision_;
    size_t next_ = 0;
    uint64_t handlerCalls_ = 0;
    bool delivering_ = false;
};

}  // namespace engine
