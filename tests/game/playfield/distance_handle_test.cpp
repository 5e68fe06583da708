/*
 * Checks the flat distance between the rims of two items, where an item's radius is half the
 * length of its local scale vector. Each row is measured in both directions, since the result must
 * not depend on argument order.
 */
#include "game/playfield/distance_handle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class DistanceHandleTest : public testing_support::EngineTest {
protected:
    static engine::Transform& Item(Vector3 at, Vector3 scale) {
        engine::Transform* t = engine::GameObject::Create("Item")->transform();
        t->SetPosition(at);
        t->SetLocalScale(scale);
        return *t;
    }
};

TEST_F(DistanceHandleTest, TheGapRunsFromRimToRimWithEachSizeTheLengthOfItsLocalScale) {
    const float unit = std::sqrt(3.0f);  // the length of a (1, 1, 1) scale
    struct Case {
        const char* name;
        Vector3 a, scaleA, b, scaleB;
        float gap;
    };
    // In the diagonal row the centres are (3, 4) apart, so 5; the radii are 0.5 and 1 times the
    // root of 3, together 1.5 units. In the overlapping row 1 - 1.732 is -0.732, reported as
    // 0.732.
    const Case cases[] = {
        {"two unit items 3 apart", {0, 0, 0}, {1, 1, 1}, {3, 0, 0}, {1, 1, 1}, 3.0f - unit},
        {"a diagonal, and items of two sizes", {1, 1, 0}, {1, 1, 1}, {4, 5, 0}, {2, 2, 2}, 5.0f - 1.5f * unit},
        // Rims that cross: the gap is measured between them, so it does not go negative.
        {"items overlapping", {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {1, 1, 1}, unit - 1.0f},
        {"a flat scale (1, 1, 0)", {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {1, 1, 0}, 4.0f - std::sqrt(2.0f)},
        // No direction between them: the rims are the centres.
        {"the same position", {2, 3, 0}, {1, 1, 1}, {2, 3, 0}, {1, 1, 1}, 0.0f},
        {"the depth between them is left out", {0, 0, -1}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's two items, so the references below must be taken anew for each
        // row.
        engine::Runtime::Get().Reset();
        const engine::Transform& a = Item(c.a, c.scaleA);
        const engine::Transform& b = Item(c.b, c.scaleB);
        EXPECT_NEAR(game::DistanceHandle::GetDistance(a, b), c.gap, 1e-5f);
        EXPECT_NEAR(game::DistanceHandle::GetDistance(b, a), c.gap, 1e-5f) << "either way round";
    }
}

}  // namespace
