#pragma once
#include <limits>
#include <span>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/vector2.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/raycast_hit_2d.h"

namespace engine {

class Collider2D;

// The 2D physics world as game code sees it: settings, the simulation switch and queries.
//
// Queries: every one takes a layer mask (default: all but "Ignore Raycast") and an optional
// depth range on the colliders' z. Triggers are hit unless queriesHitTriggers is off; rays
// and casts that start inside a collider hit it at distance 0 unless queriesStartInColliders
// is off. Overlap results come in the colliders' creation order; cast results by distance
// (then creation order), one hit per collider. A cast with a zero direction is an overlap of
// its shape at the start. The All forms return new vectors; the NonAlloc forms fill the
// caller's buffer (up to its size) and return the count. Before a query, moved transforms
// and changed fields are pushed into the world (autoSyncTransforms).
class Physics2D {
public:
    static constexpr int kDefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
    static constexpr int kAllLayers = LayerMask::kAllLayers;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Which colliders a query may report, beside its layer mask: asked before a collider's
    // shape is measured, so what it turns away costs nothing more.
    using ColliderTest = bool (*)(const Collider2D& collider);

    // --- settings ---
    static inline bool queriesHitTriggers = true;
    static inline bool queriesStartInColliders = true;
    static inline bool autoSyncTransforms = true;

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // Off: no step runs and bodies keep their state; FixedUpdate and WaitForFixedUpdate go on.
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    // One step of `step` seconds with its callbacks, whether or not automatic simulation is on.
    static bool Simulate(float step);
    static void SyncTransforms();

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void SetLayerCollisionMask(int layer, int mask);
    static int GetLayerCollisionMask(int layer);
    // For this pair only, until either collider leaves the world (disabled or destroyed).
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider2D* a, Collider2D* b);
    // Every setting back to its default; Runtime::Reset does this too.
    static void ResetSettings();

    // --- overlaps ---
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                    float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kDefaultRaycastLayers,
                                                    float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results,
                                    int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                    float maxDepth = kInfinity);

    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kDefaultRaycastLayers,
                                     float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = kDefaultRaycastLayers,
                                                     float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                     float maxDepth = kInfinity);

    // `angle` in degrees.
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = kDefaultRaycastLayers,
                                  float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                                  float maxDepth = kInfinity);
    static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                                  int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                  float maxDepth = kInfinity);

    // A capsule of total `size` whose round ends lie along `direction` before the angle.
    static Collider2D* OverlapCapsule(Vector2 point, Vector2 size, CapsuleDirection2D direction, float angle,
                                      int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                      float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapCapsuleAll(Vector2 point, Vector2 size, CapsuleDirection2D direction,
                                                      float angle, int layerMask = kDefaultRaycastLayers,
                                                      float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int OverlapCapsuleNonAlloc(Vector2 point, Vector2 size, CapsuleDirection2D direction, float angle,
                                      std::span<Collider2D*> results, int layerMask = kDefaultRaycastLayers,
                                      float minDepth = -kInfinity, float maxDepth = kInfinity);

    // The axis-aligned box between two opposite corners, given in any order.
    static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask = kDefaultRaycastLayers,
                                   float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapAreaAll(Vector2 pointA, Vector2 pointB,
                                                   int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                                   float maxDepth = kInfinity);
    static int OverlapAreaNonAlloc(Vector2 pointA, Vector2 pointB, std::span<Collider2D*> results,
                                   int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                   float maxDepth = kInfinity);

    // --- rays ---
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                float maxDepth = kInfinity);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                                float maxDepth = kInfinity);
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = kInfinity, int layerMask = kDefaultRaycastLayers,
                               float minDepth = -kInfinity, float maxDepth = kInfinity);

    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = kDefaultRaycastLayers,
                                 float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = kDefaultRaycastLayers,
                                                 float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int LinecastNonAlloc(Vector2 start, Vector2 end, std::span<RaycastHit2D> results,
                                int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                float maxDepth = kInfinity);

    // --- shape casts ---
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                   float maxDepth = kInfinity);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                                   float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                  float minDepth = -kInfinity, float maxDepth = kInfinity);

    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                                float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                               std::span<RaycastHit2D> results, float distance = kInfinity,
                               int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                               float maxDepth = kInfinity);
    // The same, reporting only the colliders `accept` lets through; the hits that remain come in
    // the order they have among all hits.
    static int BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                               std::span<RaycastHit2D> results, float distance, int layerMask, ColliderTest accept);

    static RaycastHit2D CapsuleCast(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection, float angle,
                                    Vector2 direction, float distance = kInfinity,
                                    int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                    float maxDepth = kInfinity);
    static std::vector<RaycastHit2D> CapsuleCastAll(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection,
                                                    float angle, Vector2 direction, float distance = kInfinity,
                                                    int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                                    float maxDepth = kInfinity);
    static int CapsuleCastNonAlloc(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection, float angle,
                                   Vector2 direction, std::span<RaycastHit2D> results, float distance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                                   float maxDepth = kInfinity);
};

}  // namespace engine
