/*
 * Checks that TriangulatePolygon splits outlines into triangles that cover them exactly. The
 * result is a list of indices into the outline, three to a triangle, and the tests judge it by
 * area, winding and shared edges, so no fixed order of triangles is demanded. SignedDoubleArea
 * gives twice the area, positive for counter-clockwise points, and serves for both the triangles
 * and the outline. The last test takes a self-crossing outline, where the call reports failure but
 * still gives triangles.
 */
#include "engine/geometry/ear_clipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/geometry/polygon_area.h"

using namespace engine;

namespace {

float TrianglesArea(const std::vector<Vector2>& outline, const std::vector<uint32_t>& triangles) {
    float sum = 0;
    // Writing i + 2 < size avoids size - 2, which would wrap round for an empty list, since size_t
    // is unsigned.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 t[3] = {outline[triangles[i]], outline[triangles[i + 1]], outline[triangles[i + 2]]};
        // The sum keeps its sign, so a clockwise triangle would take area away.
        sum += SignedDoubleArea(t) * 0.5f;
    }
    return sum;
}

TEST(EarClipping, ConcaveOutlinesAreCoveredExactlyByTheirTriangles) {
    const std::vector<std::vector<Vector2>> outlines = {
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
        {{-4, -4}, {4, -4}, {4, 4}, {1.5f, 4}, {1.5f, -1}, {-1.5f, -1}, {-1.5f, 4}, {-4, 4}},  // U
        {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 2}},                                             // clockwise, notched
        {{0, 0}, {2, 0}, {2, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}},                             // repeated point
    };
    for (const auto& outline : outlines) {
        SCOPED_TRACE(outline.size());
        std::vector<uint32_t> tris;
        EXPECT_TRUE(TriangulatePolygon(outline, tris));
        ASSERT_EQ(tris.size() % 3, 0u);
        for (size_t i = 0; i < tris.size(); i += 3) {
            const Vector2 t[3] = {outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]]};
            EXPECT_GT(SignedDoubleArea(t), 0.0f) << "triangles come out counter-clockwise";
        }
        // The clockwise outline has a negative area, hence fabs. For the U this is 8*8 - 3*5 = 49;
        // a gap would lower the sum and an overlap raise it, since the triangles are all positive.
        EXPECT_NEAR(TrianglesArea(outline, tris), std::fabs(SignedDoubleArea(outline)) * 0.5f, 1e-4f);
    }
}

// Straight corners dropped may leave T-junctions (fine for drawing); kept, the triangles meet
// edge to edge, which is what merging neighbours into convex pieces relies on.
TEST(EarClipping, KeptStraightCornersAreTriangleCornersAndNeighboursShareWholeEdges) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
    };
    const Case cases[] = {
        {"a square with two corners along its bottom", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {0, 3}}},
        {"a square starting halfway along its bottom", {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        {"an L with a corner halfway along each long side",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}},
        {"a U, clockwise, with a corner halfway along its floor",
         {{-2, 3}, {-1, 3}, {-1, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 0}, {0, 0}, {-2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float area = std::fabs(SignedDoubleArea(c.outline)) * 0.5f;

        std::vector<uint32_t> dropped;
        EXPECT_TRUE(TriangulatePolygon(c.outline, dropped));
        EXPECT_NEAR(TrianglesArea(c.outline, dropped), area, 1e-5f);

        std::vector<uint32_t> kept;
        EXPECT_TRUE(TriangulatePolygon(c.outline, kept, {.straightTolerance = 1e-6f, .dropStraightCorners = false}));
        EXPECT_NEAR(TrianglesArea(c.outline, kept), area, 1e-5f);
        EXPECT_EQ(std::set<uint32_t>(kept.begin(), kept.end()).size(), c.outline.size()) << "every corner is used";
        // Each edge between two triangles is walked once each way; outline edges once.
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        // Edges are keyed by direction: triangle 0, 1, 2 adds 0->1, 1->2 and 2->0, and a
        // counter-clockwise neighbour across the second adds 2->1.
        for (size_t i = 0; i + 2 < kept.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) ++edges[{kept[i + k], kept[i + (k + 1) % 3]}];
        for (const auto& [edge, count] : edges) {
            SCOPED_TRACE(testing::Message() << "edge " << edge.first << " -> " << edge.second);
            EXPECT_EQ(count, 1) << "no edge is walked twice the same way";
            // Outline corners next to each other have indices one apart, wrapping at the end: with
            // 6 corners, (5 + 1) % 6 = 0. Both directions are tried because counter-clockwise
            // triangles walk a clockwise outline backwards.
            const bool onOutline = (edge.first + 1) % c.outline.size() == edge.second ||
                                   (edge.second + 1) % c.outline.size() == edge.first;
            if (!onOutline) {
                EXPECT_TRUE(edges.count({edge.second, edge.first})) << "an inner edge meets its neighbour whole";
            }
        }
    }
}

TEST(EarClipping, AnOutlineCrossingItselfSoThatNoEarIsLeftStillGetsTrianglesAndIsReported) {
    const std::vector<Vector2> crossing = {{0, 4}, {4, 3}, {4, 4}, {0, 2}, {1, 1}};
    std::vector<uint32_t> tris;
    // false does not mean an empty result here: tris still holds whole triangles.
    EXPECT_FALSE(TriangulatePolygon(crossing, tris));
    EXPECT_FALSE(tris.empty());
    EXPECT_EQ(tris.size() % 3, 0u);
}

}  // namespace
