#include "game/playfield/triangulator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using game::Triangulator;
using Outline = std::vector<Vector2>;

constexpr double kPi = 3.14159265358979323846;

// ---- fixtures -------------------------------------------------------------------------------

Outline Reversed(Outline points) {
    std::reverse(points.begin(), points.end());
    return points;
}

Outline Star(int spikes, float outer, float inner) {
    Outline points;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double angle = kPi * i / spikes;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
    }
    return points;
}

// A band two turns long, wound around the origin: every inner point is a reflex corner.
Outline Spiral(int stepsPerArm) {
    Outline outer, inner;
    for (int i = 0; i <= stepsPerArm; ++i) {
        const double angle = 4.0 * kPi * i / stepsPerArm;
        const double rOut = 1.0 + 0.3 * angle, rIn = 0.6 + 0.3 * angle;
        outer.push_back({static_cast<float>(rOut * std::cos(angle)), static_cast<float>(rOut * std::sin(angle))});
        inner.push_back({static_cast<float>(rIn * std::cos(angle)), static_cast<float>(rIn * std::sin(angle))});
    }
    Outline points = outer;
    points.insert(points.end(), inner.rbegin(), inner.rend());
    return points;
}

// The way level outlines are densified: each segment's start, then a point every `step`,
// stopping before the segment's end.
Outline Densified(const Outline& corners, float step, Vector2 offset) {
    Outline points;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Vector2 prev = corners[k], cur = corners[(k + 1) % corners.size()];
        const float n = (cur - prev).magnitude() / step;
        for (int j = 0; static_cast<float>(j) < n; ++j) points.push_back(prev + (cur - prev) / n * static_cast<float>(j) + offset);
    }
    return points;
}

// A tall level: slanted walls, a notch on each side and a narrowing, in world units around the
// sprite centre the mask uses.
Outline LevelLike(float step) {
    const Outline corners = {{-4.0f, -9.0f}, {4.0f, -9.0f}, {4.5f, -3.0f}, {2.0f, -2.0f}, {2.0f, -1.0f},
                             {4.2f, 0.5f},   {3.0f, 6.0f},  {1.2f, 7.0f},  {1.5f, 9.0f},  {-1.5f, 9.0f},
                             {-1.2f, 7.0f},  {-3.0f, 6.0f}, {-4.4f, 1.0f}, {-1.0f, -0.5f}, {-4.1f, -2.5f}};
    return Densified(corners, step, {128.0f, 128.0f});
}

// ---- geometry in double, independent of the code under test ---------------------------------

double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double PolygonArea(const Outline& p) {
    double sum = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        sum += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    return sum / 2.0;
}

bool InsidePolygon(const Outline& p, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Separating axis test on the six edge normals: the interiors are disjoint when the projections
// on some normal overlap by no more than `slack`.
bool InteriorsOverlap(const Vector2 (&s)[3], const Vector2 (&t)[3], double slack) {
    auto separated = [&](const Vector2 (&edges)[3]) {
        for (int e = 0; e < 3; ++e) {
            const Vector2 a = edges[e], b = edges[(e + 1) % 3];
            double nx = -(static_cast<double>(b.y) - a.y), ny = static_cast<double>(b.x) - a.x;
            const double length = std::hypot(nx, ny);
            nx /= length;
            ny /= length;
            double sMin = 1e300, sMax = -1e300, tMin = 1e300, tMax = -1e300;
            for (int k = 0; k < 3; ++k) {
                const double ps = nx * s[k].x + ny * s[k].y, pt = nx * t[k].x + ny * t[k].y;
                sMin = std::min(sMin, ps), sMax = std::max(sMax, ps);
                tMin = std::min(tMin, pt), tMax = std::max(tMax, pt);
            }
            if (sMax <= tMin + slack || tMax <= sMin + slack) return true;
        }
        return false;
    };
    return !separated(s) && !separated(t);
}

// Checks that the indices are a triangulation of the outline: valid indices, clockwise
// non-degenerate triangles inside the outline whose areas add up to it and that never overlap,
// n − 2 of them unless corners that add no area may have been dropped.
enum class Count { Exact, DroppedCornersAllowed };
void ExpectTriangulationOf(const Outline& points, const std::vector<int>& indices, Count count = Count::Exact) {
    const int n = static_cast<int>(points.size());
    ASSERT_EQ(indices.size() % 3, 0u);
    if (count == Count::Exact) {
        ASSERT_EQ(static_cast<int>(indices.size()) / 3, n - 2) << "ear clipping cuts n - 2 triangles";
    } else {
        ASSERT_LE(static_cast<int>(indices.size()) / 3, n - 2);
    }
    for (int index : indices) ASSERT_TRUE(index >= 0 && index < n) << "index " << index;

    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const Vector2& p : points) {
        minX = std::min<double>(minX, p.x), maxX = std::max<double>(maxX, p.x);
        minY = std::min<double>(minY, p.y), maxY = std::max<double>(maxY, p.y);
    }
    const double extent = std::max(maxX - minX, maxY - minY);

    std::vector<std::array<Vector2, 3>> triangles;
    double areaSum = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const auto a = static_cast<size_t>(indices[t]), b = static_cast<size_t>(indices[t + 1]),
                   c = static_cast<size_t>(indices[t + 2]);
        SCOPED_TRACE(testing::Message() << "triangle " << t / 3 << " (" << a << ", " << b << ", " << c << ")");
        EXPECT_TRUE(a != b && b != c && a != c) << "repeats a vertex";
        const double twiceArea = Cross(points[a], points[b], points[c]);
        EXPECT_LT(twiceArea, 0.0) << "not clockwise, or degenerate";
        areaSum += std::fabs(twiceArea) / 2.0;
        const double cx = (static_cast<double>(points[a].x) + points[b].x + points[c].x) / 3.0;
        const double cy = (static_cast<double>(points[a].y) + points[b].y + points[c].y) / 3.0;
        EXPECT_TRUE(InsidePolygon(points, cx, cy)) << "lies outside the outline";
        triangles.push_back({points[a], points[b], points[c]});
    }
    EXPECT_NEAR(areaSum, std::fabs(PolygonArea(points)), 1e-9 * extent * extent) << "triangles do not cover the outline exactly";

    int overlaps = 0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        for (size_t j = i + 1; j < triangles.size(); ++j) {
            const Vector2 s[3] = {triangles[i][0], triangles[i][1], triangles[i][2]};
            const Vector2 t[3] = {triangles[j][0], triangles[j][1], triangles[j][2]};
            if (InteriorsOverlap(s, t, 1e-9 * extent) && ++overlaps <= 3)
                ADD_FAILURE() << "triangles " << i << " and " << j << " overlap";
        }
    }
    EXPECT_EQ(overlaps, 0);
}

// The ear walk written out plainly on the public ear test, working list shifted on every cut:
// the reference the triangulator must match index for index.
std::vector<int> PlainWalk(const Triangulator& t) {
    const int n = static_cast<int>(t.points().size());
    std::vector<int> result;
    if (n < 3) return result;
    std::vector<int> V(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) V[static_cast<size_t>(i)] = t.Area() > 0.0f ? i : n - 1 - i;
    int nv = n, count = 2 * nv, v = nv - 1;
    while (nv > 2) {
        if (count-- <= 0) return result;
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (t.Snip(u, v, w, nv, V)) {
            result.insert(result.end(), {V[static_cast<size_t>(u)], V[static_cast<size_t>(v)], V[static_cast<size_t>(w)]});
            V.erase(V.begin() + v);
            --nv;
            count = 2 * nv;
        }
    }
    std::reverse(result.begin(), result.end());
    return result;
}

// Deterministic on every standard library: floats straight from the engine's bits.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(engine_() >> 8) * 0x1p-24f; }
    int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }

private:
    std::mt19937 engine_;
};

// ---- the building blocks ---------------------------------------------------------------------

TEST(Triangulator, AreaIsPositiveCounterClockwiseNegativeClockwiseAndZeroWhenEmpty) {
    const Outline square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_FLOAT_EQ(Triangulator(square).Area(), 4.0f);
    EXPECT_FLOAT_EQ(Triangulator(Reversed(square)).Area(), -4.0f);
    EXPECT_FLOAT_EQ(Triangulator(Outline{}).Area(), 0.0f);
    EXPECT_FLOAT_EQ(Triangulator(Outline{{3, 1}, {4, 5}}).Area(), 0.0f) << "there and back encloses nothing";
}

TEST(Triangulator, InsideTriangleCountsEdgesAndCornersAsInside) {
    const Vector2 A{0, 0}, B{4, 0}, C{0, 4};
    struct Case { const char* what; Vector2 p; bool inside; };
    const Case cases[] = {
        {"interior", {1, 1}, true},          {"on edge AB", {2, 0}, true},
        {"on edge BC", {2, 2}, true},        {"on edge CA", {0, 3}, true},
        {"on corner", {4, 0}, true},         {"just past BC", {2.0f, 2.0001f}, false},
        {"below AB", {1, -0.0001f}, false},  {"beyond a corner on an edge line", {5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Triangulator::InsideTriangle(A, B, C, c.p), c.inside);
    }
}

TEST(Triangulator, SnipAcceptsOnlyLeftTurningCornersWithNoOtherPointInsideOrOnThem) {
    // Corner 1 of each outline is tested; V walks the points in order.
    struct Case { const char* what; Outline points; bool ear; };
    const Case cases[] = {
        {"clean convex corner", {{0, 0}, {2, 0}, {2, 2}, {-1, 3}}, true},
        {"right turn (reflex)", {{0, 0}, {1, 1}, {2, 0}, {1, 3}}, false},
        {"straight corner", {{0, 0}, {1, 0}, {2, 0}, {1, 3}}, false},
        {"another point inside", {{0, 0}, {4, 0}, {0, 4}, {1, 1}}, false},
        {"another point on the cut", {{0, 0}, {4, 0}, {0, 4}, {2, 2}}, false},
        {"a barely left turn", {{0, 0}, {1, 0}, {2, 1e-6f}, {1, 3}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Triangulator t(c.points);
        const std::vector<int> V = {0, 1, 2, 3};
        EXPECT_EQ(t.Snip(0, 1, 2, 4, V), c.ear);
    }
}

// ---- whole outlines --------------------------------------------------------------------------

TEST(Triangulator, SquareComesBackAsTwoClockwiseTrianglesLastEarFirst) {
    const Outline ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(Triangulator(ccw).Triangulate(), (std::vector<int>{3, 2, 1, 1, 0, 3}));
    // Clockwise input is walked from its last point, so the same corners are cut.
    EXPECT_EQ(Triangulator(Reversed(ccw)).Triangulate(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

struct Shape {
    std::string name;
    Outline points;
};

std::vector<Shape> Shapes() {
    Outline collinear;   // a rectangle with many exactly straight corners on every side
    for (int i = 0; i < 6; ++i) collinear.push_back({static_cast<float>(i), 0.0f});
    for (int i = 0; i < 4; ++i) collinear.push_back({6.0f, static_cast<float>(i)});
    for (int i = 6; i > 0; --i) collinear.push_back({static_cast<float>(i), 4.0f});
    for (int i = 4; i > 0; --i) collinear.push_back({0.0f, static_cast<float>(i)});

    return {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"concave U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"star", Star(12, 1.0f, 0.4f)},
        {"collinear run", collinear},
        {"spiral", Spiral(60)},
        {"near-degenerate ears", {{0, 0}, {1, 0}, {2, 1e-6f}, {3, 0}, {3, 1}, {2, 1 - 1e-6f}, {1, 1}, {0, 1}}},
        {"densified level outline", LevelLike(0.25f)},
        {"level outline at sprite scale", Densified({{-3, -5}, {3, -5}, {1, 5}, {-1, 5}}, 0.01f, {128, 128})},
    };
}

TEST(Triangulator, CutsEveryShapeIntoNonOverlappingTrianglesCoveringItInBothWindings) {
    for (const Shape& shape : Shapes()) {
        for (bool clockwise : {false, true}) {
            SCOPED_TRACE(shape.name + (clockwise ? " clockwise" : " counter-clockwise"));
            const Outline points = clockwise ? Reversed(shape.points) : shape.points;
            const Triangulator t(points);
            const auto result = t.TryTriangulate();
            ASSERT_TRUE(result.ok()) << result.error().ToString();
            ExpectTriangulationOf(points, result.value());
            EXPECT_EQ(t.Triangulate(), result.value());
        }
    }
}

// Every outline the game ships, straight from the level files (read here as plain JSON) and
// densified at the mask's scale, is cut exactly: these are the polygons the mask really gets.
TEST(Triangulator, CutsEveryShippedLevelOutlineExactly) {
    const char* source = std::getenv("CHAINFALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
    const std::filesystem::path layouts = std::filesystem::path(source) / "content" / "Levels" / "layouts";
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(layouts)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        const nlohmann::json layout = nlohmann::json::parse(in);
        Outline corners;
        for (const auto& p : layout.at("fields").at("outline")) corners.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
        if (corners.front() == corners.back()) corners.pop_back();
        const Outline points = Densified(corners, 0.01f, {128, 128});
        const auto result = Triangulator(points).TryTriangulate();
        ASSERT_TRUE(result.ok()) << result.error().ToString();
        // Long straight sides can get the float walk stuck; the exact finish may drop corners
        // that add no area, but the cover must still be exact.
        ExpectTriangulationOf(points, result.value(), Count::DroppedCornersAllowed);
        ++levels;
    }
    EXPECT_GE(levels, 3) << "the shipped levels were found";
}

TEST(Triangulator, ClockwiseInputGivesTheSameCutWithMirroredIndices) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const int n = static_cast<int>(shape.points.size());
        std::vector<int> expected = Triangulator(shape.points).Triangulate();
        for (int& index : expected) index = n - 1 - index;
        EXPECT_EQ(Triangulator(Reversed(shape.points)).Triangulate(), expected);
    }
}

TEST(Triangulator, MatchesThePlainEarWalkIndexForIndex) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const Triangulator t(shape.points);
        EXPECT_EQ(t.Triangulate(), PlainWalk(t));
    }
    // Star-shaped outlines with random radii, some snapped to a coarse grid so straight
    // corners and slivers turn up, around the sprite centre where float steps are coarse.
    Dice dice(20240611u);
    for (int round = 0; round < 60; ++round) {
        const int n = 20 + round * 6;
        const bool snapped = round % 3 == 0;
        Outline points;
        for (int i = 0; i < n; ++i) {
            const double angle = 2.0 * kPi * i / n;
            const float r = dice.Uniform(0.2f, 5.0f);
            float x = static_cast<float>(r * std::cos(angle)), y = static_cast<float>(r * std::sin(angle));
            if (snapped) x = std::round(x * 4.0f) / 4.0f, y = std::round(y * 4.0f) / 4.0f;
            points.push_back(Vector2{x, y} + Vector2{128.0f, 128.0f});
        }
        SCOPED_TRACE(testing::Message() << "random star " << round << " of " << n << " points");
        const Triangulator t(points);
        EXPECT_EQ(t.Triangulate(), PlainWalk(t));
    }
}

TEST(Triangulator, MatchesThePlainEarWalkOnDensifiedOutlines) {
    // Long straight runs give the thin ears and the straight corners the grid search must not
    // get wrong. Every fourth corner set is snapped to whole units, which can make it touch itself.
    Dice dice(5u);
    for (int round = 0; round < 200; ++round) {
        const int k = 4 + dice.Below(20);
        Outline corners;
        for (int i = 0; i < k; ++i) {
            const double angle = 2.0 * kPi * (static_cast<float>(i) + dice.Uniform(0.1f, 0.9f)) / k;
            const float r = dice.Uniform(1.0f, 8.0f);
            float x = static_cast<float>(r * std::cos(angle)), y = static_cast<float>(1.6 * r * std::sin(angle));
            if (round % 4 == 0) x = std::round(x), y = std::round(y);
            corners.push_back({x, y});
        }
        Outline points = Densified(corners, dice.Uniform(0.03f, 0.3f), {128.0f, 128.0f});
        if (points.size() < 3 || points.size() > 1500) continue;
        if (round % 2 == 1) points = Reversed(points);
        SCOPED_TRACE(testing::Message() << "densified outline " << round << " of " << points.size() << " points");
        const Triangulator t(points);
        EXPECT_EQ(t.Triangulate(), PlainWalk(t));
    }
}

TEST(Triangulator, MatchesThePlainEarWalkEvenOnOutlinesThatCrossThemselves) {
    Dice dice(7u);
    for (int round = 0; round < 40; ++round) {
        Outline points;
        const int n = 4 + round * 2;
        for (int i = 0; i < n; ++i) points.push_back({dice.Uniform(0.0f, 10.0f), dice.Uniform(0.0f, 10.0f)});
        SCOPED_TRACE(testing::Message() << "random scribble " << round);
        const Triangulator t(points);
        EXPECT_EQ(t.Triangulate(), PlainWalk(t));
    }
}

TEST(Triangulator, FinishesWithExactTestsWhereTheFloatCornerTestGetsStuck) {
    // Plain shapes densified like level outlines. Late in the walk a corner that bends by less
    // than float products resolve rounds to straight, the corners next to it hold the straight
    // run on their cut, and the walk as designed stops with corners uncut. A point repeated
    // right after itself (densifying can land a step on the next corner) stops it too: neither
    // copy ever turns.
    const Vector2 centre{128.0f, 128.0f};
    struct Case { const char* what; Outline points; };
    const Case cases[] = {
        {"triangle", Densified({{-1.9f, 7.1f}, {-6.0f, 1.5f}, {1.8f, -1.6f}}, 0.31f, centre)},
        {"quadrilateral", Densified({{6.3f, 2.9f}, {-7.3f, 1.4f}, {-0.9f, -1.2f}, {3.2f, -4.6f}}, 0.39f, centre)},
        {"pentagon", Densified({{2.2f, 1.0f}, {-1.2f, 5.5f}, {-3.6f, -0.9f}, {-5.3f, -5.0f}, {1.6f, -3.0f}}, 0.27f, centre)},
        {"long straight sides", Densified({{4.1f, 5.8f}, {-0.4f, 2.6f}, {-1.3f, 0.4f}, {-3.2f, -6.7f}, {6.2f, -2.2f}}, 0.26f, centre)},
        {"square with a repeated corner", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}},
        // Stuck with notches still uncut, so the exact walk must respect what lies inside.
        {"star stuck with notches left",
         Densified({{7.8f, 0.8f}, {1.9f, 1.6f}, {3.9f, 6.4f}, {0.6f, 2.0f}, {-2.2f, 7.2f}, {-1.1f, 2.0f},
                    {-4.7f, 2.5f}, {-2.5f, 0.7f}, {-6.5f, -0.6f}, {-1.1f, -0.7f}, {-4.7f, -6.4f},
                    {-0.6f, -2.7f}, {0.4f, -5.4f}, {1.2f, -2.3f}, {6.0f, -4.3f}, {2.8f, -0.2f}}, 0.26f, centre)},
        {"another star stuck with notches left",
         Densified({{5.2f, 1.5f}, {2.2f, 1.3f}, {3.9f, 5.2f}, {0.3f, 2.3f}, {-1.2f, 5.9f}, {-1.0f, 1.4f},
                    {-6.3f, 3.4f}, {-1.1f, 0.1f}, {-7.4f, -0.8f}, {-1.5f, -1.2f}, {-3.5f, -6.0f},
                    {-0.4f, -1.2f}, {1.8f, -5.7f}, {0.6f, -0.9f}, {4.7f, -2.7f}, {1.1f, -0.3f}}, 0.26f, centre)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outline& points = c.points;
        const Triangulator t(points);
        const std::vector<int> designed = t.Triangulate();
        ASSERT_LT(designed.size() / 3, points.size() - 2) << "the fixture no longer gets the float walk stuck";
        EXPECT_EQ(designed, PlainWalk(t));

        const auto finished = t.TryTriangulate();
        ASSERT_TRUE(finished.ok()) << finished.error().ToString();
        ExpectTriangulationOf(points, finished.value(), Count::DroppedCornersAllowed);
        // The ears the float walk found stay, first found last.
        const std::vector<int>& all = finished.value();
        ASSERT_GE(all.size(), designed.size());
        EXPECT_TRUE(std::equal(designed.rbegin(), designed.rend(), all.end() - static_cast<long>(designed.size())));
    }
}

// ---- outlines that cannot be cut -------------------------------------------------------------

TEST(Triangulator, GivesUpOnOutlinesThatCannotBeCutAndSaysWhy) {
    struct Case { const char* what; Outline points; };
    const Case cases[] = {
        // The last densified point before a sharp tip rounds to a hair past the tip's far side.
        {"a densified spike that crosses itself at its tip",
         Densified({{4.6f, 2.4f}, {0.8f, 1.1f}, {0.1f, 7.3f}, {-0.7f, 1.1f}, {-5.8f, 1.0f},
                    {-1.7f, -0.6f}, {-4.9f, -5.1f}, {0.1f, -2.3f}, {4.1f, -5.5f}, {0.9f, -0.4f}}, 0.29f, {128, 128})},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
        {"pentagram", {{1, 0}, {-0.809f, 0.588f}, {0.309f, -0.951f}, {0.309f, 0.951f}, {-0.809f, -0.588f}}},
        {"points on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"three points on one line", {{0, 0}, {1, 1}, {2, 2}}},
        {"a fold through itself", {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, -2}, {1, -2}, {1, 4}, {0, 4}}},
        {"two loops of opposite winding", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {6, 5}, {7, 5}, {7, 6}, {6, 6}}},
        {"two squares touching at a corner", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Triangulator t(c.points);
        const auto result = t.TryTriangulate();
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().reason.find("cross or touch"), std::string::npos) << result.error().reason;

        // The plain result keeps what was cut, in the order found.
        const std::vector<int> partial = t.Triangulate();
        EXPECT_LT(partial.size() / 3, c.points.size() - 2);
        EXPECT_EQ(partial, PlainWalk(t));
        auto corner = [&](size_t k) { return c.points[static_cast<size_t>(partial[k])]; };
        for (size_t i = 0; i + 2 < partial.size(); i += 3)
            EXPECT_GT(Cross(corner(i), corner(i + 1), corner(i + 2)), 0.0)
                << "triangles found before giving up are not reversed";
    }
}

TEST(Triangulator, RejectsTooFewPointsAndPointsThatAreNotNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { const char* what; Outline points; const char* reason; };
    const Case cases[] = {
        {"no points", {}, "at least 3 points"},
        {"one point", {{1, 1}}, "at least 3 points"},
        {"two points", {{0, 0}, {1, 1}}, "at least 3 points"},
        {"three points, two the same", {{0, 0}, {1, 1}, {1, 1}}, "encloses no area"},
        {"a NaN corner", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}, "point 2 is not a finite number"},
        {"an infinite corner", {{0, 0}, {1, 0}, {1, inf}, {0, 1}}, "point 2 is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Triangulator t(c.points);
        const auto result = t.TryTriangulate();
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
        // The plain cut still ends and never hands out an index it was not given.
        for (int index : t.Triangulate()) EXPECT_TRUE(index >= 0 && index < static_cast<int>(c.points.size()));
        if (c.points.size() < 3) {
            EXPECT_TRUE(t.Triangulate().empty());
        }
    }
}

TEST(Triangulator, RejectsOutlinesBeyondWhatSixteenBitIndicesCanAddress) {
    Outline points;
    for (int i = 0; i <= Triangulator::kMaxPoints; ++i) {
        const double angle = 2.0 * kPi * i / (Triangulator::kMaxPoints + 1);
        points.push_back({static_cast<float>(100.0 * std::cos(angle)), static_cast<float>(100.0 * std::sin(angle))});
    }
    const auto result = Triangulator(points).TryTriangulate();
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().reason.find("16-bit"), std::string::npos) << result.error().reason;
}

TEST(Triangulator, KeepsItsOwnCopyOfThePoints) {
    Outline points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Triangulator t(points);
    points[2] = {50, 50};
    EXPECT_EQ(t.points()[2], (Vector2{1, 1}));
    EXPECT_FLOAT_EQ(t.Area(), 1.0f);
}

}  // namespace
