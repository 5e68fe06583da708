#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/render/rect.h"
#include "game/core/execution_order.h"
#include "game/core/game_settings_scriptable.h"
#include "game/core/level_scriptable.h"

namespace engine {
class EdgeCollider2D;
class Transform;
}  // namespace engine

namespace game {

// The level's shape. It sits on the object that carries the outline art (a sprite-shape
// controller) and the edge collider that keeps the items in, registers itself as the level's
// outline and loads the level's settings asset, and derives from the edge collider the
// geometry the rest of the level needs: the dense outline for the mask and the water, the
// walls on horizontal scan lines and the centre path the camera follows on tall levels. It
// never changes the edge collider; the geometry is recomputed on every call and cached
// nowhere, so an edited outline is always read as it is now.
//
// It draws nothing and builds no mask. The members marked "authoring helper" serve level
// authoring and tests; play never calls them.
class LevelSettings : public engine::Behaviour {
public:
    // First of what the level controller needs awake (see game/core/execution_order.h).
    static constexpr int kExecutionOrder = execution_order::kLevelSettings;
    // The physics layer the level's walls are on; the wall scan sees nothing else.
    static constexpr const char* kBorderLayer = "Border";

    // The registered outline of the current scene; null when there is none. A second outline
    // enabled in the same scene neither registers nor loads.
    inline static engine::Ref<LevelSettings> THIS;

    // The level's settings asset, loaded when the outline registers; null when the content has
    // none for this level (the level controller must not start the level then).
    std::shared_ptr<::game::LevelScriptable> LevelScriptable;
    // The game settings asset, loaded when the scene starts while the game runs.
    std::shared_ptr<GameSettingsScriptable> gameSetting;

    // lifecycle
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Loads level `num`'s asset into LevelScriptable: "Levels/level<num>", or for 0 the level
    // named by the active scene ("Levels/" + scene name).
    void LoadLevel(int num);

    // The box around `vertices` placed by the transform's world position and local scale;
    // rotation is ignored.
    static engine::Rect GetRectVertices(const std::vector<engine::Vector2>& vertices,
                                        const engine::Transform& relativeTransform);
    // Moves the given points to world space (position and scale, no rotation) in place and
    // returns the same array: pass a copy when the local points are still needed.
    static std::vector<engine::Vector2>& OffsetVertices(std::vector<engine::Vector2>& vertices,
                                                        const engine::Transform& relativeTransform);
    // The dense world-space outline of a local polyline (the edge collider's points).
    std::vector<engine::Vector2> AddMorePoints(const std::vector<engine::Vector2>& vertices) const;
    // The left wall points of the scan; the right wall points go to `listRight`. Same length,
    // bottom to top, index for index.
    std::vector<engine::Vector2> GetBorders(std::vector<engine::Vector2>& listRight) const;
    // Up the left wall and down the right wall.
    std::vector<engine::Vector2> GetVerticesAround() const;
    // The vertical centre path, bottom to top; empty when the scan cannot cross the outline.
    std::vector<engine::Vector2> GetPathCollider() const;
    // A coarse centre path straight from the outline points (authoring helper).
    std::vector<engine::Vector2> GetPath() const;
    // The positions of the outline art's spline control points, in point order (authoring helper).
    std::vector<engine::Vector2> GetSplinePoints() const;
    // For each control point i, the Bézier of the segment from i to the next point evaluated
    // at t = i, so only the first two lie on their segment (authoring helper).
    std::vector<engine::Vector2> GetSplinePointsBezier() const;
    // A fan over a convex polygon: (0, k, k + 1) for each k.
    static std::vector<int> TriangulateConvexPolygon(const std::vector<engine::Vector2>& convexHullpoints);

    // The edge collider whose points trace the outline; null when the object has none.
    engine::EdgeCollider2D* edgeCollider() const;

private:
    std::vector<engine::Vector2> OutlinePoints() const;

    mutable bool reportedNoEdge_ = false;
};

}  // namespace game
