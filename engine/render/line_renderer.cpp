/*
 * Turns a list of points into a textured strip of quads, one for each step between neighbouring
 * points. The setters only edit the authored points; nothing derived from them is cached, so
 * bounds and mesh are computed afresh on every call. Both take their points through WorldPoint,
 * which flattens them to 2D. BuildMesh first fills the scratch arrays world_ and distance_, then
 * walks them once, joining each point's left and right corners to the previous pair.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// A mitre longer than this many half-widths is cut back (a near U-turn would spike otherwise).
constexpr float kMiterLimit = 2.0f;

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    positions.resize(static_cast<size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.GetPosition: index {} outside 0..{}", index, positionCount() - 1);
        return {};
    }
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index {} outside 0..{}", index, positionCount() - 1);
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

// Replaces the count as well as the values; the span must not view this line's own positions,
// since assign may not read from the vector it fills.
void LineRenderer::SetPositions(std::span<const Vector3> points) { positions.assign(points.begin(), points.end()); }

Vector2 LineRenderer::WorldPoint(size_t index) const {
    const Vector3 p = positions[index];
    if (useWorldSpace) return {p.x, p.y};
    const Vector3 w = transform()->TransformPoint(p);
    return {w.x, w.y};
}

bool LineRenderer::GetWorldBounds(Aabb2D& out) {
    if (positions.size() < 2) return false;
    out = Aabb2D{};
    for (size_t i = 0; i < positions.size(); ++i) out.Add(WorldPoint(i));
    // With positive widths, a corner lies at most kMiterLimit half-widths from its point, so
    // widths 1 and 3 with multiplier 1 pad by 3 * 0.5 * 2 = 3 units.
    const float pad = std::fmax(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) * 0.5f * kMiterLimit;
    out.min -= Vector2(pad, pad);
    out.max += Vector2(pad, pad);
    return true;
}

void LineRenderer::BuildMesh(MeshBuilder& out, const RenderView&) {
    const size_t n = positions.size();
    if (n < 2) return;
    world_.clear();
    for (size_t i = 0; i < n; ++i) world_.push_back(WorldPoint(i));
    // Repeating the first point makes the closing segment an ordinary one, so three points give
    // count 4 and three quads.
    if (loop) world_.push_back(world_[0]);
    const size_t count = world_.size();

    distance_.assign(count, 0.0f);
    for (size_t i = 1; i < count; ++i) distance_[i] = distance_[i - 1] + Vector2::Distance(world_[i - 1], world_[i]);
    const float total = distance_[count - 1];
    // Written as a negation so that NaN is rejected along with zero; the loop below divides by
    // total.
    if (!(total > 0.0f)) return;

    out.SetMaterial(texture.get(), blendMode);
    const bool tile = texture && textureMode == LineTextureMode::Tile;
    const Rect fullTexture{0, 0, 1, 1};

    // The direction of the segment leaving point i (the previous one at the end); zero-length
    // segments borrow their neighbour's.
    auto segmentDirection = [&](size_t i) {
        for (size_t k = i; k + 1 < count; ++k) {
            Vector2 d = world_[k + 1] - world_[k];
            if (d.sqrMagnitude() > 0.0f) return d.normalized();
        }
        for (size_t k = std::min(i, count - 1); k > 0; --k) {
            Vector2 d = world_[k] - world_[k - 1];
            if (d.sqrMagnitude() > 0.0f) return d.normalized();
        }
        return Vector2{1, 0};
    };

    MeshVertex prevLeft, prevRight;
    for (size_t i = 0; i < count; ++i) {
        const float t = distance_[i] / total;
        const float halfWidth = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * 0.5f;
        const Color c = Color::LerpUnclamped(startColor, endColor, t);
        Vector2 dirOut = segmentDirection(i);
        Vector2 dirIn = i > 0 ? segmentDirection(i - 1) : (loop ? segmentDirection(count - 2) : dirOut);
        if (i == count - 1 && !loop) dirOut = dirIn;
        // The closing point leaves along the first segment, giving it the same mitre direction as
        // point 0.
        if (i == count - 1 && loop) dirOut = segmentDirection(0);
        const Vector2 normalIn = Vector2::Perpendicular(dirIn), normalOut = Vector2::Perpendicular(dirOut);
        Vector2 miter = (normalIn + normalOut).normalized();
        // In an exact U-turn the two normals cancel, so the strip is cut square to the outgoing
        // segment.
        if (miter.sqrMagnitude() == 0.0f) miter = normalOut;
        const float cosHalf = Vector2::Dot(miter, normalOut);
        // Dividing by the cosine of half the turn keeps the strip's width constant through the
        // joint: at 90 degrees, a half-width of 0.5 gives about 0.71. The limit takes over once
        // the cosine falls below 0.5, a turn of more than 120 degrees.
        const float length = std::fmin(halfWidth / std::fmax(cosHalf, 1e-4f), halfWidth * kMiterLimit);

        MeshVertex left, right;
        left.position = world_[i] + miter * length;
        right.position = world_[i] - miter * length;
        left.color = right.color = c;
        const float u = tile ? distance_[i] : t;
        left.uv = {u, 1.0f};
        right.uv = {u, 0.0f};
        if (i > 0) {
            if (tile) {
                // Here u is a world distance and can exceed 1, so the triangles are cut at whole
                // numbers: a quad from u 1.5 to 3.2 is split at 2 and 3. The diagonal is the one
                // AddQuad uses.
                out.AddMappedTriangle(prevRight, right, left, fullTexture, true);
                out.AddMappedTriangle(prevRight, left, prevLeft, fullTexture, true);
            } else {
                out.AddQuad(prevRight, right, left, prevLeft);
            }
        }
        prevLeft = left;
        prevRight = right;
    }
}

}  // namespace engine
