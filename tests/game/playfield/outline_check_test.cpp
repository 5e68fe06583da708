/*
 * Tests the geometry that decides whether a closed outline touches or crosses itself. The
 * orientation sign comes first, on plain cases and on points where double arithmetic gets it
 * wrong. The contact search then runs on hand-made outlines: clean ones in both directions, and
 * touching ones with a known meeting point. Last, seeded random outlines go through both the
 * search and a slow all-pairs reference written here, and the two answers must agree.
 */
#include "game/playfield/outline_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

using engine::Vector2;
using game::FindOutlineContact;
using game::OrientationSign;
using Outline = std::vector<Vector2>;

TEST(OrientationSign, TellsLeftRightAndStraight) {
    struct Case { const char* what; Vector2 a, b, c; int sign; };
    // The sign is that of the cross product (b - a) x (c - a). For the left turn that is 1*1 - 0*0
    // = 1. A repeated point makes b - a zero, so it counts as straight.
    const Case cases[] = {
        {"left turn", {0, 0}, {1, 0}, {0, 1}, 1},
        {"right turn", {0, 0}, {0, 1}, {1, 0}, -1},
        {"straight on", {0, 0}, {1, 1}, {2, 2}, 0},
        {"straight back", {0, 0}, {2, 2}, {1, 1}, 0},
        {"repeated point", {3, 4}, {3, 4}, {5, 6}, 0},
        {"densified straight run at the sprite centre", {129.189163f, 122.340393f}, {129.298859f, 121.977776f},
         {129.408554f, 121.615158f}, 0},
        {"barely bent corner at the sprite centre", {132.44931f, 111.563416f}, {128.860077f, 123.428246f},
         {128.969772f, 123.065628f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrientationSign(c.a, c.b, c.c), c.sign);
        // Swapping two points turns the other way.
        EXPECT_EQ(OrientationSign(c.a, c.c, c.b), -c.sign);
    }
}

TEST(OrientationSign, StaysExactWhereDoubleArithmeticGetsTheSignWrong) {
    // A point near the origin and two far points almost in line with it: the double products
    // round by more than the determinant, and the plain double formula gives the other sign.
    struct Case { Vector2 a, b, c; int sign; };
    // In each case c is exactly twice b, so the line through them passes through the origin and
    // the determinant reduces to b.x * a.y - b.y * a.x. In the first case b.x equals b.y and a.y
    // is smaller than a.x, so the true sign is -1.
    const Case cases[] = {
        {{0x1.ba733p-30f, 0x1.6315d4p-30f}, {0x1.597b72p+21f, 0x1.597b72p+21f}, {0x1.597b72p+22f, 0x1.597b72p+22f}, -1},
        {{0x1.b02c62p-30f, 0x1.439706p-30f}, {0x1.f2438p+21f, 0x1.f2438p+21f}, {0x1.f2438p+22f, 0x1.f2438p+22f}, -1},
        {{0x1.04d2bp-29f, 0x1.9689d8p-30f}, {0x1.03eccp+23f, 0x1.03ed32p+23f}, {0x1.03eccp+24f, 0x1.03ed32p+24f}, -1},
        {{0x1.c628dcp-30f, 0x1.12406ap-29f}, {0x1.2536dcp+23f, 0x1.253738p+23f}, {0x1.2536dcp+24f, 0x1.253738p+24f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a = (" << c.a.x << ", " << c.a.y << ")");
        const double naive = (static_cast<double>(c.b.x) - c.a.x) * (static_cast<double>(c.c.y) - c.a.y) -
                             (static_cast<double>(c.b.y) - c.a.y) * (static_cast<double>(c.c.x) - c.a.x);
        // Guards the table itself: a case where the plain formula came out right, or came out 0,
        // would not show the wrong sign this test is about.
        ASSERT_EQ((naive > 0) - (naive < 0), -c.sign) << "the case no longer defeats double arithmetic";
        EXPECT_EQ(OrientationSign(c.a, c.b, c.c), c.sign);
    }
}

TEST(FindOutlineContact, AcceptsSimpleOutlinesIncludingStraightRunsAndRepeatedPoints) {
    struct Case { const char* what; Outline points; };
    // A repeated point gives an edge of no length, which must not count as touching its
    // neighbours. The slot's walls stand at x 1.999 and 2.001, so a tolerance of 0.002 in the
    // search would already fail here.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"concave U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"triangle with straight runs", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}, {1, 2}, {0, 3}, {0, 2}, {0, 1}}},
        {"square with a corner repeated", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"closed by repeating the first point", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"a narrow slot that does not touch", {{0, 0}, {4, 0}, {4, 4}, {2.001f, 4}, {2.001f, 1}, {1.999f, 1}, {1.999f, 4}, {0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(FindOutlineContact(c.points).has_value());
        // Reversing the points flips the turns but not the shape, so the answer must stay the
        // same.
        Outline reversed(c.points.rbegin(), c.points.rend());
        EXPECT_FALSE(FindOutlineContact(reversed).has_value());
    }
}

// Whether the edge that starts at point i (and runs to the next distinct point) passes through p.
bool EdgePassesThrough(const Outline& points, int i, Vector2 p) {
    const int n = static_cast<int>(points.size());
    const Vector2 a = points[static_cast<size_t>(i)];
    Vector2 b = a;
    // A repeated point has no direction of its own, so the edge ends at the next point that
    // differs, wrapping past the last one. The bound on k ends the loop when all points are equal.
    for (int k = 1; k < n && b.x == a.x && b.y == a.y; ++k) b = points[static_cast<size_t>((i + k) % n)];
    // On the line through a and b and also inside the box they span means on the edge, ends
    // included.
    return OrientationSign(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

TEST(FindOutlineContact, NamesTwoEdgesThatMeet) {
    struct Case { const char* what; Outline points; Vector2 where; };
    // Both reported edges must contain where, which leaves open the pair that is found when
    // several meet there. For the resting corner, (2, 0) lies on the edge from point 0, ends the
    // edge from point 2 and starts the one from point 3.
    const Case cases[] = {
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, {0.5f, 0.5f}},
        {"corner resting on another edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, {2, 0}},
        {"two squares touching at a corner", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, {1, 1}},
        {"spike folding back on itself", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, {1, 0}},
        {"three points turning straight back", {{0, 0}, {2, 0}, {1, 0}}, {1, 0}},
        {"slot closed to nothing", {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {2, 1}, {2, 4}, {0, 4}}, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contact = FindOutlineContact(c.points);
        ASSERT_TRUE(contact.has_value());
        EXPECT_NE(contact->first, contact->second);
        EXPECT_TRUE(EdgePassesThrough(c.points, contact->first, c.where)) << "edge from point " << contact->first;
        EXPECT_TRUE(EdgePassesThrough(c.points, contact->second, c.where)) << "edge from point " << contact->second;
    }
}

// Whether two segments with small whole-number coordinates meet, in double arithmetic, which
// is exact for them.
bool SegmentsMeet(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    auto orient = [](Vector2 a, Vector2 b, Vector2 c) {
        const double d = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
        return (d > 0) - (d < 0);
    };
    auto within = [](Vector2 a, Vector2 b, Vector2 p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    };
    const int o1 = orient(p1, p2, q1), o2 = orient(p1, p2, q2), o3 = orient(q1, q2, p1), o4 = orient(q1, q2, p2);
    // A true crossing: each segment has the other's ends strictly on opposite sides. In the bow
    // tie, (1, 0) and (0, 1) give -1 and 1 against the diagonal from (0, 0) to (1, 1).
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    // Otherwise they meet only if an end of one lies on the other, which also covers segments
    // overlapping along one line.
    return (o1 == 0 && within(p1, p2, q1)) || (o2 == 0 && within(p1, p2, q2)) || (o3 == 0 && within(q1, q2, p1)) ||
           (o4 == 0 && within(q1, q2, p2));
}

// Every pair of edges, the slow way; adjacent edges only count when they fold back.
bool AnyContactByAllPairs(const Outline& ring) {
    const size_t m = ring.size();
    for (size_t e = 0; e < m; ++e) {
        for (size_t f = e + 1; f < m; ++f) {
            const Vector2 a = ring[e], b = ring[(e + 1) % m], c = ring[f], d = ring[(f + 1) % m];
            // The last edge ends at the first point, so it is a neighbour of edge 0 as well.
            const bool adjacent = f == e + 1 || (e == 0 && f == m - 1);
            if (!adjacent) {
                if (SegmentsMeet(a, b, c, d)) return true;
                continue;
            }
            // Shared corner s, other ends p and q: they overlap when q lies on s→p or p on s→q.
            const Vector2 s = f == e + 1 ? b : a, p = f == e + 1 ? a : b, q = f == e + 1 ? d : c;
            // The segment from q to q stands for the point q. This relies on neighbouring points
            // being distinct: with q equal to s, an edge of no length would be reported as a
            // contact.
            if (SegmentsMeet(s, p, q, q) || SegmentsMeet(s, q, p, p)) return true;
        }
    }
    return false;
}

TEST(FindOutlineContact, AgreesWithCheckingEveryPairOfEdges) {
    // Outlines on a small whole-number grid, where edges often touch, cross and run together.
    std::mt19937 engine(99u);
    int found = 0, clean = 0;
    for (int round = 0; round < 400; ++round) {
        // Raw generator output with a modulo, unlike the standard distributions, gives the same
        // numbers with every standard library. n runs from 4 to 43 and spread from 3 to 32, so
        // coordinates stay within 34 of zero and SegmentsMeet is exact.
        const int n = 4 + static_cast<int>(engine() % 40);
        const int spread = 3 + static_cast<int>(engine() % 30);
        Outline ring;
        for (int i = 0; i < n; ++i) {
            // Roughly around a circle so that some outlines come out simple.
            const double angle = 2.0 * 3.14159265358979323846 * i / n;
            const int jitter = static_cast<int>(engine() % 5) - 2;
            // Even rounds shift only x; odd rounds shift x and y by the same amount.
            ring.push_back({static_cast<float>(std::lround(spread * std::cos(angle)) + jitter),
                            static_cast<float>(std::lround(spread * std::sin(angle)) + (round % 2 ? jitter : 0))});
        }
        // Distinct consecutive points, as the check sees them.
        Outline distinct;
        for (const Vector2& p : ring)
            if (distinct.empty() || !(distinct.back().x == p.x && distinct.back().y == p.y)) distinct.push_back(p);
        // The outline is closed, so its last point also neighbours the first.
        while (distinct.size() > 1 && distinct.back().x == distinct.front().x && distinct.back().y == distinct.front().y)
            distinct.pop_back();
        if (distinct.size() < 3) continue;
        SCOPED_TRACE(testing::Message() << "round " << round);
        const bool expected = AnyContactByAllPairs(distinct);
        // The search gets the ring with its repeats still in, the reference the cleaned copy, so
        // this also checks that repeats do not change the answer.
        EXPECT_EQ(FindOutlineContact(ring).has_value(), expected);
        (expected ? found : clean) += 1;
    }
    // Both answers must have been exercised for the comparison to mean anything.
    EXPECT_GT(found, 20);
    EXPECT_GT(clean, 20);
}

}  // namespace
