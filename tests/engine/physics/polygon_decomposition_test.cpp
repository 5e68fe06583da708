/*
 * Tests DecomposeIntoConvex, which splits a simple outline into convex pieces of limited corner
 * count. The pieces are judged by their properties, not against fixed corner lists: number,
 * winding, convexity, summed area and the place of their centres. Other tests compare two runs on
 * equal input, look at the reason given for a refusal and try a smaller limit. SignedDoubleArea
 * gives twice the area, positive for counter-clockwise, hence the factors of 0.5.
 */
#include "engine/physics/polygon_decomposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/polygon_area.h"

using namespace engine;

namespace {

using Outline = std::vector<Vector2>;

// Corners run counter-clockwise from (radius, 0); the first is not repeated at the end.
std::vector<Vector2> RegularPolygon(int n, float radius) {
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

// A star with `arms` spikes: deeply concave.
std::vector<Vector2> Star(int arms, float outer, float inner) {
    std::vector<Vector2> p;
    for (int i = 0; i < 2 * arms; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(arms);
        // Even corners are tips and odd ones notches: five arms give ten corners, 36 degrees
        // apart.
        float r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Even-odd test: a ray from q towards +x flips the result at each edge it crosses. The division is
// reached only when the edge's ends lie on different sides of q.y, so a horizontal edge cannot
// divide by zero.
bool PointInPolygon(Vector2 q, const std::vector<Vector2>& p) {
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    return inside;
}

struct Case {
    const char* name;
    Outline outline;
    size_t maxPieces;  // merging should get close to the fewest convex pieces
};

TEST(ConvexDecomposition, CoversTheOutlineExactlyWithSmallConvexCounterClockwisePieces) {
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"square wound clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"U shape", {{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}}, 3},
        {"repeated and collinear corners", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}}, 1},
        {"a 40-gon: convex but too many corners for one piece", RegularPolygon(40, 3), 7},
        {"five-armed star", Star(5, 2, 0.8f), 6},
        {"twelve-armed star", Star(12, 3, 2.5f), 14},
        {"comb",
         {{0, 0},
          {7, 0},
          {7, 3},
          {6, 3},
          {6, 1},
          {5, 1},
          {5, 3},
          {4, 3},
          {4, 1},
          {3, 1},
          {3, 3},
          {2, 3},
          {2, 1},
          {1, 1},
          {1, 3},
          {0, 3}},
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = DecomposeIntoConvex(c.outline, 8);
        ASSERT_TRUE(result.ok()) << result.error().reason;
        const ConvexPieces& pieces = result.value();
        // The 40-gon shows how tight the limits are: it splits into 38 triangles and a piece of 8
        // corners holds 6 of them, so 7 pieces is the least possible.
        EXPECT_LE(pieces.size(), c.maxPieces);
        float area = 0.0f;
        for (const auto& piece : pieces) {
            ASSERT_GE(piece.size(), 3u);
            EXPECT_LE(piece.size(), 8u);
            EXPECT_GT(SignedDoubleArea(piece), 0.0f) << "counter-clockwise";
            for (size_t i = 0; i < piece.size(); ++i) {
                // The cross product of two successive edges is negative at a right turn; the small
                // allowance lets nearly straight corners pass despite rounding.
                Vector2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
                EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-4f) << "convex";
            }
            area += SignedDoubleArea(piece) * 0.5f;
        }
        // The outline may be wound clockwise, which makes its signed area negative, while the
        // pieces always have to come out positive.
        float expected = std::fabs(SignedDoubleArea(c.outline)) * 0.5f;
        EXPECT_NEAR(area, expected, expected * 1e-4f) << "no overlap and no gap";
        // Every piece's centre lies inside the outline (nothing covers the concave notches).
        for (const auto& piece : pieces) {
            Vector2 center;
            for (Vector2 v : piece) center += v;
            center /= static_cast<float>(piece.size());
            EXPECT_TRUE(PointInPolygon(center, c.outline));
        }
    }
}

TEST(ConvexDecomposition, GivesTheSamePiecesForTheSameOutline) {
    auto a = DecomposeIntoConvex(Star(7, 2, 1), 8);
    auto b = DecomposeIntoConvex(Star(7, 2, 1), 8);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.value().size(), b.value().size());
    // Compared index by index, so the order of pieces and the starting corner of each must match
    // too.
    for (size_t i = 0; i < a.value().size(); ++i) EXPECT_EQ(a.value()[i], b.value()[i]);
}

TEST(ConvexDecomposition, RefusesOutlinesThatAreNotSimplePolygons) {
    struct Bad {
        const char* name;
        Outline outline;
        const char* reason;
    };
    // The bow tie's two lobes differ in size, which leaves a net area of -1, so its refusal has to
    // come from the crossing and not from a lack of area.
    const Bad cases[] = {
        {"two points", {{0, 0}, {1, 0}}, "at least three"},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "no area"},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, "cross"},
        {"not a number", {{0, 0}, {1, 0}, {NAN, 1}}, "finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = DecomposeIntoConvex(c.outline, 8);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
    }
}

TEST(ConvexDecomposition, HonoursASmallerCornerLimit) {
    // The outline is already convex, yet its 10 triangles at two per four-cornered piece need at
    // least 5 pieces.
    auto result = DecomposeIntoConvex(RegularPolygon(12, 1), 4);
    ASSERT_TRUE(result.ok());
    for (const auto& piece : result.value()) EXPECT_LE(piece.size(), 4u);
}

}  // namespace
