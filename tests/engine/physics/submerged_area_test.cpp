/*
 * Checks the area and centroid that SubmergedCircle and SubmergedPolygon report for the part of a
 * shape below a horizontal level, with y pointing up. Where no area is expected, the centroid is
 * left unchecked.
 */
#include "engine/physics/submerged_area.h"

#include <gtest/gtest.h>

#include "engine/core/mathf.h"

using namespace engine;

namespace {

TEST(SubmergedArea, CirclesAndPolygonsBelowALine) {
    struct Case {
        const char* name;
        float level;
        float area, centroidY;
    };
    const float r = 1.0f, pi = Mathf::PI;
    const Case circle[] = {
        {"above", -2, 0, 0},
        {"under", 2, pi, 0},
        {"half", 0, pi / 2, -4 * r / (3 * pi)},
        {"a sliver 0.01 deep", -0.99f, 0.001886f, -0.994f},  // nearly a parabola: 2/5 of the depth under the surface
    };
    for (const auto& c : circle) {
        SCOPED_TRACE(c.name);
        SubmergedPart part = SubmergedCircle({0, 0}, r, c.level);
        // The relative part leads for big areas, about 0.003 for the whole circle, while the
        // sliver gets little more than 1e-5.
        EXPECT_NEAR(part.area, c.area, 1e-5f + c.area * 1e-3f);
        if (c.area > 0) {
            EXPECT_NEAR(part.centroid.y, c.centroidY, 2e-3f);
        }
    }
    const Vector2 square[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // At level -0.5 the square keeps a strip 2 wide and 0.5 deep: area 1, centroid halfway between
    // -1 and -0.5.
    const Case polygon[] = {
        {"above", -2, 0, 0},
        {"under", 2, 4, 0},
        {"half", 0, 2, -0.5f},
        {"a quarter", -0.5f, 1, -0.75f},
    };
    for (const auto& c : polygon) {
        SCOPED_TRACE(c.name);
        SubmergedPart part = SubmergedPolygon(square, 4, c.level);
        EXPECT_NEAR(part.area, c.area, 1e-5f);
        if (c.area > 0) {
            EXPECT_NEAR(part.centroid.y, c.centroidY, 1e-5f);
        }
    }
}

}  // namespace
