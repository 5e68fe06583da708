#include "game/playfield/level_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/serial/resources.h"
#include "game/playfield/game_layers.h"
#include "game/playfield/level_outline.h"
#include "game/playfield/outline_limits.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::LevelSettings;

constexpr float kTol = 1e-4f;

// A level outline object as level scenes carry it: the walls on "Border", the edge collider
// first and the outline component beside it.
GameObject* Outline(const std::string& name, std::vector<Vector2> points, Vector3 position = {},
                    Vector3 scale = {1, 1, 1}, int layer = game::GameLayers::kBorder) {
    auto* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::EdgeCollider2D>()->SetPoints(std::move(points));
    go->AddComponent<LevelSettings>();
    return go;
}

std::vector<Vector2> Square(float half, float bottom, float height) {
    return {{-half, bottom}, {half, bottom}, {half, bottom + height}, {-half, bottom + height}, {-half, bottom}};
}

// A U open at the top: the walls go down the outside, across the bottom and up around a
// pillar of the level standing in the middle of the top.
std::vector<Vector2> UShape() { return {{-3, 0}, {3, 0}, {3, 6}, {1, 6}, {1, 2}, {-1, 2}, {-1, 6}, {-3, 6}, {-3, 0}}; }

// A channel two units wide whose walls zigzag: x of the left wall is y/5 up to y = 10, then
// back to 0 at 20 and out to 2 at 30; the right wall is two units further right.
std::vector<Vector2> TallZigzag() {
    return {{0, 0}, {2, 0}, {4, 10}, {2, 20}, {4, 30}, {2, 30}, {0, 20}, {2, 10}, {0, 0}};
}

float ZigzagLeftWall(float y) {
    if (y <= 10) return y / 5;
    if (y <= 20) return 2 - (y - 10) / 5;
    return (y - 20) / 5;
}

class LevelOutlineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::LayerMask::ResetUserLayers();
        game::NameGameLayers();
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::LayerMask::ResetUserLayers();
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }
};

// --- densified outline ---

TEST_F(LevelOutlineTest, DensifyingEmitsEachSegmentStartAndAPointEvery1000LocalUnits) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {"a 2500-unit segment gives its start and the points at 1000 and 2000",
         {{0, 0}, {2500, 0}},
         {{0, 0}, {1000, 0}, {2000, 0}}},
        {"a 999-unit segment gives only its start", {{0, 0}, {0, 999}}, {{0, 0}}},
        {"a zero-length segment gives nothing", {{5, 5}, {5, 5}, {6, 5}}, {{5, 5}}},
        {"the end of the last segment is never emitted", {{0, 0}, {3, 0}, {3, 4}, {0, 0}}, {{0, 0}, {3, 0}, {3, 4}}},
        {"exactly 2000 units gives two points, not three", {{0, 0}, {0, -2000}}, {{0, 0}, {0, -1000}}},
        {"a single point gives nothing", {{1, 1}}, {}},
    };
    GameObject* at = GameObject::Create("origin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = game::DensifyOutline(c.points, *at->transform());
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, kTol) << "point " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, kTol) << "point " << i;
        }
        EXPECT_EQ(game::DensifiedPointCount(c.points, 1000), got.size()) << "the count must match what is emitted";
    }
}

TEST_F(LevelOutlineTest, DensifyingMapsThroughPositionRotationAndScaleButTheRectangleIgnoresRotation) {
    GameObject* outline = Outline("Outline", Square(1, 0, 2), {10, 20, 0}, {2, 3, 1});
    outline->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 90));
    auto* settings = outline->GetComponent<LevelSettings>();

    // (1, 0) scaled to (2, 0), turned a quarter to (0, 2), moved to (10, 22).
    const auto dense = settings->AddMorePoints({{1, 0}, {-1, 0}});
    ASSERT_EQ(dense.size(), 1u);
    EXPECT_NEAR(dense[0].x, 10, kTol);
    EXPECT_NEAR(dense[0].y, 22, kTol);

    const engine::Rect box = LevelSettings::GetRectVertices(Square(1, 0, 2), *outline->transform());
    EXPECT_NEAR(box.xMin(), 8, kTol);
    EXPECT_NEAR(box.yMin(), 20, kTol);
    EXPECT_NEAR(box.width, 4, kTol);
    EXPECT_NEAR(box.height, 6, kTol);

    std::vector<Vector2> points{{1, 1}, {-2, 0}};
    std::vector<Vector2>& same = LevelSettings::OffsetVertices(points, *outline->transform());
    EXPECT_EQ(&same, &points) << "OffsetVertices changes and returns the array it is given";
    EXPECT_NEAR(points[0].x, 12, kTol);
    EXPECT_NEAR(points[0].y, 23, kTol);
    EXPECT_NEAR(points[1].x, 6, kTol);
    EXPECT_NEAR(points[1].y, 20, kTol);
}

// --- wall scan and centre path ---

TEST_F(LevelOutlineTest, TheWallScanFindsBothWallsOnEveryLineThatMeetsThem) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        Vector3 position;
        size_t lines;  // scan lines whose two rays both hit
        float left, right;
    };
    const Case cases[] = {
        // 0.1 added up in float passes 4 only after the 41st line (at 3.9999998); in double it
        // would be 40 lines.
        {"square 4 tall", Square(2, 0, 4), {}, 41, -2, 2},
        {"square moved up", Square(2, 0, 4), {0, 7, 0}, 41, -2, 2},
        // The rays come from outside the box, so the inner walls of the U stay unseen.
        {"U", UShape(), {}, 61, -3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        auto* settings = Outline("Outline", c.points, c.position)->GetComponent<LevelSettings>();
        std::vector<Vector2> right;
        const std::vector<Vector2> left = settings->GetBorders(right);
        ASSERT_EQ(left.size(), c.lines);
        ASSERT_EQ(right.size(), c.lines);
        for (size_t i = 0; i < left.size(); ++i) {
            EXPECT_NEAR(left[i].x, c.left, kTol) << "line " << i;
            EXPECT_NEAR(right[i].x, c.right, kTol) << "line " << i;
            EXPECT_EQ(left[i].y, right[i].y) << "both lists describe the same line " << i;
            if (i > 0) {
                EXPECT_GT(left[i].y, left[i - 1].y) << "bottom to top";
            }
        }
        EXPECT_NEAR(left.front().y, c.position.y, kTol);

        const std::vector<Vector2> around = settings->GetVerticesAround();
        ASSERT_EQ(around.size(), 2 * c.lines);
        EXPECT_NEAR(around.front().x, c.left, kTol);
        EXPECT_NEAR(around.back().x, c.right, kTol);
        EXPECT_NEAR(around.back().y, left.front().y, kTol) << "down the right wall ends at the bottom";
    }
}

TEST_F(LevelOutlineTest, ScanLinesWhereARayCannotReachAWallAreSkipped) {
    // Wide at the bottom; above y = 2 only a narrow shaft at the far right remains, 110 units
    // from where the left rays start, beyond their reach of 100.
    auto* settings = Outline("Outline", {{-60, 0}, {60, 0}, {60, 6}, {50, 6}, {50, 2}, {-60, 2}, {-60, 0}})
                         ->GetComponent<LevelSettings>();
    std::vector<Vector2> right;
    const auto left = settings->GetBorders(right);
    ASSERT_EQ(left.size(), 20u);
    for (const Vector2& p : left) EXPECT_LT(p.y, 2.0f);
    EXPECT_EQ(settings->GetPathCollider().size(), 1u);
}

TEST_F(LevelOutlineTest, TheCentrePathFollowsTheMidpointsOfATallZigzagEveryFiveUnits) {
    auto* settings = Outline("Outline", TallZigzag())->GetComponent<LevelSettings>();
    std::vector<Vector2> right;
    ASSERT_EQ(settings->GetBorders(right).size(), 300u) << "a level 30 units tall has 300 scan lines";

    const std::vector<Vector2> path = settings->GetPathCollider();
    ASSERT_EQ(path.size(), 6u) << "lines 0, 50, ..., 250";
    // The first point is eased from x = 0 by its own height, which is 0: it stays at 0.
    EXPECT_NEAR(path[0].x, 0, kTol);
    EXPECT_NEAR(path[0].y, 0, kTol);
    for (size_t i = 1; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(path[i].y, 5.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(path[i].x, ZigzagLeftWall(path[i].y) + 1, 1e-3f) << "above y = 1 the point is the mid-point";
    }
}

TEST_F(LevelOutlineTest, CentrePathPointsBelowHeightOneAreEasedFromThePreviousMidpoint) {
    // Line 0 below y = 0, then filler lines at y = 0.5 with mid-point 7, then the kept line 50
    // at y = 0.25 with mid-point 2.
    game::WallScan walls;
    walls.left = {{-1, -0.5f}};
    walls.right = {{3, -0.5f}};
    for (int i = 1; i < game::kCentrePathStride; ++i) {
        walls.left.push_back({6, 0.5f});
        walls.right.push_back({8, 0.5f});
    }
    walls.left.push_back({0, 0.25f});
    walls.right.push_back({4, 0.25f});

    const auto path = game::CentrePath(walls);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_NEAR(path[0].x, 0, kTol) << "below y = 0 the point keeps the previous mid-point, 0 for the first";
    // The previous mid-point carries over un-eased (7), this one is 2, the weight 0.25.
    EXPECT_NEAR(path[1].x, 7 + (2 - 7) * 0.25f, kTol);
    EXPECT_NEAR(path[1].y, 0.25f, kTol);
}

TEST_F(LevelOutlineTest, AnOutlineOffTheBorderLayerHasNoWallsAndNoPath) {
    auto* settings = Outline("Outline", Square(2, 0, 4), {}, {1, 1, 1}, 0)->GetComponent<LevelSettings>();
    std::vector<Vector2> right{{1, 1}};
    EXPECT_TRUE(settings->GetBorders(right).empty());
    EXPECT_TRUE(right.empty());
    EXPECT_TRUE(settings->GetPathCollider().empty());
}

// --- coarse path ---

TEST_F(LevelOutlineTest, TheCoarsePathTakesTenMergedHeightsAtATimeAndDividesEveryBatchByTen) {
    // 25 distinct heights 0..24, x spreading with height; the repeated heights merge.
    std::vector<Vector2> points;
    for (int k = 24; k >= 0; --k) points.push_back({static_cast<float>(k), static_cast<float>(k)});
    points.push_back({-10, 3});  // merges with (3, 3) into (−3.5, 3)
    const auto path = game::CoarsePath(points);
    ASSERT_EQ(path.size(), 3u);
    // Batch 0: heights 0..9, x from −3.5 to 9.
    EXPECT_NEAR(path[0].x, (9 - 3.5f) / 2, kTol);
    EXPECT_NEAR(path[0].y, 4.5f, kTol);
    EXPECT_NEAR(path[1].x, 14.5f, kTol);
    EXPECT_NEAR(path[1].y, 14.5f, kTol);
    // The short last batch (20..24) is still divided by ten.
    EXPECT_NEAR(path[2].x, 22, kTol);
    EXPECT_NEAR(path[2].y, (20 + 21 + 22 + 23 + 24) / 10.0f, kTol);
}

TEST_F(LevelOutlineTest, TheCoarsePathRoundsHeightTiesToTheEvenDigit) {
    // 0.125 and 0.375 are exact in float: 0.125 rounds to 0.12 and 0.375 to 0.38.
    const auto path = game::CoarsePath(std::vector<Vector2>{{0, 0.12f}, {2, 0.125f}, {4, 0.375f}, {6, 0.38f}});
    ASSERT_EQ(path.size(), 1u);
    EXPECT_NEAR(path[0].x, (1 + 5) / 2.0f, kTol) << "groups (1, 0.1225) and (5, 0.3775)";
    EXPECT_NEAR(path[0].y, (0.1225f + 0.3775f) / 10, kTol);

    GameObject* outline = Outline("Outline", {{0, 0.12f}, {2, 0.125f}, {4, 0.375f}, {6, 0.38f}}, {0, 0, 0});
    const auto viaComponent = outline->GetComponent<LevelSettings>()->GetPath();
    ASSERT_EQ(viaComponent.size(), 1u);
    EXPECT_NEAR(viaComponent[0].x, path[0].x, kTol);
}

TEST_F(LevelOutlineTest, TheFanCutsAConvexPolygonIntoTrianglesFromItsFirstPoint) {
    EXPECT_EQ(LevelSettings::TriangulateConvexPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 0.5f}}),
              (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_TRUE(LevelSettings::TriangulateConvexPolygon({{0, 0}, {1, 0}}).empty());
}

// --- registration and the level asset ---

TEST_F(LevelOutlineTest, OnlyTheFirstOutlineOfASceneRegistersAndLoadsTheScenesLevel) {
    game_test::TempContent content;
    content.Write("Levels/level3.json", R"({"type": "LevelScriptable", "fields": {"Moves": 21}})");
    content.Write("Levels/level12.json", R"({"type": "LevelScriptable", "fields": {"Moves": 9}})");
    engine::Resources::SetRoots({content.root()});
    auto& runtime = engine::Runtime::Get();
    runtime.SetSceneLoader([](const std::string&) -> engine::Status {
        Outline("First", Square(2, 0, 4));
        Outline("Second", Square(2, 0, 4));
        return engine::Ok{};
    });

    ASSERT_TRUE(runtime.LoadSceneNow("level3").ok());
    GameObject* first = runtime.Find("First");
    GameObject* second = runtime.Find("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LevelSettings::THIS.get(), first->GetComponent<LevelSettings>());
    ASSERT_NE(first->GetComponent<LevelSettings>()->LevelScriptable, nullptr);
    EXPECT_EQ(first->GetComponent<LevelSettings>()->LevelScriptable->Moves, 21);
    EXPECT_EQ(second->GetComponent<LevelSettings>()->LevelScriptable, nullptr) << "the second one loads nothing";

    first->GetComponent<LevelSettings>()->LoadLevel(12);
    ASSERT_NE(first->GetComponent<LevelSettings>()->LevelScriptable, nullptr);
    EXPECT_EQ(first->GetComponent<LevelSettings>()->LevelScriptable->Moves, 9);

    // The next scene's outline takes over from the unloaded one; a level without data leaves
    // the asset empty with a line in the log.
    engine::LogCapture log;
    ASSERT_TRUE(runtime.LoadSceneNow("level4").ok());
    GameObject* next = runtime.Find("First");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(LevelSettings::THIS.get(), next->GetComponent<LevelSettings>());
    EXPECT_EQ(next->GetComponent<LevelSettings>()->LevelScriptable, nullptr);
    EXPECT_TRUE(log.Contains("Levels/level4"));
    runtime.SetSceneLoader(nullptr);
}

// --- content rules ---

TEST_F(LevelOutlineTest, TheOutlineCheckRejectsWhatTheGameCannotUse) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        Vector3 position;
        Vector3 scale;
        int layer;
        const char* problem;  // nullptr: no problem
    };
    const float kNaN = std::nanf("");
    const Case cases[] = {
        {"a closed square on the wall layer", Square(2, 0, 4), {}, {1, 1, 1}, game::GameLayers::kBorder, nullptr},
        {"a tall level within bounds", Square(3, -60, 120), {}, {1, 1, 1}, game::GameLayers::kBorder, nullptr},
        {"open", {{-2, 0}, {2, 0}, {2, 4}, {-2, 4}}, {}, {1, 1, 1}, game::GameLayers::kBorder, "not closed"},
        {"two distinct points", {{0, 0}, {1, 0}, {0, 0}}, {}, {1, 1, 1}, game::GameLayers::kBorder, "3 distinct"},
        {"not a number", {{0, 0}, {kNaN, 1}, {1, 1}, {0, 0}}, {}, {1, 1, 1}, game::GameLayers::kBorder, "finite"},
        {"moved past 128", Square(2, 0, 4), {127, 0, 0}, {1, 1, 1}, game::GameLayers::kBorder, "128"},
        {"scaled past 128", Square(2, 0, 4), {}, {70, 1, 1}, game::GameLayers::kBorder, "128"},
        {"taller than a level may be", Square(3, -100, 200), {}, {1, 1, 1}, game::GameLayers::kBorder, "tall"},
        // World ±120 by ±50, but 68,000 points once densified in steps of 1000 local units.
        {"densified past 16-bit indices",
         Square(1.2e7f, -5e6f, 1e7f),
         {},
         {1e-5f, 1e-5f, 1},
         game::GameLayers::kBorder,
         "65536"},
        {"on the default layer", Square(2, 0, 4), {}, {1, 1, 1}, 0, "Border"},
        {"crossing itself",
         {{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}},
         {},
         {1, 1, 1},
         game::GameLayers::kBorder,
         "cross"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // Built inactive: the check reads the authored points and pose, and a broken outline
        // never has to enter the physics world.
        GameObject* go = GameObject::Create("Outline");
        go->SetActive(false);
        go->SetLayer(c.layer);
        go->transform()->SetPosition(c.position);
        go->transform()->SetLocalScale(c.scale);
        go->AddComponent<engine::EdgeCollider2D>()->points = c.points;
        const auto errors = game::CheckOutline(*go->GetComponent<engine::EdgeCollider2D>(), "scenes/level1.json");
        if (!c.problem) {
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].reason.find(c.problem), std::string::npos) << errors[0].reason;
        EXPECT_EQ(errors[0].file, "scenes/level1.json");
        EXPECT_NE(errors[0].path.find("Outline"), std::string::npos) << "names the object: " << errors[0].path;
    }
}

TEST_F(LevelOutlineTest, TheSceneCheckWantsAnEdgeColliderBesideEveryOutline) {
    Outline("Good", Square(2, 0, 4));
    GameObject::Create("Bare")->AddComponent<LevelSettings>();
    const auto errors = game::CheckLevelOutlines("scenes/level2.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, "Bare");
    EXPECT_NE(errors[0].reason.find("EdgeCollider2D"), std::string::npos);
}

}  // namespace
