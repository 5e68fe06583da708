#include "game/playfield/level_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using engine::Vector2;
using game::LevelFraming;

// The shipped backgrounds: 7.2 units wide at a scale of 1.25, so the view is 9 by 16.
constexpr float kBackground = 9.0f;

std::vector<Vector2> Box(float halfWidth, float bottom, float top) {
    return {{-halfWidth, bottom}, {halfWidth, bottom}, {halfWidth, top}, {-halfWidth, top}};
}

engine::Rect BoundsOf(const std::vector<Vector2>& outline) {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // grown from the origin, as the follower does
    for (Vector2 p : outline) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return engine::Rect::MinMaxRect(minX, minY, maxX, maxY);
}

// A straight centre path up the middle, one point every 5 units, at the given x.
std::vector<Vector2> Path(float bottom, float top, float x) {
    std::vector<Vector2> path;
    for (float y = bottom; y < top; y += 5.0f) path.push_back({x, y});
    return path;
}

TEST(LevelFraming, ALevelThatFitsIsCentredAndMustStayHalfAUnitInsideTheViewAllRound) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        bool scrolls;
        std::optional<Vector2> miss;
    };
    const Case cases[] = {
        {"a box with room to spare", Box(3.5f, -5, 3), false, std::nullopt},
        {"a box whose border would touch the screen's sides", Box(4.2f, -3, 2), false, Vector2{-4.2f, -3}},
        // 7.8 by 8.4 is just more than the 9 by 7 the follower leaves between the interface bars.
        {"a box a little too large to fit, so it scrolls", Box(3.9f, -5, 3.4f), true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelFraming framing = LevelFraming::Of(BoundsOf(c.outline), kBackground, Path(-5, 3.4f, 0));
        EXPECT_EQ(framing.scrolls, c.scrolls);
        EXPECT_FLOAT_EQ(framing.orthographicSize, 8.0f) << "the background's width fills the screen's width";
        const auto miss = framing.FirstMiss(c.outline);
        ASSERT_EQ(miss.has_value(), c.miss.has_value());
        if (miss) {
            EXPECT_EQ(miss->point, *c.miss);
        }
    }
    const LevelFraming fits = LevelFraming::Of(BoundsOf(Box(2, -6, -2)), kBackground, {});
    ASSERT_EQ(fits.stops.size(), 1u);
    EXPECT_EQ(fits.stops[0].camera, (Vector2{0, -3})) << "the centre of the bounds, which hold the origin";
}

TEST(LevelFraming, AScrollingLevelOnlyHasToFitSidewaysAroundTheCentrePathAtEachHeight) {
    // A shaft 40 units tall, narrow at the bottom and wide at the top.
    const std::vector<Vector2> shaft = {{-2, -40}, {2, -40}, {2, -20}, {3.9f, -10}, {3.9f, 0}, {-3.9f, 0},
                                        {-3.9f, -10}, {-2, -20}};
    const engine::Rect bounds = BoundsOf(shaft);
    const LevelFraming straight = LevelFraming::Of(bounds, kBackground, Path(-40, 0, 0));
    ASSERT_TRUE(straight.scrolls);
    EXPECT_FALSE(straight.FirstMiss(shaft).has_value()) << "at most 3.9 + 0.5 from a camera at x = 0";

    // The camera swings to x = 1 low in the shaft, where it is narrow: still in view.
    std::vector<Vector2> swingLow = Path(-40, 0, 0);
    swingLow[0].x = 1.0f;
    EXPECT_FALSE(LevelFraming::Of(bounds, kBackground, swingLow).FirstMiss(shaft).has_value());

    // The same swing high up, where the shaft is wide, puts its left wall off screen.
    std::vector<Vector2> swingHigh = Path(-40, 0, 0);
    swingHigh.back().x = 1.0f;
    const auto miss = LevelFraming::Of(bounds, kBackground, swingHigh).FirstMiss(shaft);
    ASSERT_TRUE(miss.has_value());
    EXPECT_FLOAT_EQ(miss->point.x, -3.9f);
    EXPECT_FLOAT_EQ(miss->stop.camera.x, 1.0f);
}

}  // namespace
