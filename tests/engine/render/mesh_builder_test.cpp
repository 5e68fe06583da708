/*
 * Checks that a tiled fill, cut where its texture repeats, covers its outline exactly once. Each
 * outline is triangulated, its triangles go through AddMappedTriangle into one mesh, and the test
 * then walks that mesh's index buffer. Signed areas show flat or reversed pieces and a wrong
 * total, while a map of directed edges shows seams whose two sides do not use the same corners.
 */
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/convex_clip.h"
#include "engine/geometry/ear_clipping.h"
#include "engine/geometry/polygon_area.h"

using namespace engine;

namespace {

struct Outline {
    const char* name;
    std::vector<Vector2> points;
};

// Outlines whose ear clipping gives long triangles crossed by many tile lines, with corners
// and shared edges lying exactly on tile lines.
const Outline kOutlines[] = {
    {"shield, its bottom corners on tile lines",
     {{-3.6f, 3.0f}, {-3.7f, -1.0f}, {-3.2f, -3.2f}, {-2.0f, -4.5f}, {0, -5.0f}, {2.0f, -4.5f}, {3.2f, -3.2f},
      {3.7f, -1.0f}, {3.6f, 3.0f}}},
    {"notched, counter-clockwise",
     {{-3.4f, -3.6f}, {-2.0f, -4.9f}, {0.4f, -4.6f}, {2.2f, -5.0f}, {3.6f, -3.4f}, {3.9f, -0.8f}, {3.3f, 1.2f},
      {3.7f, 3.4f}, {1.2f, 3.4f}, {0.6f, 1.4f}, {-0.6f, 1.4f}, {-1.2f, 3.4f}, {-3.8f, 3.4f}, {-3.9f, 0.6f},
      {-2.6f, -0.2f}, {-3.6f, -1.2f}}},
    {"tall zigzag",
     {{-3.6f, 4.0f}, {-3.8f, -2}, {-2.4f, -8}, {-3.8f, -14}, {-3.4f, -20}, {-1.6f, -26}, {-2.0f, -35},
      {2.0f, -35}, {3.6f, -26}, {2.2f, -20}, {3.8f, -14}, {2.6f, -8}, {3.8f, -2}, {3.6f, 4.0f}}},
};

// The fill a sprite shape makes: the outline's triangles with a texture tiling every `tile`
// units, cut where the tiles meet.
MeshBuilder TiledFill(const std::vector<Vector2>& outline, float tile) {
    std::vector<uint32_t> triangles;
    EXPECT_TRUE(TriangulatePolygon(outline, triangles));
    MeshBuilder mesh;
    // Texture coordinates are the position measured in tiles, so tiles meet at whole values: with
    // tiles of 0.37, x = 0.74 maps to 2.
    auto vertex = [&](Vector2 p) { return MeshVertex{p, p * (1.0f / tile), Color::white()}; };
    // Testing i + 2 against the size keeps an empty list out of the loop; subtracting from the
    // unsigned size would wrap round.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        mesh.AddMappedTriangle(vertex(outline[triangles[i]]), vertex(outline[triangles[i + 1]]),
                               vertex(outline[triangles[i + 2]]), Rect{0, 0, 1, 1}, true);
    return mesh;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    // Clamping makes a point beyond either end measure to that end. The two ends must differ,
    // since the division is by the squared length.
    const float t = std::clamp(Vector2::Dot(p - a, ab) / Vector2::Dot(ab, ab), 0.0f, 1.0f);
    return Vector2::Distance(p, a + ab * t);
}

// Both points must lie near the same side of the outline. Two border points on different sides are
// joined across the inside, and such an edge needs a twin.
bool OnTheOutline(Vector2 p, Vector2 q, const std::vector<Vector2>& outline) {
    // Starting j at the last point includes the side that closes the outline.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        if (DistanceToSegment(p, outline[j], outline[i]) < 1e-4f && DistanceToSegment(q, outline[j], outline[i]) < 1e-4f)
            return true;
    return false;
}

using Key = std::pair<uint64_t, uint64_t>;
// The key is directed, so walking an edge backwards gives a different one. It holds the raw bits
// of the coordinates, so corners a single rounding step apart do not match, and neither do 0 and
// -0.
Key KeyOf(Vector2 from, Vector2 to) {
    auto bits = [](Vector2 p) {
        return (uint64_t{std::bit_cast<uint32_t>(p.x)} << 32) | uint64_t{std::bit_cast<uint32_t>(p.y)};
    };
    return {bits(from), bits(to)};
}

TEST(MeshBuilder, ATiledFillCoversItsOutlineOnceWithEveryInnerEdgeSharedCornerToCorner) {
    for (const Outline& outline : kOutlines) {
        // Tiles of 1 leave texture coordinates equal to positions; with 0.37 the scaling rounds,
        // and neighbouring cuts must still agree bit for bit.
        for (float tile : {1.0f, 0.37f}) {
            SCOPED_TRACE(testing::Message() << outline.name << ", tiles of " << tile);
            const MeshBuilder mesh = TiledFill(outline.points, tile);
            const auto v = mesh.vertices();
            const auto idx = mesh.indices();
            // Multiplying by this sign makes a piece wound like its outline count as positive,
            // whichever way the outline runs.
            const float winding = SignedDoubleArea(outline.points) > 0 ? 1.0f : -1.0f;

            double area = 0.0;
            int flat = 0, reversed = 0;
            std::map<Key, int> edges;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const Vector2 t[3] = {v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position};
                const float a = SignedDoubleArea(t) * 0.5f * winding;
                if (a == 0.0f) ++flat;
                if (a < 0.0f) ++reversed;
                area += a;
                // Neighbours with the same winding walk their common edge in opposite directions,
                // so a sound seam leaves two keys, each counted once.
                for (int k = 0; k < 3; ++k) ++edges[KeyOf(t[k], t[(k + 1) % 3])];
            }
            EXPECT_EQ(flat, 0) << "a triangle without area: the software renderer may drop its neighbour with it";
            EXPECT_EQ(reversed, 0) << "pieces keep the outline's winding, so none is drawn over another";
            const double expected = std::fabs(SignedDoubleArea(outline.points)) * 0.5;
            EXPECT_NEAR(area, expected, expected * 1e-5)
                << "the pieces add up to the outline: no gaps, no overlaps";

            // Inside the outline every edge must be met by the same edge walked the other way,
            // between bit-identical corners. A corner a rounding step off, or one lying on a
            // neighbour's edge, cracks open or is drawn twice once corners snap to pixels.
            int unshared = 0, doubled = 0;
            for (const auto& [key, count] : edges) {
                if (count > 1) ++doubled;
                // Only edges without a twin go on to the distance test, which they pass by lying
                // on the outline, where there is no neighbour.
                if (edges.count({key.second, key.first})) continue;
                // Unpacks the key into points again: x from the upper 32 bits of each half, y from
                // the lower.
                const Vector2 from{std::bit_cast<float>(static_cast<uint32_t>(key.first >> 32)),
                                   std::bit_cast<float>(static_cast<uint32_t>(key.first))};
                const Vector2 to{std::bit_cast<float>(static_cast<uint32_t>(key.second >> 32)),
                                 std::bit_cast<float>(static_cast<uint32_t>(key.second))};
                if (!OnTheOutline(from, to, outline.points)) ++unshared;
            }
            EXPECT_EQ(doubled, 0) << "an edge used twice the same way means overlapping pieces";
            EXPECT_EQ(unshared, 0) << "inner edges without an exact twin";
        }
    }
}

}  // namespace
