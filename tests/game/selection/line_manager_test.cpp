/*
 * Joins pairs of items directly through a line manager and checks the segment placed between them.
 * A first point without a predecessor adds only the item to the chain, while the second also gets
 * a segment. Position, angle and length are compared with the offset between the items, then the
 * segment must go back to the pool.
 */
#include "game/selection/line_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/selection/selection_fixture.h"

namespace {

class LineManagerTest : public selection_test::SelectionTest {};

TEST_F(LineManagerTest, EachSegmentLiesBetweenTheTwoItemsItJoins) {
    struct Case {
        const char* what;
        engine::Vector2 item;  // joins after an item at the origin
        float angle;
    };
    const Case cases[] = {
        {"to the right", {1, 0}, 0.0f},
        {"below", {0, -1}, -90.0f},
        {"above", {0, 1}, 90.0f},
        {"upper right", {1, 1}, 45.0f},
        {"lower right", {1, -1}, -45.0f},
        {"lower left", {-1, -1}, -135.0f},
    };
    float row = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a row of its own.
        const engine::Vector2 origin{0.0f, row};
        // Items reach at most one unit above or below their row, so four units keep neighbouring
        // cases at least two units apart.
        row += 4.0f;
        game::LineManager lines;
        std::vector<engine::Ref<game::IHighlightableComponent>> chain;
        lines.AddPoint(*MakeItem(std::string("First ") + c.what, origin, 1), std::nullopt, chain);
        game::IHighlightableComponent* second = MakeItem(std::string("Second ") + c.what, origin + c.item, 1);
        lines.AddPoint(*second, engine::Vector3(origin), chain);
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_TRUE(second->highlighted);
        ASSERT_EQ(lines.lines.size(), 1u);
        // The raw pointer outlives the list entry: Clear empties the list but only deactivates the
        // object, which is checked below.
        engine::GameObject* segment = lines.lines[0].get();
        EXPECT_EQ(engine::Vector2(segment->transform()->position()), origin + c.item * 0.5f);
        // Rotating the local x axis gives the direction the segment points in. For the upper right
        // case the items are at (0, 12) and (1, 13), so the segment sits at (0.5, 12.5), turned 45
        // degrees and about 1.414 long.
        const engine::Vector2 along = engine::Vector2(segment->transform()->rotation() * engine::Vector3{1, 0, 0});
        EXPECT_NEAR(engine::Vector2::SignedAngle(engine::Vector2::right(), along), c.angle, 0.01f);
        EXPECT_NEAR(segment->GetComponent<engine::SpriteRenderer>()->size.x, c.item.magnitude(), 1e-5f)
            << "stretched over the whole link";

        lines.AddPoint(*second, engine::Vector3(origin), chain);
        EXPECT_EQ(chain.size(), 2u) << "an item joins once";
        lines.Clear();
        EXPECT_TRUE(lines.lines.empty());
        EXPECT_FALSE(segment->activeSelf()) << "back in the pool";
    }
}

}  // namespace
