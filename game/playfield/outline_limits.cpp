/*
 * Checks level outlines, from bare points up to the LevelSettings objects the runtime finds.
 * FindOutlineProblems does the geometry, going from cheap tests to expensive ones and returning
 * early where a later step relies on what just failed. The CheckOutline that takes points adds the
 * layer test and gives each reason its file and place. The one that takes a collider only gathers
 * arguments for it, and CheckLevelOutlines calls that one per outline object.
 */
#include "game/playfield/outline_limits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/runtime.h"
#include "engine/physics/edge_collider_2d.h"
#include "game/playfield/level_outline.h"
#include "game/playfield/level_settings.h"
#include "game/playfield/triangulator.h"

namespace game {

using engine::Vector2;

namespace {

// Exact comparison, without a tolerance. NaN never equals itself, so non-finite points have to be
// ruled out before this is used.
bool SamePoint(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Whether the points hold three distinct ones. Each point is compared with the distinct ones
// found so far, at most two, so an outline of one point repeated a million times costs a
// million comparisons, not a million squared.
bool HasThreeDistinctPoints(std::span<const Vector2> points) {
    std::vector<Vector2> distinct;
    for (const Vector2& p : points) {
        if (std::none_of(distinct.begin(), distinct.end(), [&](Vector2 d) { return SamePoint(d, p); }))
            distinct.push_back(p);
        if (distinct.size() == 3) return true;
    }
    // Fewer than three were found: A, B, A, B ends here with two, and such a run encloses no area.
    return false;
}

// The outline is flat: points enter at z = 0 and the world z is dropped, since the limits concern
// x and y only.
Vector2 ToWorld(const engine::Matrix4x4& toWorld, Vector2 p) {
    const engine::Vector3 w = toWorld.MultiplyPoint({p.x, p.y, 0.0f});
    return {w.x, w.y};
}

}  // namespace

std::vector<OutlineProblem> FindOutlineProblems(std::span<const Vector2> points, const engine::Matrix4x4& toWorld) {
    std::vector<OutlineProblem> problems;
    auto fail = [&](std::optional<size_t> point, std::string reason) { problems.push_back({point, std::move(reason)}); };

    // The closing repeat of the first point is not a corner of its own.
    if (points.size() > OutlineLimits::kMaxPoints + 1) {
        // With a limit of 2048 corners, 2049 points still pass and 2050 are refused before any
        // work per point.
        fail(std::nullopt, fmt::format("the outline has {} points, more than the {} corners a level outline may have",
                                       points.size(), OutlineLimits::kMaxPoints));
        return problems;
    }
    // Must come before the distinct count, where each NaN point would count as a new one.
    for (size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            fail(i, fmt::format("outline point {} is not a finite number", i));
            return problems;
        }
    }
    if (!HasThreeDistinctPoints(points)) {
        fail(std::nullopt,
             fmt::format("an outline needs at least 3 distinct points, this one has {} points", points.size()));
        return problems;
    }
    // Three distinct points guarantee that front() and back() exist. An open outline does not end
    // the checks, so its other problems are reported in the same run.
    if (!SamePoint(points.front(), points.back()))
        fail(std::nullopt,
             "the outline is not closed: its last point must repeat the first, or items fall out through the gap");

    float minY = 0.0f, maxY = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 w = ToWorld(toWorld, points[i]);
        // Written as a negated <= so that a NaN produced by the matrix also lands here; a plain >
        // would let it through.
        if (!(std::fabs(w.x) <= OutlineLimits::kMaxExtent && std::fabs(w.y) <= OutlineLimits::kMaxExtent)) {
            fail(i, fmt::format("outline point {} lies at ({}, {}) in the world, beyond the ±{} units the border "
                                "mask can show",
                                i, w.x, w.y, OutlineLimits::kMaxExtent));
            // Far-off points make the remaining checks meaningless and densifying expensive.
            return problems;
        }
        // The first point sets both bounds. Starting from 0 instead would make an outline between
        // y = 50 and y = 60 count as 60 units tall, not 10.
        minY = i == 0 ? w.y : std::min(minY, w.y);
        maxY = i == 0 ? w.y : std::max(maxY, w.y);
    }
    // Not implied by the extent test: an outline from y = −70 to y = 70 lies within ±128 but is
    // 140 tall.
    if (maxY - minY > OutlineLimits::kMaxHeight)
        fail(std::nullopt, fmt::format("the outline is {} units tall, more than the {} a level may be", maxY - minY,
                                       OutlineLimits::kMaxHeight));

    // Counted before DensifyOutline builds the points, so an outline over the limit never gets
    // that far.
    const size_t dense = DensifiedPointCount(points, OutlineLimits::kMaxDensifiedPoints);
    if (dense > OutlineLimits::kMaxDensifiedPoints) {
        fail(std::nullopt,
             fmt::format("the densified outline has more than {} points, more than the mask's 16-bit indices address",
                         OutlineLimits::kMaxDensifiedPoints));
        return problems;
    }
    // A trial cut: the triangles are discarded and only a failure matters, reported as the last
    // problem.
    auto cut = Triangulator(DensifyOutline(points, toWorld)).TryTriangulate();
    if (!cut) fail(std::nullopt, "the border mask cannot be cut from the outline: " + cut.error().reason);
    return problems;
}

// The collider must belong to an object, because its transform and game object are used without a
// null test.
std::vector<engine::Error> CheckOutline(const engine::EdgeCollider2D& edge, std::string_view file) {
    return CheckOutline(edge.points, *edge.transform(), edge.gameObject()->layer(), file,
                        edge.transform()->path() + " EdgeCollider2D");
}

std::vector<engine::Error> CheckOutline(std::span<const Vector2> points, const engine::Transform& pose, int layer,
                                        std::string_view file, std::string_view where) {
    std::vector<engine::Error> errors;
    auto fail = [&](std::string reason) {
        errors.push_back({std::string(file), std::string(where), std::move(reason)});
    };
    // A negative number means the name has no layer. It is tested separately so that an equally
    // negative `layer` cannot pass as a match.
    const int border = engine::LayerMask::NameToLayer(LevelSettings::kBorderLayer);
    if (border < 0 || layer != border)
        fail(fmt::format("the outline is on layer '{}', but the wall scan only sees \"{}\"",
                         engine::LayerMask::LayerToName(layer), LevelSettings::kBorderLayer));
    // The geometry is checked even when the layer is wrong. Only the reason is kept; where a
    // problem concerns one point, its text already holds the index.
    for (OutlineProblem& problem : FindOutlineProblems(points, pose.localToWorldMatrix()))
        fail(std::move(problem.reason));
    return errors;
}

std::vector<engine::Error> CheckLevelOutlines(std::string_view file) {
    std::vector<engine::Error> errors;
    for (LevelSettings* outline : engine::Runtime::Get().FindObjectsOfType<LevelSettings>()) {
        const engine::EdgeCollider2D* edge = outline->edgeCollider();
        // Without a collider there are no points to check, so this object gets its one error and
        // the loop goes on to the next.
        if (!edge) {
            errors.push_back({std::string(file), outline->transform()->path(),
                              "LevelSettings needs an EdgeCollider2D on the same object: it traces the level outline"});
            continue;
        }
        auto found = CheckOutline(*edge, file);
        errors.insert(errors.end(), found.begin(), found.end());
    }
    return errors;
}

}  // namespace game
