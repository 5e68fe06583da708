/*
 * Ties the level's outline object to the plain geometry functions. Enabling it claims the shared
 * THIS slot and loads the level asset; destroying it gives the slot back. The geometry methods
 * take a copy of the edge collider's points from OutlinePoints, add the object's pose and pass
 * both on. GetVerticesAround and GetPathCollider build on GetBorders, which casts rays at the
 * walls, while GetPath works from the points alone.
 */
#include "game/playfield/level_settings.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/render/sprite_shape_controller.h"
#include "game/playfield/level_outline.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void LevelSettings::OnEnable() {
    // A registration left by an unloaded scene reads as null, so the new scene's outline
    // takes over; a second outline in the same scene finds the first one live and stays out.
    if (THIS) return;
    // Registered before loading, so the outline can be found through THIS even when the asset
    // turns out to be missing.
    THIS = this;
    LoadLevel(0);
}

void LevelSettings::Start() {
    // Content tools build scenes without playing them; only a running game needs the settings.
    if (!engine::Application::isPlaying()) return;
    gameSetting = LoadGameSettings();
}

void LevelSettings::OnDestroy() {
    // A second outline that never registered must not clear the first one's registration when it
    // is destroyed.
    if (THIS.get() == this) THIS.Reset();
}

void LevelSettings::LoadLevel(int num) {
    // The resource system writes the one line that says which asset is missing.
    LevelScriptable = LoadLevelAsset(num, engine::SceneManager::GetActiveScene().name());
}

// At position x = 2 with scale 2, vertices from x = -1 to 3 give a box from 0 to 8.
engine::Rect LevelSettings::GetRectVertices(const std::vector<Vector2>& vertices,
                                            const engine::Transform& relativeTransform) {
    return OutlineRect(vertices, relativeTransform.position(), relativeTransform.localScale());
}

// Not repeatable: a second call on the same array would apply the position and scale again.
std::vector<Vector2>& LevelSettings::OffsetVertices(std::vector<Vector2>& vertices,
                                                    const engine::Transform& relativeTransform) {
    OffsetOutline(vertices, relativeTransform.position(), relativeTransform.localScale());
    return vertices;
}

// Unlike the two methods above, this goes through the full matrix, so rotation counts.
std::vector<Vector2> LevelSettings::AddMorePoints(const std::vector<Vector2>& vertices) const {
    return DensifyOutline(vertices, *transform());
}

std::vector<Vector2> LevelSettings::GetBorders(std::vector<Vector2>& listRight) const {
    const std::vector<Vector2> points = OutlinePoints();
    // Clearing the caller's list keeps both sides the same length, even if it held points from an
    // earlier call.
    if (points.empty()) {
        listRight.clear();
        return {};
    }
    WallScan walls = ScanWalls(GetRectVertices(points, *transform()), engine::LayerMask::GetMask({kBorderLayer}));
    listRight = std::move(walls.right);
    // The explicit move is needed: returning a member of a local object would copy it.
    return std::move(walls.left);
}

std::vector<Vector2> LevelSettings::GetVerticesAround() const {
    WallScan walls;
    // The right wall is filled through the reference while the left is returned. Left L0, L1 and
    // right R0, R1 then give the polygon L0, L1, R1, R0.
    walls.left = GetBorders(walls.right);
    return WallPolygon(walls);
}

std::vector<Vector2> LevelSettings::GetPathCollider() const {
    WallScan walls;
    walls.left = GetBorders(walls.right);
    // Of 120 scan lines, numbers 0, 50 and 100 become path points.
    return CentrePath(walls);
}

std::vector<Vector2> LevelSettings::GetPath() const {
    // This is a copy, so moving it to world space in place leaves the collider's own points alone.
    std::vector<Vector2> points = OutlinePoints();
    OffsetVertices(points, *transform());
    return CoarsePath(points);
}

std::vector<Vector2> LevelSettings::GetSplinePoints() const {
    const auto* shape = GetComponent<engine::SpriteShapeController>();
    return shape ? shape->GetSplinePoints() : std::vector<Vector2>{};
}

std::vector<Vector2> LevelSettings::GetSplinePointsBezier() const {
    std::vector<Vector2> out;
    const auto* shape = GetComponent<engine::SpriteShapeController>();
    if (!shape) return out;
    const engine::Spline& spline = shape->spline;
    const int n = spline.GetPointCount();
    for (int i = 0; i < n; ++i) {
        // Wraps the last point round to the first. With no points the loop body never runs, so
        // there is no division by zero.
        const int next = (i + 1) % n;
        const Vector3 start = spline.GetPosition(i), end = spline.GetPosition(next);
        // Tangents are offsets from their control point, so each is added to its end to get the
        // Bézier handle.
        const Vector3 p = engine::Spline::BezierPoint(start, start + spline.GetRightTangent(i),
                                                      end + spline.GetLeftTangent(next), end, static_cast<float>(i));
        out.push_back({p.x, p.y});
    }
    return out;
}

std::vector<int> LevelSettings::TriangulateConvexPolygon(const std::vector<Vector2>& convexHullpoints) {
    std::vector<int> triangles;
    // Four points give (0, 1, 2) and (0, 2, 3); fewer than three give nothing.
    for (int k = 1; k + 1 < static_cast<int>(convexHullpoints.size()); ++k) {
        triangles.push_back(0);
        triangles.push_back(k);
        triangles.push_back(k + 1);
    }
    return triangles;
}

engine::EdgeCollider2D* LevelSettings::edgeCollider() const { return GetComponent<engine::EdgeCollider2D>(); }

std::vector<Vector2> LevelSettings::OutlinePoints() const {
    if (const auto* edge = edgeCollider()) return edge->points;
    if (!reportedNoEdge_) {
        // Set once and never reset, so repeated geometry calls log the problem a single time per
        // component. It is mutable because those callers are const.
        reportedNoEdge_ = true;
        engine::Log::Error("LevelSettings on '{}' has no EdgeCollider2D: the level has no outline to scan",
                           gameObject()->name());
    }
    return {};
}

}  // namespace game
