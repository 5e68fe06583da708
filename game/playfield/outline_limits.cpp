#include "game/playfield/outline_limits.h"

#include <fmt/format.h>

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

bool SamePoint(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

int DistinctPoints(std::span<const Vector2> points) {
    int distinct = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = SamePoint(points[i], points[j]);
        if (!seen && ++distinct >= 3) return distinct;  // three are all a check needs
    }
    return distinct;
}

}  // namespace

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

    for (size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            fail(fmt::format("outline point {} is not a finite number", i));
            return errors;
        }
    }
    if (DistinctPoints(points) < 3) {
        fail(fmt::format("an outline needs at least 3 distinct points, this one has {} points", points.size()));
        return errors;
    }
    if (!SamePoint(points.front(), points.back()))
        fail("the outline is not closed: its last point must repeat the first, or items fall out through the gap");

    const int border = engine::LayerMask::NameToLayer(LevelSettings::kBorderLayer);
    if (border < 0 || layer != border)
        fail(fmt::format("the outline is on layer '{}', but the wall scan only sees \"{}\"",
                         engine::LayerMask::LayerToName(layer), LevelSettings::kBorderLayer));

    const engine::Transform& t = pose;
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vector3 w = t.TransformPoint({points[i].x, points[i].y, 0.0f});
        if (std::fabs(w.x) > OutlineLimits::kMaxExtent || std::fabs(w.y) > OutlineLimits::kMaxExtent) {
            fail(
                fmt::format("outline point {} lies at ({}, {}) in the world, beyond the ±{} units the border mask "
                            "can show",
                            i, w.x, w.y, OutlineLimits::kMaxExtent));
            // Far-off points make the remaining checks meaningless and densifying expensive.
            return errors;
        }
    }

    const engine::Rect box = OutlineRect(points, t.position(), t.localScale());
    if (std::fabs(box.height) > OutlineLimits::kMaxHeight)
        fail(fmt::format("the outline is {} units tall, more than the {} a level may be", std::fabs(box.height),
                         OutlineLimits::kMaxHeight));

    const size_t dense = DensifiedPointCount(points, OutlineLimits::kMaxDensifiedPoints);
    if (dense > OutlineLimits::kMaxDensifiedPoints) {
        fail(fmt::format("the densified outline has more than {} points, more than the mask's 16-bit indices address",
                         OutlineLimits::kMaxDensifiedPoints));
        return errors;
    }
    auto cut = Triangulator(DensifyOutline(points, t)).TryTriangulate();
    if (!cut) fail("the border mask cannot be cut from the outline: " + cut.error().reason);
    return errors;
}

std::vector<engine::Error> CheckLevelOutlines(std::string_view file) {
    std::vector<engine::Error> errors;
    for (LevelSettings* outline : engine::Runtime::Get().FindObjectsOfType<LevelSettings>()) {
        const engine::EdgeCollider2D* edge = outline->edgeCollider();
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
