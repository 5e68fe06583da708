#include "engine/physics/contact_tracker.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/reserve_room.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

bool Less(uint64_t alo, uint64_t ahi, uint64_t blo, uint64_t bhi) { return alo != blo ? alo < blo : ahi < bhi; }

Vector2 VelocityOf(const Collider2D* c) {
    const b2Body* body = c->hostBody();
    return body ? physics_math::FromB2(body->GetLinearVelocity()) : Vector2{};
}

bool Awake(const Collider2D* c) {
    const b2Body* body = c->hostBody();
    return body && body->GetType() != b2_staticBody && body->IsAwake();
}

}  // namespace

// --- who listens ----------------------------------------------------------------------------

const Collider2D::ListenerCache& ContactTracker::Listeners(const GameObject* object, Collider2D::ListenerCache& cache) {
    const auto& components = object->components();
    // Any added component lands at the end with a new sequence, so (count, last) changes
    // whenever the list does.
    uint64_t last = components.empty() ? 0 : components.back()->sequence();
    if (cache.object == object && cache.count == components.size() && cache.last == last) return cache;
    cache.object = object;
    cache.count = components.size();
    cache.last = last;
    cache.mask = 0;
    cache.kinds = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        const uint16_t handled = components[i]->callbacks() & kCallsPhysics2D;
        if (!handled) continue;
        cache.mask |= uint64_t{1} << std::min<size_t>(i, 63);
        cache.kinds |= handled;
    }
    return cache;
}

uint16_t ContactTracker::BitOf(Kind kind, bool trigger) {
    switch (kind) {
        case Kind::Enter:
            return trigger ? kCallsTriggerEnter2D : kCallsCollisionEnter2D;
        case Kind::Stay:
            return trigger ? kCallsTriggerStay2D : kCallsCollisionStay2D;
        case Kind::Exit:
            break;
    }
    return trigger ? kCallsTriggerExit2D : kCallsCollisionExit2D;
}

bool ContactTracker::Wants(const Collider2D* c, uint16_t bit) {
    const GameObject* own = c->gameObject();
    if (Listeners(own, c->ownListeners_).kinds & bit) return true;
    const Rigidbody2D* rb = c->attachedRigidbody();
    return rb && rb->gameObject() != own && (Listeners(rb->gameObject(), c->bodyListeners_).kinds & bit);
}

// --- pairs ----------------------------------------------------------------------------------

ContactTracker::Pair* ContactTracker::Find(const Collider2D* a, const Collider2D* b, bool trigger) {
    return const_cast<Pair*>(std::as_const(*this).Find(a, b, trigger));
}

const ContactTracker::Pair* ContactTracker::Find(const Collider2D* a, const Collider2D* b, bool trigger) const {
    uint64_t sa = a->sequence(), sb = b->sequence();
    uint64_t lo = std::min(sa, sb), hi = std::max(sa, sb) * 2 + (trigger ? 1 : 0);
    auto it = std::lower_bound(index_.begin(), index_.end(), std::pair{lo, hi},
                               [](const IndexEntry& e, const std::pair<uint64_t, uint64_t>& k) {
                                   return Less(e.lo, e.hi, k.first, k.second);
                               });
    if (it == index_.end() || it->lo != lo || it->hi != hi) return nullptr;
    return &pool_[it->slot];
}

ContactTracker::ContactTracker() {
    // A receiving object's handlers and one callback's points: a handful each.
    receivers_.reserve(16);
    collision_.contacts_.reserve(2 * kStoredContacts);
}

void ContactTracker::ReserveFor(size_t colliders) {
    const size_t pairs = colliders * kPairsPerCollider;
    ReserveRoom(pool_, pairs);
    ReserveRoom(freeSlots_, pool_.capacity());
    ReserveRoom(index_, pairs);
    // A step's enters, exits and stays, and two points for each.
    ReserveRoom(events_, pairs);
    ReserveRoom(points_, 2 * pairs);
}

ContactTracker::Pair& ContactTracker::FindOrInsert(Collider2D* a, Collider2D* b, bool trigger) {
    if (a->sequence() > b->sequence()) std::swap(a, b);
    uint64_t lo = a->sequence(), hi = b->sequence() * 2 + (trigger ? 1 : 0);
    auto it = std::lower_bound(index_.begin(), index_.end(), std::pair{lo, hi},
                               [](const IndexEntry& e, const std::pair<uint64_t, uint64_t>& k) {
                                   return Less(e.lo, e.hi, k.first, k.second);
                               });
    if (it != index_.end() && it->lo == lo && it->hi == hi) return pool_[it->slot];
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        pool_[slot] = Pair{};
    } else {
        slot = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
        // Room to free every slot is taken with the slots, so a contact that ends in a settled
        // pile never allocates.
        if (freeSlots_.capacity() < pool_.capacity()) freeSlots_.reserve(pool_.capacity());
    }
    index_.insert(it, IndexEntry{lo, hi, slot});
    Pair& p = pool_[slot];
    p.a = a;
    p.b = b;
    p.trigger = trigger;
    return p;
}

void ContactTracker::FreeSlot(uint32_t slot) {
    pool_[slot] = Pair{};
    freeSlots_.push_back(slot);
}

void ContactTracker::Begin(b2Contact* contact) {
    Collider2D* ca = Collider2D::OwnerOf(contact->GetFixtureA());
    Collider2D* cb = Collider2D::OwnerOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Pair& p = FindOrInsert(ca, cb, trigger);
    if (p.touching == 0 && !p.announced && !p.began) {
        p.began = true;
        p.enterRelativeVelocity = VelocityOf(p.b) - VelocityOf(p.a);
    }
    // An announced pair at zero ended earlier in this step (or its shapes were rebuilt): it
    // simply carries on.
    ++p.touching;
    if (p.stored < kStoredContacts) p.contacts[p.stored++] = contact;
}

void ContactTracker::End(b2Contact* contact) {
    Collider2D* ca = Collider2D::OwnerOf(contact->GetFixtureA());
    Collider2D* cb = Collider2D::OwnerOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Pair* p = Find(ca, cb, trigger);
    if (!p) return;
    if (p->touching > 0) --p->touching;
    for (int i = 0; i < p->stored; ++i)
        if (p->contacts[i] == contact) {
            p->contacts[i] = p->contacts[--p->stored];
            break;
        }
}

bool ContactTracker::IsTouching(const Collider2D* a, const Collider2D* b) const {
    if (a == b) return false;
    for (bool trigger : {false, true})
        if (const Pair* p = Find(a, b, trigger); p && p->touching > 0) return true;
    return false;
}

// --- events ---------------------------------------------------------------------------------

void ContactTracker::AppendPoints(const Pair& p) {
    auto add = [&](b2Contact* contact) {
        if (!contact->IsTouching()) return;
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        const b2Manifold* m = contact->GetManifold();
        // Box2D's normal points from its fixture A to B; ours from pair side a to b.
        float flip = Collider2D::OwnerOf(contact->GetFixtureA()) == p.a ? 1.0f : -1.0f;
        for (int i = 0; i < m->pointCount; ++i) {
            ContactPoint2D point;
            point.point = physics_math::FromB2(world.points[i]);
            point.normal = physics_math::FromB2(world.normal) * flip;
            point.separation = world.separations[i];
            point.normalImpulse = m->points[i].normalImpulse;
            point.tangentImpulse = m->points[i].tangentImpulse;
            points_.push_back(point);
        }
    };
    if (p.touching <= p.stored) {
        for (int i = 0; i < p.stored; ++i) add(p.contacts[i]);
        return;
    }
    // More shape contacts than kept: walk the contact list of the side with a moving body
    // (a static outline's list holds every item lying on it).
    const b2Body* hostA = p.a->hostBody();
    const Collider2D* walker = hostA && hostA->GetType() != b2_staticBody ? p.a : p.b;
    const Collider2D* other = walker == p.a ? p.b : p.a;
    const b2Body* body = walker->hostBody();
    if (!body) return;
    for (const b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        const Collider2D* x = Collider2D::OwnerOf(e->contact->GetFixtureA());
        const Collider2D* y = Collider2D::OwnerOf(e->contact->GetFixtureB());
        if ((x == walker && y == other) || (x == other && y == walker)) add(e->contact);
    }
}

void ContactTracker::QueueEvent(Kind kind, const Pair& p, bool wantedA, bool wantedB, bool withPoints) {
    Event e;
    e.kind = kind;
    e.trigger = p.trigger;
    e.wantedA = wantedA;
    e.wantedB = wantedB;
    e.a = p.a;
    e.b = p.b;
    e.relativeVelocity = kind == Kind::Enter ? p.enterRelativeVelocity : VelocityOf(p.b) - VelocityOf(p.a);
    e.firstPoint = static_cast<uint32_t>(points_.size());
    if (withPoints && !p.trigger) AppendPoints(p);
    e.pointCount = static_cast<uint32_t>(points_.size()) - e.firstPoint;
    events_.push_back(e);
}

void ContactTracker::QueueIfWanted(Kind kind, const Pair& p, bool withPoints) {
    const uint16_t bit = BitOf(kind, p.trigger);
    bool wa = Wants(p.a, bit), wb = Wants(p.b, bit);
    if (wa || wb) QueueEvent(kind, p, wa, wb, withPoints);
}

void ContactTracker::CollectStepEvents() {
    if (!delivering_ && next_ >= events_.size()) {
        events_.clear();
        points_.clear();
        next_ = 0;
    }
    // Exits first, so a handler sees a contact (or a trigger turned solid) end before the
    // next one begins.
    for (const IndexEntry& entry : index_) {
        const Pair& p = pool_[entry.slot];
        if (p.touching != 0 || p.began || !p.announced) continue;
        QueueIfWanted(Kind::Exit, p, false);
    }
    // Where no component handles stays at all (the game's items only listen for landings),
    // the touching pairs are not even asked.
    const bool collisionStays = Component::SomeoneHandles(kCallsCollisionStay2D);
    const bool triggerStays = Component::SomeoneHandles(kCallsTriggerStay2D);
    size_t write = 0;
    for (size_t i = 0; i < index_.size(); ++i) {
        IndexEntry entry = index_[i];
        Pair& p = pool_[entry.slot];
        if (p.began) {
            QueueIfWanted(Kind::Enter, p, true);
            // Began and ended within the step (a fast bounce): its exit follows its enter.
            if (p.touching == 0) QueueIfWanted(Kind::Exit, p, false);
            p.began = false;
            p.announced = true;
        } else if (p.touching > 0 && (p.trigger ? triggerStays : collisionStays) && (Awake(p.a) || Awake(p.b))) {
            // Two sleeping sides (or a sleeper on static ground) are left alone, as a settled
            // pile should cost nothing.
            QueueIfWanted(Kind::Stay, p, true);
        }
        if (p.touching == 0) {
            FreeSlot(entry.slot);
            continue;
        }
        index_[write++] = entry;
    }
    index_.resize(write);
}

void ContactTracker::ColliderLeaving(Collider2D* collider, bool notify) {
    size_t write = 0;
    const size_t queuedBefore = events_.size();
    for (size_t i = 0; i < index_.size(); ++i) {
        IndexEntry entry = index_[i];
        Pair& p = pool_[entry.slot];
        if (p.a != collider && p.b != collider) {
            index_[write++] = entry;
            continue;
        }
        if (notify && p.announced) QueueIfWanted(Kind::Exit, p, false);
        FreeSlot(entry.slot);
    }
    index_.resize(write);
    if (events_.size() != queuedBefore) Deliver();
}

void ContactTracker::Forget(const Collider2D* collider) {
    size_t write = 0;
    for (size_t i = 0; i < index_.size(); ++i) {
        IndexEntry entry = index_[i];
        const Pair& p = pool_[entry.slot];
        if (p.a == collider || p.b == collider)
            FreeSlot(entry.slot);
        else
            index_[write++] = entry;
    }
    index_.resize(write);
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i].a == collider || events_[i].b == collider) events_[i].a = events_[i].b = nullptr;
}

void ContactTracker::Deliver() {
    // A handler that disables a collider queues its exits; the loop below reaches them.
    if (delivering_) return;
    delivering_ = true;
    while (next_ < events_.size()) {
        Event e = events_[next_++];
        if (!e.a || !e.b) continue;
        Send(e, true);
        // The first side's handlers may have freed the second (a scene loaded in a handler).
        if (events_[next_ - 1].a) Send(e, false);
    }
    events_.clear();
    points_.clear();
    next_ = 0;
    delivering_ = false;
}

void ContactTracker::Send(const Event& e, bool sideA) {
    if (!(sideA ? e.wantedA : e.wantedB)) return;
    Collider2D* self = sideA ? e.a : e.b;
    Collider2D* other = sideA ? e.b : e.a;
    GameObject* objects[2] = {self->gameObject(), nullptr};
    Collider2D::ListenerCache* caches[2] = {&self->ownListeners_, &self->bodyListeners_};
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != objects[0])
        objects[1] = rb->gameObject();

    // Handlers may add or remove components: call a list taken first, skipping what went.
    const uint16_t bit = BitOf(e.kind, e.trigger);
    receivers_.clear();
    for (int side = 0; side < 2; ++side) {
        GameObject* object = objects[side];
        if (!object || object->retired()) continue;
        const uint64_t mask = Listeners(object, *caches[side]).mask;
        const auto& components = object->components();
        for (size_t i = 0; i < components.size(); ++i) {
            if (!((mask >> std::min<size_t>(i, 63)) & 1u)) continue;
            Component* c = components[i].get();
            if (c->callbacks() & bit) receivers_.push_back(c);
        }
    }
    if (receivers_.empty()) return;

    if (!e.trigger) {
        collision_.collider_ = other;
        collision_.otherCollider_ = self;
        collision_.rigidbody_ = other->attachedRigidbody();
        collision_.otherRigidbody_ = self->attachedRigidbody();
        collision_.relativeVelocity_ = sideA ? e.relativeVelocity : -e.relativeVelocity;
        collision_.contacts_.clear();
        for (uint32_t i = 0; i < e.pointCount; ++i) {
            ContactPoint2D point = points_[e.firstPoint + i];
            // Stored from a to b; the receiver sees the push it gets, from the other side.
            if (sideA) point.normal = -point.normal;
            point.collider = other;
            point.otherCollider = self;
            collision_.contacts_.push_back(point);
        }
    }

    // Disabled components get them too, so a handler can switch itself back on. Deliveries
    // never nest, so the copy stays as it is while the handlers run.
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i];
        if (c->retired()) continue;
        ++handlerCalls_;
        if (e.trigger) {
            switch (e.kind) {
                case Kind::Enter:
                    Runtime::SafeCall(c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
                    break;
                case Kind::Stay:
                    Runtime::SafeCall(c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(other); });
                    break;
                case Kind::Exit:
                    Runtime::SafeCall(c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
                    break;
            }
        } else {
            switch (e.kind) {
                case Kind::Enter:
                    Runtime::SafeCall(c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(collision_); });
                    break;
                case Kind::Stay:
                    Runtime::SafeCall(c, "OnCollisionStay2D", [&] { c->OnCollisionStay2D(collision_); });
                    break;
                case Kind::Exit:
                    Runtime::SafeCall(c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(collision_); });
                    break;
            }
        }
    }
}

}  // namespace engine
