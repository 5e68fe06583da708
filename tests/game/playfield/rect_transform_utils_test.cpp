/*
 * Checks how a RectTransform becomes a world-space rectangle: where it starts, how its width is
 * cut to a whole number, and which corners the conversion leaves behind. The tests build root
 * rectangles with Area, pass them to GetWorldRect and compare either the returned Rect or the
 * static rectV with values worked out by hand. Every call shares rectV, so it has to be read
 * before the next conversion.
 */
#include "game/playfield/rect_transform_utils.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class RectTransformUtilsTest : public testing_support::EngineTest {
protected:
    // A root rectangle of `size` centred on `centre`, drawn at `scale`.
    static engine::RectTransform* Area(Vector2 size, Vector3 centre, Vector3 scale = {1, 1, 1}) {
        auto* rect = engine::GameObject::Create("Area")->UseTransform<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetPosition(centre);
        rect->SetLocalScale(scale);
        return rect;
    }
};

TEST_F(RectTransformUtilsTest, TheWorldRectStartsAtTheBottomLeftCornerWithItsWidthTruncatedTowardsZero) {
    struct Case {
        const char* name;
        Vector2 size;
        Vector3 scale;
        float x, width, height;
    };
    // x is half the width before truncation: 100.7 / 2 puts the left edge at -50.35 although the
    // width drops to 100. In the scaled case 720 * 0.0139 = 10.008 becomes 10, while the height
    // stays 300 * 0.0139 = 4.17.
    const Case cases[] = {
        {"100.7 wide gives 100, the height stays as it is", {100.7f, 20.5f}, {1, 1, 1}, -50.35f, 100.0f, 20.5f},
        {"a whole width is kept", {8.0f, 4.0f}, {1, 1, 1}, -4.0f, 8.0f, 4.0f},
        // Mirrored, the "bottom-left" corner lies right of the "bottom-right" one: towards zero is
        // -100, not the floor's -101.
        {"a mirrored rectangle truncates towards zero", {100.7f, 20.0f}, {-1, 1, 1}, 50.35f, -100.0f, 20.0f},
        {"world units of a scaled canvas", {720.0f, 300.0f}, {0.0139f, 0.0139f, 1}, -5.004f, 10.0f, 4.17f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        const engine::Rect r = game::RectTransformUtils::GetWorldRect(*Area(c.size, {0, 0, 0}, c.scale));
        EXPECT_NEAR(r.x, c.x, 1e-3f);
        EXPECT_NEAR(r.y, -c.height / 2, 1e-3f);
        // Truncation leaves a whole number, which a float holds exactly, so no tolerance is
        // needed.
        EXPECT_EQ(r.width, c.width);
        EXPECT_NEAR(r.height, c.height, 1e-3f);
    }
}

TEST_F(RectTransformUtilsTest, TheSharedCornersAreThoseOfTheLastCallInCornerOrder) {
    game::RectTransformUtils::GetWorldRect(*Area({2, 2}, {100, 100, 0}));
    game::RectTransformUtils::GetWorldRect(*Area({4, 2}, {10, 5, 0}));
    const auto& corners = game::RectTransformUtils::rectV;
    // Four corners after two calls show that the second replaced the first's instead of appending
    // to them.
    ASSERT_EQ(corners.size(), 4u);
    const Vector2 expected[] = {{8, 4}, {8, 6}, {12, 6}, {12, 4}};  // bottom-left, top-left, top-right, bottom-right
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corners[static_cast<size_t>(i)].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(corners[static_cast<size_t>(i)].y, expected[i].y, 1e-5f);
    }
}

}  // namespace
