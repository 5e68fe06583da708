/*
 * Answers point, shape, ray and sweep queries against the colliders of the one physics world, and
 * passes the global physics settings on to it. A query builds a filter plus a shape or cast
 * request, wraps them in a collector and hands that to RunOverlap or RunCast. Those sync
 * transforms if asked, clear a static scratch list, let the collector fill it from the broad phase
 * and exact tests, then sort it and drop duplicates. The public variants differ in how they take
 * the result out: the first entry, a new vector, or a copy into the caller's span. The scratch
 * lists are shared, so a result must be taken out before the next query starts.
 */
#include "engine/physics/physics_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_distance.h"

namespace engine {

using physics_math::FromB2;
using physics_math::ToB2;

namespace {

// Box2D works in floats, so an endless ray is cut here; hits far out are then measured again
// with a short ray so their distance keeps its precision.
constexpr float kMaxCastDistance = 1.0e5f;
// Hits at this distance or nearer keep the first cast's result. Each one beyond it costs a second
// cast, one unit longer than the distance found.
constexpr float kRefineBeyond = 100.0f;

// Decides which fixtures count, before any exact geometry is tested. The trigger setting is copied
// in when the filter is made, so one query uses one value throughout.
struct QueryFilter {
    int mask;
    float minDepth;
    float maxDepth;
    bool triggers;
    // Optional last test. It runs on colliders whose broad-phase box was met, so it can see ones
    // the query does not touch, and it runs again for each further fixture of the same collider.
    // It must not start a query itself, since that would clear the scratch list being filled.
    Physics2D::ColliderTest accept = nullptr;

    bool Accept(const b2Fixture* f) const {
        const Collider2D* c = Collider2D::OwnerOf(f);
        // Later code uses the owner without a null check, so fixtures with no owner have to stop
        // here.
        if (!c || c->retired()) return false;
        // Bit n of the mask stands for layer n: mask 5 takes layers 0 and 2, as 5 >> 2 is 1, but
        // not layer 1, as 5 >> 1 is 2 with its low bit clear. The unsigned cast keeps the shift
        // well defined for masks with bit 31 set, such as -1.
        if (!((static_cast<uint32_t>(mask) >> c->gameObject()->layer()) & 1u)) return false;
        if (!triggers && f->IsSensor()) return false;
        // One finite limit is enough to turn the depth test on, and both ends are inclusive. With
        // the range open at both ends the position is not read at all.
        if (std::isfinite(minDepth) || std::isfinite(maxDepth)) {
            float z = c->transform()->position().z;
            if (z < minDepth || z > maxDepth) return false;
        }
        return !accept || accept(*c);
    }
};

// Leaves accept at its null default, so depth, layer and trigger state alone decide.
QueryFilter MakeFilter(int mask, float minDepth, float maxDepth) {
    return {mask, minDepth, maxDepth, Physics2D::queriesHitTriggers};
}

// The infinite range switches the depth test off in Accept, leaving the callback as the extra
// condition.
QueryFilter MakeFilter(int mask, Physics2D::ColliderTest accept) {
    return {mask, -Physics2D::kInfinity, Physics2D::kInfinity, Physics2D::queriesHitTriggers, accept};
}

// Has to run before the broad phase is read, or the query could meet bodies that lag behind their
// transforms. With autoSyncTransforms off nothing is synced here, and the caller picks the moment
// through SyncTransforms.
PhysicsWorld& Prepare() {
    PhysicsWorld& world = PhysicsWorld::Get();
    if (Physics2D::autoSyncTransforms) world.SyncTransforms();
    return world;
}

// The queries go to the broad phase directly rather than through b2World, because its callbacks
// hand over the proxy and with it the child index that the exact tests need.
const b2BroadPhase& BroadPhase(PhysicsWorld& w) { return w.world().GetContactManager().m_broadPhase; }

// Up to three convex parts in a local frame: a capsule is a box and two circles.
struct QueryShape {
    // Parts live in the local frame and xf places them all, so moving the shape means changing xf
    // alone.
    b2CircleShape circles[2];
    b2PolygonShape box;
    uint8_t kinds[3] = {};  // 0 and 1: circles[k]; 2: box (indices, so copies stay whole)
    int count = 0;
    b2Transform xf;

    // Valid for i below count only; the remaining kinds entries are zero and would name the first
    // circle.
    const b2Shape* part(int i) const { return kinds[i] == 2 ? static_cast<const b2Shape*>(&box) : &circles[kinds[i]]; }

    // World box around all parts, moved by shift. CollectCast uses the shift to get the box at the
    // far end of a sweep.
    b2AABB Bounds(b2Vec2 shift = {0, 0}) const {
        b2AABB total;
        // Starts inside out, so that the first Combine takes over the part's box unchanged. With
        // no parts it would stay that way, which is why the collectors return early when count is
        // 0.
        total.lowerBound.Set(INFINITY, INFINITY);
        total.upperBound.Set(-INFINITY, -INFINITY);
        b2Transform moved(xf.p + shift, xf.q);
        for (int i = 0; i < count; ++i) {
            b2AABB partBounds;
            part(i)->ComputeAABB(&partBounds, moved, 0);
            total.Combine(partBounds);
        }
        return total;
    }
};

// A negative radius counts as its absolute value, and a NaN one becomes 0 because fmax picks the
// number. Radius 0 is a valid query for a single point.
QueryShape MakeCircle(Vector2 center, float radius) {
    QueryShape s;
    s.circles[0].m_p.SetZero();
    s.circles[0].m_radius = std::fmax(0.0f, std::fabs(radius));
    s.kinds[s.count++] = 0;
    s.xf.Set(ToB2(center), 0.0f);
    return s;
}

// Takes half extents and centres the box on the local origin. There is one box slot, so a second
// call on the same shape would overwrite the first box.
void AddBox(QueryShape& s, float hx, float hy) {
    // A box of no width would have no edge normals; keep it a hair thick.
    s.box.SetAsBox(std::fmax(hx, 1e-5f), std::fmax(hy, 1e-5f));
    s.box.m_radius = 0.0f;  // exact outline, like the colliders' own test
    s.kinds[s.count++] = 2;
}

// Size is the full width and height, and its sign is dropped: size (-2, 1) gives half extents 1
// and 0.5. The angle arrives in degrees and Box2D wants radians.
QueryShape MakeBox(Vector2 center, Vector2 size, float angleDegrees) {
    QueryShape s;
    AddBox(s, std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
    s.xf.Set(ToB2(center), angleDegrees * Mathf::Deg2Rad);
    return s;
}

// Builds a circle at each end of the straight part and a box between them. A vertical capsule of
// size (1, 3) has r = 0.5 and half = 1.5 - 0.5 = 1: circles at y = 1 and y = -1, and a box with
// half extents 0.5 and 1.
QueryShape MakeCapsule(Vector2 center, Vector2 size, CapsuleDirection2D direction, float angleDegrees) {
    QueryShape s;
    bool vertical = direction == CapsuleDirection2D::Vertical;
    float across = std::fabs(vertical ? size.x : size.y);
    float along = std::fabs(vertical ? size.y : size.x);
    float r = across * 0.5f;
    // A vertical size of (2, 1) gives 0.5 - 1, clamped to 0, so the shape becomes one circle of
    // radius 1.
    float half = std::fmax(0.0f, along * 0.5f - r);  // straight part; none when shorter than wide
    for (int i = 0; i < 2; ++i) {
        float sign = i == 0 ? 1.0f : -1.0f;
        s.circles[i].m_radius = r;
        s.circles[i].m_p = vertical ? b2Vec2(0.0f, sign * half) : b2Vec2(sign * half, 0.0f);
        s.kinds[s.count++] = static_cast<uint8_t>(i);
        // Without a straight part both circles would sit at the same place, so one is enough and
        // the box is left out too.
        if (half == 0.0f) break;
    }
    if (half > 0.0f) AddBox(s, vertical ? r : half, vertical ? half : r);
    s.xf.Set(ToB2(center), angleDegrees * Mathf::Deg2Rad);
    return s;
}

// Room for the most a query meets in a crowded field, made with the first query.
constexpr size_t kScratchRoom = 256;

// Shared by the overlap queries and by CollectRay's test at the ray's start. The list keeps its
// capacity between queries, so it touches the heap again only when a query finds more entries than
// it has had room for.
std::vector<Collider2D*>& OverlapScratch() {
    static std::vector<Collider2D*> scratch = [] {
        std::vector<Collider2D*> v;
        v.reserve(kScratchRoom);
        return v;
    }();
    return scratch;
}

// A collider with several fixtures or child shapes is collected once for each one met. Sorting by
// sequence puts those copies side by side, which unique needs, and gives results an order that
// does not depend on the broad-phase tree.
void SortByCreation(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->sequence() < b->sequence(); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Finds colliders whose fixtures contain p. Box2D's edge shapes contain no point, so colliders
// built from them alone are not reported here.
void CollectPoint(PhysicsWorld& w, b2Vec2 p, const QueryFilter& filter, std::vector<Collider2D*>& out) {
    // The broad phase calls QueryCallback for each proxy whose box meets the query box. Those
    // boxes are larger than the shapes, so the exact test has to follow.
    struct Callback {
        const b2BroadPhase& bp;
        b2Vec2 p;
        const QueryFilter& filter;
        std::vector<Collider2D*>& out;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
            if (filter.Accept(proxy->fixture) && proxy->fixture->TestPoint(p))
                out.push_back(Collider2D::OwnerOf(proxy->fixture));
            // True keeps the search going; false would stop it at the first proxy.
            return true;
        }
    } cb{BroadPhase(w), p, filter, out};
    b2AABB box;
    // A box of no size is enough, since the tree only checks whether boxes touch.
    box.lowerBound = p;
    box.upperBound = p;
    BroadPhase(w).Query(&cb, box);
}

// The query shape overlaps if any one of its parts does. The child index picks one piece of a
// fixture that holds several, such as one edge of a chain.
bool Overlaps(const QueryShape& shape, const b2Fixture* f, int child) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int i = 0; i < shape.count; ++i)
        if (MeasureGap(shape.part(i), 0, shape.xf, f->GetShape(), child, xf).overlapped) return true;
    return false;
}

// Same two steps as CollectPoint, with the shape's bounds as the query box and MeasureGap as the
// exact test.
void CollectShape(PhysicsWorld& w, const QueryShape& shape, const QueryFilter& filter, std::vector<Collider2D*>& out) {
    if (shape.count == 0) return;
    struct Callback {
        const b2BroadPhase& bp;
        const QueryShape& shape;
        const QueryFilter& filter;
        std::vector<Collider2D*>& out;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
            if (filter.Accept(proxy->fixture) && Overlaps(shape, proxy->fixture, proxy->childIndex))
                out.push_back(Collider2D::OwnerOf(proxy->fixture));
            return true;
        }
    } cb{BroadPhase(w), shape, filter, out};
    BroadPhase(w).Query(&cb, shape.Bounds());
}

// --- casts ----------------------------------------------------------------------------------

struct CastHit {
    // Not null, because Accept turns away fixtures without an owner; SortHits and ToHit rely on
    // that.
    Collider2D* collider;
    float distance;
    b2Vec2 point;
    b2Vec2 normal;
};

// Kept apart from OverlapScratch because CollectRay fills both during one cast.
std::vector<CastHit>& HitScratch() {
    static std::vector<CastHit> scratch = [] {
        std::vector<CastHit> v;
        v.reserve(kScratchRoom);
        return v;
    }();
    return scratch;
}

struct CastRequest {
    b2Vec2 origin;
    b2Vec2 direction;  // unit, or zero for an overlap
    float length;      // what fractions are measured against
    bool overlapOnly;
};

// Cleans up a cast's input so that the collectors need not check it. Direction (3, 4) has
// magnitude 5 and becomes (0.6, 0.8), so its length does not affect how far the cast goes.
CastRequest MakeRequest(Vector2 origin, Vector2 direction, float distance) {
    CastRequest r;
    r.origin = ToB2(origin);
    float m = direction.magnitude();
    // A tiny or non-finite direction cannot be normalised. It becomes zero and the cast turns into
    // an overlap test at the origin.
    bool hasDirection = m > 1e-5f && std::isfinite(m);
    r.direction = hasDirection ? b2Vec2(direction.x / m, direction.y / m) : b2Vec2(0.0f, 0.0f);
    // NaN and negative distances become 0, and infinity becomes kMaxCastDistance. Hit fractions
    // refer to this limited length, not to the distance passed in.
    r.length = std::isnan(distance) ? 0.0f : std::fmin(std::fmax(distance, 0.0f), kMaxCastDistance);
    r.overlapOnly = !hasDirection || r.length == 0.0f;
    return r;
}

// Keeps each collider's nearest hit, ordered by distance then creation.
void SortHits(std::vector<CastHit>& hits) {
    // Groups hits by collider with the nearest first, because unique keeps the first of each run.
    // A at 5, A at 2 and B at 1 become A 2, A 5, B 1, then A 2, B 1, and the last sort gives B 1,
    // A 2.
    std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
        if (a.collider != b.collider) return a.collider->sequence() < b.collider->sequence();
        return a.distance < b.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const CastHit& a, const CastHit& b) { return a.collider == b.collider; }),
               hits.end());
    // One hit per collider now, so distance then creation is a total order: a plain sort
    // gives the stable one's order without the buffer it takes from the heap at every cast.
    std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->sequence() < b.collider->sequence();
    });
}

// Measures from a circle of radius 0 at p to get the closest point on the fixture's child. If p is
// already inside or touching, p itself is the answer.
b2Vec2 NearestOnFixture(const b2Fixture* f, int child, b2Vec2 p) {
    b2CircleShape probe;
    probe.m_radius = 0.0f;
    probe.m_p = p;
    ShapeGap g =
        MeasureGap(f->GetShape(), child, f->GetBody()->GetTransform(), &probe, 0, b2Transform(b2Vec2_zero, b2Rot(0)));
    return g.overlapped ? p : g.pointA;
}

// Gathers hits in two passes: colliders that contain the origin, then those the ray meets. A
// collider found by both ends up with its distance 0 entry, since SortHits keeps the nearest.
void CollectRay(PhysicsWorld& w, const CastRequest& r, const QueryFilter& filter, std::vector<CastHit>& out) {
    if (Physics2D::queriesStartInColliders) {
        auto& inside = OverlapScratch();
        inside.clear();
        CollectPoint(w, r.origin, filter, inside);
        SortByCreation(inside);
        // There is no surface to take a normal from at the start, so it points back along the ray.
        // With no direction it is zero.
        for (Collider2D* c : inside) out.push_back({c, 0.0f, r.origin, -r.direction});
    }
    // Box2D's tree needs a ray of some length, so a zero one must not reach it.
    if (r.overlapOnly) return;
    struct Callback {
        const b2BroadPhase& bp;
        const CastRequest& r;
        const QueryFilter& filter;
        std::vector<CastHit>& out;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
            const b2Fixture* f = proxy->fixture;
            // The returned value becomes the ray's new limit. Handing back the current one leaves
            // the ray as it was, while 0 would end the search.
            if (!filter.Accept(f)) return input.maxFraction;
            b2RayCastOutput hit;
            if (!f->RayCast(&hit, input, proxy->childIndex)) return input.maxFraction;
            // The direction is a unit vector and the input spans r.length, so fraction times
            // length is the distance in world units.
            float distance = hit.fraction * r.length;
            if (distance > kRefineBeyond) {
                // A hit found at 500 is cast again with a ray 501 long. The spare unit keeps the
                // surface within reach if the first distance came out slightly short.
                b2RayCastInput near{r.origin, r.origin + (distance + 1.0f) * r.direction, 1.0f};
                b2RayCastOutput again;
                if (f->RayCast(&again, near, proxy->childIndex)) {
                    // The second fraction is measured against the shorter ray, so it is scaled by
                    // that length. The fmin stops the spare unit from pushing a hit past the
                    // requested distance. If the second ray misses, the first result stands.
                    distance = std::fmin(again.fraction * (distance + 1.0f), r.length);
                    hit.normal = again.normal;
                }
            }
            out.push_back({Collider2D::OwnerOf(f), distance, r.origin + distance * r.direction, hit.normal});
            return input.maxFraction;  // not clipped: every collider along the ray is wanted
        }
    } cb{BroadPhase(w), r, filter, out};
    b2RayCastInput input{r.origin, r.origin + r.length * r.direction, 1.0f};
    BroadPhase(w).RayCast(&cb, input);
}

// Sweeps the shape from the origin along the request and records at most one hit per proxy. The
// shape is taken by value because its position is overwritten here.
void CollectCast(PhysicsWorld& w, QueryShape shape, const CastRequest& r, const QueryFilter& filter,
                 std::vector<CastHit>& out) {
    if (shape.count == 0) return;
    // The request's origin decides where the sweep starts, whatever centre the shape was made
    // with; its rotation is kept.
    shape.xf.p = r.origin;
    struct Callback {
        const b2BroadPhase& bp;
        const QueryShape& shape;
        const CastRequest& r;
        const QueryFilter& filter;
        std::vector<CastHit>& out;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
            const b2Fixture* f = proxy->fixture;
            if (!filter.Accept(f)) return true;
            Collider2D* collider = Collider2D::OwnerOf(f);
            // The sweep below is for shapes that start apart, so overlap has to be settled first.
            if (Overlaps(shape, f, proxy->childIndex)) {
                // Started inside: a hit at the start, or nothing at all when that is off.
                if (Physics2D::queriesStartInColliders)
                    out.push_back({collider, 0.0f, NearestOnFixture(f, proxy->childIndex, r.origin), -r.direction});
                return true;
            }
            if (r.overlapOnly) return true;
            bool found = false;
            CastHit best{collider, INFINITY, {0, 0}, {0, 0}};
            // Parts are swept one by one and the earliest contact wins: if a capsule's circle hits
            // at 2 and its box at 2.3, the hit is at 2.
            for (int i = 0; i < shape.count; ++i) {
                float length = r.length;
                b2ShapeCastInput input;
                // The fixture is A and stays put, the query part is B and moves. That makes lambda
                // the share of the query's own path covered before contact.
                input.proxyA.Set(f->GetShape(), proxy->childIndex);
                input.proxyB.Set(shape.part(i), 0);
                input.transformA = f->GetBody()->GetTransform();
                input.transformB = shape.xf;
                input.translationB = length * r.direction;
                b2ShapeCastOutput hit;
                if (!b2ShapeCast(&hit, &input)) continue;
                float distance = hit.lambda * length;
                if (distance > kRefineBeyond) {
                    // Same refinement as for rays: sweep again over a path one unit longer than
                    // the hit, and keep the first result if that finds nothing.
                    float shorter = distance + 1.0f;
                    input.translationB = shorter * r.direction;
                    b2ShapeCastOutput again;
                    if (b2ShapeCast(&again, &input)) {
                        hit = again;
                        // Scaled by shorter, not length, since the second lambda is a share of the
                        // shorter path.
                        distance = again.lambda * shorter;
                    }
                }
                if (distance < best.distance) {
                    best.distance = distance;
                    best.point = hit.point;
                    best.normal = hit.normal;
                    found = true;
                }
            }
            if (found) out.push_back(best);
            return true;
        }
    } cb{BroadPhase(w), shape, r, filter, out};
    b2AABB box = shape.Bounds();
    // The shape moves straight and does not turn, so the box around its start and end covers the
    // whole path. A box 1 wide cast 10 to the right from x = 0 searches x from -0.5 to 10.5. On a
    // slanted path the box also takes in colliders off to the side, which the exact sweep rejects.
    if (!r.overlapOnly) box.Combine(shape.Bounds(r.length * r.direction));
    BroadPhase(w).Query(&cb, box);
}

// Converts an internal hit to the public form. Pass the request that produced the hit, as the
// fraction and centroid are worked out from it.
RaycastHit2D ToHit(const CastHit& h, const CastRequest& r, bool ray) {
    RaycastHit2D hit;
    hit.collider = h.collider;
    hit.rigidbody = h.collider->attachedRigidbody();
    // A collider attached to a body reports the body's transform, which may belong to another
    // object than the collider's own.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : h.collider->transform();
    hit.point = FromB2(h.point);
    hit.normal = FromB2(h.normal);
    hit.distance = h.distance;
    // The guard avoids dividing by zero for casts of no length. A ray with no limit that hits at
    // 50 reports 50 / 100000 = 0.0005.
    hit.fraction = r.length > 0.0f ? h.distance / r.length : 0.0f;
    // For a swept shape this is where its centre stands at contact, while a ray has no extent and
    // uses the hit point.
    hit.centroid = ray ? hit.point : FromB2(r.origin + h.distance * r.direction);
    return hit;
}

// --- shared front ends ----------------------------------------------------------------------

template <typename Collect>
std::vector<Collider2D*>& RunOverlap(Collect&& collect) {
    // Prepare comes first so that syncing is done before the list is filled. The returned
    // reference is the scratch list itself and holds only until the next query clears it.
    PhysicsWorld& w = Prepare();
    auto& v = OverlapScratch();
    v.clear();
    collect(w, v);
    SortByCreation(v);
    return v;
}

Collider2D* First(const std::vector<Collider2D*>& v) { return v.empty() ? nullptr : v.front(); }

// Copies as many as fit and returns that number, not the number found: 5 colliders and a span of 3
// give 3. A full span may therefore mean there were more.
int CopyOut(const std::vector<Collider2D*>& v, std::span<Collider2D*> out) {
    size_t n = std::min(v.size(), out.size());
    std::copy_n(v.begin(), n, out.begin());
    return static_cast<int>(n);
}

// The cast version of RunOverlap. The hits come back nearest first with one per collider, which
// FirstHit and CopyHits depend on.
template <typename Collect>
std::vector<CastHit>& RunCast(Collect&& collect) {
    PhysicsWorld& w = Prepare();
    auto& hits = HitScratch();
    hits.clear();
    collect(w, hits);
    SortHits(hits);
    return hits;
}

// No hit gives a default-made RaycastHit2D.
RaycastHit2D FirstHit(const std::vector<CastHit>& hits, const CastRequest& r, bool ray) {
    return hits.empty() ? RaycastHit2D{} : ToHit(hits.front(), r, ray);
}

std::vector<RaycastHit2D> AllHits(const std::vector<CastHit>& hits, const CastRequest& r, bool ray) {
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (const CastHit& h : hits) out.push_back(ToHit(h, r, ray));
    return out;
}

// Only the hits that fit are converted. They are the nearest ones, since the list is already
// sorted.
int CopyHits(const std::vector<CastHit>& hits, const CastRequest& r, bool ray, std::span<RaycastHit2D> out) {
    size_t n = std::min(hits.size(), out.size());
    for (size_t i = 0; i < n; ++i) out[i] = ToHit(hits[i], r, ray);
    return static_cast<int>(n);
}

}  // namespace

// --- settings -------------------------------------------------------------------------------

Vector2 Physics2D::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics2D::SetGravity(Vector2 g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics2D::autoSimulation() { return PhysicsWorld::Get().autoSimulation(); }
void Physics2D::SetAutoSimulation(bool on) { PhysicsWorld::Get().SetAutoSimulation(on); }
bool Physics2D::Simulate(float step) { return PhysicsWorld::Get().Simulate(step); }
void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// The world stores which layers do collide, so the flag is inverted here and again in
// GetIgnoreLayerCollision.
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().SetLayersCollide(layerA, layerB, !ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    ASSERT(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32, "layers are 0..31");
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}
// Masks are int in this interface and unsigned in the world. The casts keep the bits, so -1 means
// all 32 layers in both directions.
void Physics2D::SetLayerCollisionMask(int layer, int mask) {
    PhysicsWorld::Get().SetLayerCollisionMask(layer, static_cast<uint32_t>(mask));
}
int Physics2D::GetLayerCollisionMask(int layer) {
    ASSERT(layer >= 0 && layer < 32, "layers are 0..31");
    return static_cast<int>(PhysicsWorld::Get().layerCollisionMask(layer));
}
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    PhysicsWorld::Get().SetIgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(Collider2D* a, Collider2D* b) { return PhysicsWorld::Get().IgnoresCollision(a, b); }

void Physics2D::ResetSettings() { PhysicsWorld::Get().ResetSettings(); }

// --- overlaps -------------------------------------------------------------------------------

namespace {
// The lambda holds copies of the point and filter, so it does not depend on the temporaries it was
// made from.
auto PointCollector(Vector2 point, const QueryFilter& f) {
    return [point, f](PhysicsWorld& w, std::vector<Collider2D*>& v) { CollectPoint(w, ToB2(point), f, v); };
}
auto ShapeCollector(const QueryShape& shape, const QueryFilter& f) {
    return [shape, f](PhysicsWorld& w, std::vector<Collider2D*>& v) { CollectShape(w, shape, f, v); };
}
// Accepts any two opposite corners: (3, 1) and (1, 5) give lo (1, 1) and hi (3, 5), hence a box
// centred at (2, 3) with size (2, 4).
QueryShape MakeArea(Vector2 a, Vector2 b) {
    Vector2 lo = Vector2::Min(a, b), hi = Vector2::Max(a, b);
    return MakeBox((lo + hi) * 0.5f, hi - lo, 0.0f);
}
}  // namespace

// With several matches the collider created first is returned, because RunOverlap sorts by
// creation.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    return First(RunOverlap(PointCollector(point, MakeFilter(layerMask, minDepth, maxDepth))));
}
// Returning by value copies the scratch list, so the caller's vector is unaffected by later
// queries.
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    return RunOverlap(PointCollector(point, MakeFilter(layerMask, minDepth, maxDepth)));
}
// Needs no heap memory as long as the scratch list has room. When the span is too small, the
// colliders created last are left out.
int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results, int layerMask, float minDepth,
                                    float maxDepth) {
    return CopyOut(RunOverlap(PointCollector(point, MakeFilter(layerMask, minDepth, maxDepth))), results);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask, float minDepth, float maxDepth) {
    return First(RunOverlap(ShapeCollector(MakeCircle(point, radius), MakeFilter(layerMask, minDepth, maxDepth))));
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask, float minDepth,
                                                     float maxDepth) {
    return RunOverlap(ShapeCollector(MakeCircle(point, radius), MakeFilter(layerMask, minDepth, maxDepth)));
}
int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask,
                                     float minDepth, float maxDepth) {
    return CopyOut(RunOverlap(ShapeCollector(MakeCircle(point, radius), MakeFilter(layerMask, minDepth, maxDepth))),
                   results);
}

// Point is the centre of the box, size its full extents and angle its rotation in degrees.
Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask, float minDepth,
                                  float maxDepth) {
    return First(RunOverlap(ShapeCollector(MakeBox(point, size, angle), MakeFilter(layerMask, minDepth, maxDepth))));
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask,
                                                  float minDepth, float maxDepth) {
    return RunOverlap(ShapeCollector(MakeBox(point, size, angle), MakeFilter(layerMask, minDepth, maxDepth)));
}
int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                                  int layerMask, float minDepth, float maxDepth) {
    return CopyOut(RunOverlap(ShapeCollector(MakeBox(point, size, angle), MakeFilter(layerMask, minDepth, maxDepth))),
                   results);
}

// Direction says which axis of size is the long one before the angle is applied.
Collider2D* Physics2D::OverlapCapsule(Vector2 point, Vector2 size, CapsuleDirection2D direction, float angle,
                                      int layerMask, float minDepth, float maxDepth) {
    return First(RunOverlap(
        ShapeCollector(MakeCapsule(point, size, direction, angle), MakeFilter(layerMask, minDepth, maxDepth))));
}
std::vector<Collider2D*> Physics2D::OverlapCapsuleAll(Vector2 point, Vector2 size, CapsuleDirection2D direction,
                                                      float angle, int layerMask, float minDepth, float maxDepth) {
    return RunOverlap(
        ShapeCollector(MakeCapsule(point, size, direction, angle), MakeFilter(layerMask, minDepth, maxDepth)));
}
int Physics2D::OverlapCapsuleNonAlloc(Vector2 point, Vector2 size, CapsuleDirection2D direction, float angle,
                                      std::span<Collider2D*> results, int layerMask, float minDepth, float maxDepth) {
    return CopyOut(RunOverlap(ShapeCollector(MakeCapsule(point, size, direction, angle),
                                             MakeFilter(layerMask, minDepth, maxDepth))),
                   results);
}

Collider2D* Physics2D::OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask, float minDepth, float maxDepth) {
    return First(RunOverlap(ShapeCollector(MakeArea(pointA, pointB), MakeFilter(layerMask, minDepth, maxDepth))));
}
std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask, float minDepth,
                                                   float maxDepth) {
    return RunOverlap(ShapeCollector(MakeArea(pointA, pointB), MakeFilter(layerMask, minDepth, maxDepth)));
}
int Physics2D::OverlapAreaNonAlloc(Vector2 pointA, Vector2 pointB, std::span<Collider2D*> results, int layerMask,
                                   float minDepth, float maxDepth) {
    return CopyOut(RunOverlap(ShapeCollector(MakeArea(pointA, pointB), MakeFilter(layerMask, minDepth, maxDepth))),
                   results);
}

// --- rays -----------------------------------------------------------------------------------

namespace {
// Copies the request, which the public methods use again afterwards to convert the hits.
auto RayCollector(const CastRequest& r, const QueryFilter& f) {
    return [r, f](PhysicsWorld& w, std::vector<CastHit>& hits) { CollectRay(w, r, f, hits); };
}
auto CastCollector(const QueryShape& shape, const CastRequest& r, const QueryFilter& f) {
    return [shape, r, f](PhysicsWorld& w, std::vector<CastHit>& hits) { CollectCast(w, shape, r, f, hits); };
}
// From (0, 0) to (3, 4) the length is 5 and the direction (0.6, 0.8). When both ends coincide the
// request becomes an overlap test at start.
CastRequest LineRequest(Vector2 start, Vector2 end) {
    Vector2 d = end - start;
    return MakeRequest(start, d, d.magnitude());
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth,
                                float maxDepth) {
    // The same request goes to the collector and to ToHit; another one there would give wrong
    // fractions.
    CastRequest r = MakeRequest(origin, direction, distance);
    return FirstHit(RunCast(RayCollector(r, MakeFilter(layerMask, minDepth, maxDepth))), r, true);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return AllHits(RunCast(RayCollector(r, MakeFilter(layerMask, minDepth, maxDepth))), r, true);
}
// Fills the span from the nearest hit outwards and returns how many were written.
int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                               int layerMask, float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return CopyHits(RunCast(RayCollector(r, MakeFilter(layerMask, minDepth, maxDepth))), r, true, results);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask, float minDepth, float maxDepth) {
    // The distance comes from the two ends, so a hit's fraction runs from 0 at start to 1 at end,
    // for lines within kMaxCastDistance.
    CastRequest r = LineRequest(start, end);
    return FirstHit(RunCast(RayCollector(r, MakeFilter(layerMask, minDepth, maxDepth))), r, true);
}
std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask, float minDepth,
                                                 float maxDepth) {
    CastRequest r = LineRequest(start, end);
    return AllHits(RunCast(RayCollector(r, MakeFilter(layerMask, minDepth, maxDepth))), r, true);
}
int Physics2D::LinecastNonAlloc(Vector2 start, Vector2 end, std::span<RaycastHit2D> results, int layerMask,
                                float minDepth, float maxDepth) {
    CastRequest r = LineRequest(start, end);
    return CopyHits(RunCast(RayCollector(r, MakeFilter(layerMask, minDepth, maxDepth))), r, true, results);
}

// --- shape casts ----------------------------------------------------------------------------

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask,
                                   float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    // The false tells ToHit that a shape was swept, so the centroid is the circle's centre at
    // contact, not the contact point.
    return FirstHit(RunCast(CastCollector(MakeCircle(origin, radius), r, MakeFilter(layerMask, minDepth, maxDepth))), r,
                    false);
}
std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int layerMask, float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return AllHits(RunCast(CastCollector(MakeCircle(origin, radius), r, MakeFilter(layerMask, minDepth, maxDepth))), r,
                   false);
}
int Physics2D::CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance, int layerMask, float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return CopyHits(RunCast(CastCollector(MakeCircle(origin, radius), r, MakeFilter(layerMask, minDepth, maxDepth))), r,
                    false, results);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int layerMask, float minDepth, float maxDepth) {
    // The angle turns the box only; the direction is given in world space and is not rotated with
    // it.
    CastRequest r = MakeRequest(origin, direction, distance);
    return FirstHit(RunCast(CastCollector(MakeBox(origin, size, angle), r, MakeFilter(layerMask, minDepth, maxDepth))),
                    r, false);
}
std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance, int layerMask, float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return AllHits(RunCast(CastCollector(MakeBox(origin, size, angle), r, MakeFilter(layerMask, minDepth, maxDepth))),
                   r, false);
}
int Physics2D::BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                               std::span<RaycastHit2D> results, float distance, int layerMask, float minDepth,
                               float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return CopyHits(RunCast(CastCollector(MakeBox(origin, size, angle), r, MakeFilter(layerMask, minDepth, maxDepth))),
                    r, false, results);
}

// Takes a test function in place of a depth range, so depth is not checked. A collider the
// function refuses is skipped and takes up no room in the span.
int Physics2D::BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                               std::span<RaycastHit2D> results, float distance, int layerMask, ColliderTest accept) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return CopyHits(RunCast(CastCollector(MakeBox(origin, size, angle), r, MakeFilter(layerMask, accept))), r, false,
                    results);
}

// Two directions are involved: capsuleDirection picks the capsule's long axis, direction is the
// way it travels.
RaycastHit2D Physics2D::CapsuleCast(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection, float angle,
                                    Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return FirstHit(RunCast(CastCollector(MakeCapsule(origin, size, capsuleDirection, angle), r,
                                          MakeFilter(layerMask, minDepth, maxDepth))),
                    r, false);
}
std::vector<RaycastHit2D> Physics2D::CapsuleCastAll(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection,
                                                    float angle, Vector2 direction, float distance, int layerMask,
                                                    float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return AllHits(RunCast(CastCollector(MakeCapsule(origin, size, capsuleDirection, angle), r,
                                         MakeFilter(layerMask, minDepth, maxDepth))),
                   r, false);
}
// As with the other casts into a span, one entry is written per collider, even if several parts of
// the capsule touch it.
int Physics2D::CapsuleCastNonAlloc(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection, float angle,
                                   Vector2 direction, std::span<RaycastHit2D> results, float distance, int layerMask,
                                   float minDepth, float maxDepth) {
    CastRequest r = MakeRequest(origin, direction, distance);
    return CopyHits(RunCast(CastCollector(MakeCapsule(origin, size, capsuleDirection, angle), r,
                                          MakeFilter(layerMask, minDepth, maxDepth))),
                    r, false, results);
}

}  // namespace engine
