#include "game/playfield/level_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"

namespace game {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

Rect OutlineRect(std::span<const Vector2> vertices, Vector3 position, Vector3 scale) {
    if (vertices.empty()) return Rect(position.x, position.y, 0.0f, 0.0f);
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (const Vector2& v : vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    const float xMin = position.x + scale.x * minX, yMin = position.y + scale.y * minY;
    const float xMax = position.x + scale.x * maxX, yMax = position.y + scale.y * maxY;
    return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

void OffsetOutline(std::span<Vector2> vertices, Vector3 position, Vector3 scale) {
    for (Vector2& v : vertices) v = {position.x + v.x * scale.x, position.y + v.y * scale.y};
}

std::vector<Vector2> DensifyOutline(std::span<const Vector2> localPoints, const engine::Transform& transform) {
    return DensifyOutline(localPoints, transform.localToWorldMatrix());
}

std::vector<Vector2> DensifyOutline(std::span<const Vector2> localPoints, const engine::Matrix4x4& toWorld) {
    std::vector<Vector2> out;
    for (size_t k = 1; k < localPoints.size(); ++k) {
        const Vector2 prev = localPoints[k - 1], cur = localPoints[k];
        const float n = (cur - prev).magnitude() / kOutlineStep;
        if (!(n > 0.0f)) continue;
        const Vector2 step = (cur - prev) / n;
        for (int j = 0; static_cast<float>(j) < n; ++j) {
            const Vector2 local = prev + step * static_cast<float>(j);
            const Vector3 world = toWorld.MultiplyPoint({local.x, local.y, 0.0f});
            out.push_back({world.x, world.y});
        }
    }
    return out;
}

size_t DensifiedPointCount(std::span<const Vector2> localPoints, size_t stopAbove) {
    size_t count = 0;
    for (size_t k = 1; k < localPoints.size() && count <= stopAbove; ++k) {
        const float n = (localPoints[k] - localPoints[k - 1]).magnitude() / kOutlineStep;
        if (!(n > 0.0f)) continue;
        // The loop above emits j = 0, 1, ... while j < n, that is ceil(n) points; a count
        // past the stop (or infinite) only needs to say so.
        const double points = std::ceil(static_cast<double>(n));
        if (points > static_cast<double>(stopAbove)) return stopAbove + 1;
        count += static_cast<size_t>(points);
    }
    return std::min(count, stopAbove + 1);
}

WallScan ScanWalls(const Rect& bounds, int layerMask) {
    WallScan walls;
    const float height = bounds.height;
    for (float a = 0.0f; a < height; a += kScanLineSpacing) {
        const float y = bounds.yMin() + a;
        const engine::RaycastHit2D left =
            engine::Physics2D::Raycast({bounds.xMin() - 1.0f, y}, Vector2::right(), kScanRayLength, layerMask);
        const engine::RaycastHit2D right =
            engine::Physics2D::Raycast({bounds.xMax() + 1.0f, y}, Vector2::left(), kScanRayLength, layerMask);
        if (!left || !right) continue;
        walls.left.push_back(left.point);
        walls.right.push_back(right.point);
    }
    return walls;
}

std::vector<Vector2> WallPolygon(const WallScan& walls) {
    std::vector<Vector2> out(walls.left.begin(), walls.left.end());
    out.insert(out.end(), walls.right.rbegin(), walls.right.rend());
    return out;
}

std::vector<Vector2> CentrePath(const WallScan& walls) {
    std::vector<Vector2> path;
    const size_t lines = std::min(walls.left.size(), walls.right.size());
    float prev = 0.0f;
    for (size_t i = 0; i < lines; ++i) {
        const float mid = (walls.left[i].x + walls.right[i].x) / 2.0f;
        const float y = walls.left[i].y;
        // Eased by the line's own height: the path starts from x = 0 near the origin. Only
        // the un-eased mid-point carries over to the next line.
        if (i % kCentrePathStride == 0) path.push_back({engine::Mathf::Lerp(prev, mid, y), y});
        prev = mid;
    }
    return path;
}

namespace {

// y rounded to two decimals with ties to the even digit, as a whole number of hundredths.
int64_t HundredthsHalfEven(float y) {
    const double scaled = static_cast<double>(y) * 100.0;
    // nearbyint follows the rounding mode, which the game never changes from ties-to-even.
    return static_cast<int64_t>(std::nearbyint(scaled));
}

}  // namespace

std::vector<Vector2> CoarsePath(std::span<const Vector2> worldPoints) {
    // Group by rounded height, in order of first appearance, and replace each group by its mean.
    struct Group {
        double sumX = 0.0, sumY = 0.0;
        int count = 0;
    };
    std::vector<Group> groups;
    std::unordered_map<int64_t, size_t> groupOf;
    for (const Vector2& p : worldPoints) {
        if (!std::isfinite(p.y)) continue;
        auto [it, added] = groupOf.try_emplace(HundredthsHalfEven(p.y), groups.size());
        if (added) groups.emplace_back();
        Group& g = groups[it->second];
        g.sumX += p.x, g.sumY += p.y, ++g.count;
    }
    std::vector<Vector2> merged;
    merged.reserve(groups.size());
    for (const Group& g : groups)
        merged.push_back({static_cast<float>(g.sumX / g.count), static_cast<float>(g.sumY / g.count)});
    std::stable_sort(merged.begin(), merged.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; });

    std::vector<Vector2> path;
    constexpr size_t kBatch = 10;
    for (size_t start = 0; start < merged.size(); start += kBatch) {
        const size_t end = std::min(start + kBatch, merged.size());
        float minX = merged[start].x, maxX = minX;
        double sumY = 0.0;
        for (size_t i = start; i < end; ++i) {
            minX = std::min(minX, merged[i].x), maxX = std::max(maxX, merged[i].x);
            sumY += merged[i].y;
        }
        // Over ten even for a short last batch: that point sits lower than its batch.
        path.push_back({(maxX + minX) / 2.0f, static_cast<float>(sumY) / 10.0f});
    }
    return path;
}

}  // namespace game
