/*
 * Plays each shipped level for nine simulated seconds and checks where its items have ended up.
 * The level's layout supplies the outline and camera direction to compare with, and its level
 * asset supplies the colour limit. Two geometry helpers do the measuring: one tells whether an
 * item's centre is within the outline, the other how far it is from the nearest wall. The runtime
 * is reset before each level, so nothing carries over from the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/serial/resources.h"
#include "game/core/level_manager.h"
#include "game/core/level_scene_loader.h"
#include "game/core/level_scriptable.h"
#include "game/items/i_colorable_component.h"
#include "game/items/item_physics_manger.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/level_layout.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using engine::Vector2;

// Even-odd test: a ray runs from p towards larger x, and each edge it crosses flips the answer. In
// a square from (0, 0) to (2, 2), the point (1, 1) crosses only the edge at x = 2, so it is
// inside. An empty polygon gives false.
bool Inside(const std::vector<Vector2>& polygon, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i], b = polygon[j];
        // The first condition holds only when the edge's ends lie on different sides of p.y, so
        // b.y - a.y is not zero when the division runs. Its one-sided comparison also keeps a
        // corner at exactly p.y from being counted for both edges of a rising or falling wall.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float DistanceToOutline(const std::vector<Vector2>& polygon, Vector2 p) {
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[j], ab = polygon[i] - a;
        // The clamp keeps the nearest point on the edge itself. For an edge from (0, 0) to (4, 0)
        // and p at (6, 0), t is 1.5 and becomes 1, giving a distance of 2. Neighbouring points
        // must differ, since the squared length is the divisor.
        const float t = std::clamp(Vector2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f);
        nearest = std::min(nearest, (p - (a + ab * t)).magnitude());
    }
    return nearest;
}

using ShippedLevelsFillTest = testing_support::ShippedLevelTest;

TEST_F(ShippedLevelsFillTest, EveryLevelFillsFromItsGeneratorsWithItemsInsideItsOutlineAndClearOfItsWalls) {
    ASSERT_FALSE(game_test::SourceContentDir().empty()) << "CHAINFALL_SOURCE_DIR must name the repository";
    const std::vector<std::string> levels = game::ShippedLevelSceneNames();
    ASSERT_GE(levels.size(), 6u);
    for (size_t n = 0; n < levels.size(); ++n) {
        SCOPED_TRACE(levels[n]);
        engine::Runtime::Get().Reset();
        // Level numbers start at 1 while the list of scene names starts at 0.
        const int number = static_cast<int>(n) + 1;
        auto layout = engine::Resources::TryLoad<game::LevelLayout>(game::LevelLayoutPath(number));
        ASSERT_TRUE(layout.ok()) << layout.error().ToString();
        auto asset = engine::Resources::TryLoad<game::LevelScriptable>(game::LevelAssetPath(number, ""));
        ASSERT_TRUE(asset.ok()) << asset.error().ToString();
        EXPECT_FALSE(layout.value()->generators.empty());

        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow(levels[n]).ok());
        EXPECT_EQ(game::Camera2DFollow::direction, layout.value()->direction);
        for (int frame = 0; frame < 9 * 60; ++frame) engine::Runtime::Get().Frame(1.0f / 60.0f);
        ASSERT_TRUE(game::LevelManager::THIS);
        EXPECT_EQ(game::LevelManager::THIS->gameStatus(), game::GameState::Playing);

        const std::vector<Vector2>& outline = layout.value()->outline;
        int items = 0;
        for (game::ItemPhysicsManger* item : engine::FindObjectsOfType<game::ItemPhysicsManger>()) {
            ++items;
            const engine::Vector3 at = item->transform()->position();
            const Vector2 p{at.x, at.y};
            ASSERT_TRUE(Inside(outline, p)) << item->gameObject()->name() << " at (" << p.x << ", " << p.y << ")";
            // Round items by their circle; a gift box by the circle its box fits in.
            const auto* circle = item->GetComponent<engine::CircleCollider2D>();
            const auto* box = item->GetComponent<engine::BoxCollider2D>();
            ASSERT_TRUE(circle || box) << item->gameObject()->name();
            const engine::Vector3 scale = item->transform()->lossyScale();
            // A circle wins if both colliders exist. A box of 2 by 1 counts as 0.5, half its
            // shorter side.
            const float extent = circle ? circle->radius : 0.5f * std::min(box->size.x, box->size.y);
            // The absolute values let a mirrored item, with a negative scale, keep a positive
            // radius. A radius of 0.5 at scale (-1.2, 1) becomes 0.6, so its centre must be more
            // than 0.5 from the walls.
            const float radius = extent * std::max(std::fabs(scale.x), std::fabs(scale.y));
            // Resting against a wall presses an item into it by a hair, never by much.
            EXPECT_GT(DistanceToOutline(outline, p), radius - 0.1f)
                << item->gameObject()->name() << " at (" << p.x << ", " << p.y << ") is stuck in a wall";
            // Negative colours are exempt from the limit. For the others the limit is exclusive:
            // with 4, colours 0 to 3 pass.
            if (const auto* colour = item->GetComponent<game::IColorableComponent>(); colour && colour->color >= 0) {
                EXPECT_LT(colour->color, asset.value()->ColorLimit) << item->gameObject()->name();
            }
        }
        // Without this floor, a level that produced no items would pass the loop above unchecked.
        EXPECT_GE(items, 20) << "the level has filled";
    }
}

}  // namespace
