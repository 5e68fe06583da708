#include "game/playfield/camera_2d_follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "game/items/i_collectable.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "tests/game/core/level_scene.h"

// Goal kinds as the follower finds them, by component name. The diamond walks down to a set
// height once released, standing in for its fall.
namespace camera_test {
class Diamond : public engine::Behaviour, public game::ICollectable {
public:
    bool Collected = false;
    bool IsCollected() override { return Collected; }
    void Collect() override { Collected = true; }
    bool falling = false;
    float stopAt = 0.0f;
    void Update() override {
        if (!falling) return;
        engine::Vector3 p = transform()->position();
        p.y = std::max(stopAt, p.y - 10.0f * engine::Time::deltaTime());
        transform()->SetPosition(p);
    }
};
class NestedBig : public engine::Behaviour {};
class Nested : public engine::Behaviour {};
class KeyHolder : public engine::Behaviour {};
class GiftBox : public engine::Behaviour {};

// Notes the shared direction at the moment it wakes, as an item would read it.
class DirectionProbe : public engine::Behaviour {
public:
    inline static float seen = 0.0f;
    void Awake() override { seen = game::Camera2DFollow::direction; }
};
// A goal line whose goal lies below it: at every level start, after the follower has framed
// the level, it turns the level to be played upwards.
class UpwardGoalLine : public engine::Behaviour {
public:
    void OnEnable() override { game::LevelManager::OnEnterGame.Add(this, &UpwardGoalLine::TurnUpwards); }
    void OnDisable() override { game::LevelManager::OnEnterGame.Remove(this, &UpwardGoalLine::TurnUpwards); }
    void TurnUpwards() { game::Camera2DFollow::direction = -game::Camera2DFollow::direction; }
};
}  // namespace camera_test

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::Camera2DFollow;
using game::GameState;
using game_test::LevelSceneLayout;
using game_test::SceneBuild;

// A channel 10 units wide that leans right as it rises: 80 units tall, so its centre path
// runs from x = 5 near the bottom to x = 15 at the top.
std::vector<Vector2> LeaningChannel() { return {{0, 0}, {10, 0}, {20, 80}, {10, 80}, {0, 0}}; }

template <typename T>
GameObject* Place(SceneBuild& scene, const char* name, Vector3 at) {
    GameObject* o = scene.Object(name);
    o->transform()->SetPosition(at);
    scene.Add<T>(o);
    return o;
}

// A background sprite `width` units wide, by which the follower sizes the view.
void PlaceBackground(SceneBuild& scene, float width) {
    GameObject* background = scene.Object("Background");
    auto* renderer = scene.Add<engine::SpriteRenderer>(background);
    const int pixels = static_cast<int>(width * 100.0f);
    renderer->sprite = engine::Sprite::Create(engine::Texture2D::Create(pixels, 4), {0, 0, float(pixels), 4});
}

Camera2DFollow& Follower() { return *engine::Runtime::Get().Find("Main Camera")->GetComponent<Camera2DFollow>(); }
Vector3 CameraAt() { return engine::Runtime::Get().Find("Main Camera")->transform()->position(); }

float PathXNear(const std::vector<Vector2>& path, float y) {
    const Vector2* best = &path.front();
    for (const Vector2& p : path)
        if (std::fabs(p.y - y) < std::fabs(best->y - y)) best = &p;
    return best->x;
}

class Camera2DFollowTest : public game_test::LevelSceneTest {};

TEST_F(Camera2DFollowTest, OnATallLevelTheCameraFollowsTheGoalAlongTheCentrePathToTheBottom) {
    LevelSceneLayout layout{LeaningChannel()};
    layout.extra = [](SceneBuild& scene) {
        PlaceBackground(scene, 20.0f);
        GameObject* diamond = Place<camera_test::Diamond>(scene, "Diamond", {14.0f, 75.0f, 0.0f});
        diamond->GetComponent<camera_test::Diamond>()->stopAt = 12.0f;
    };
    AddLevelScene("level1", layout);
    game_test::FlowRecorder flow;
    ASSERT_TRUE(Load("level1").ok());

    Camera2DFollow& follower = Follower();
    const auto& path = follower.path;
    ASSERT_GE(path.size(), 10u);
    EXPECT_LT(path.front().y, path.back().y) << "bottom to top";
    EXPECT_GT(path.back().x - path[1].x, 8.0f) << "the fixture's path leans";
    const float size = 20.0f / 720.0f * 1280.0f * 0.5f;  // the background's width fills the screen
    EXPECT_NEAR(follower.cam->orthographicSize, size, 1e-4f);
    EXPECT_TRUE(follower.needToScroll);
    // The start: the highest path point within 10 units of the bottom one.
    Vector2 start = path.front();
    for (const Vector2& p : path)
        if (p.y <= path.front().y + 10.0f && p.y > start.y) start = p;
    EXPECT_EQ(CameraAt().x, start.x);
    EXPECT_EQ(CameraAt().y, start.y);

    // Up to the diamond at the top, where the view stops 4 units above the level.
    Run(8.0f);
    const float top = 80.0f + 4.0f - size;
    EXPECT_NEAR(CameraAt().y, top, 0.1f);
    EXPECT_NEAR(CameraAt().x, PathXNear(path, 75.0f), 0.1f);
    EXPECT_EQ(game::LevelManager::THIS->gameStatus(), GameState::Playing);
    EXPECT_EQ(flow.Count("release Diamond"), 1) << "the goal is released 2 s after play starts";
    EXPECT_TRUE(engine::Physics2D::autoSimulation());

    // Down with the falling diamond; the guide never leaves the path's points.
    GameObject* diamond = engine::Runtime::Get().Find("Diamond");
    diamond->GetComponent<camera_test::Diamond>()->falling = true;
    float lowest = CameraAt().y;
    for (int frame = 0; frame < 14 * 60; ++frame) {
        Step(1);
        const float guideX = follower.guide->transform()->position().x;
        ASSERT_TRUE(std::any_of(path.begin(), path.end(), [guideX](Vector2 p) { return p.x == guideX; }))
            << "guide x " << guideX << " at frame " << frame;
        lowest = std::min(lowest, CameraAt().y);
    }
    const float bottom = 0.0f - 4.0f + size;
    EXPECT_NEAR(CameraAt().y, bottom, 0.05f) << "the view stops 4 units below the level";
    EXPECT_NEAR(lowest, bottom, 0.05f);
    EXPECT_NEAR(CameraAt().x, PathXNear(path, 12.0f), 0.05f) << "at the bottom the camera is on the bottom of the path";
    EXPECT_NEAR(CameraAt().z, -10.0f, 1e-5f);
}

TEST_F(Camera2DFollowTest, TheGoalIsTheFirstDiamondFromWhereThePlayStarts) {
    struct Case {
        const char* name;
        float direction;
        bool topCollected;
        std::vector<std::pair<const char*, float>> goals;  // kind and height
        const char* expected;
    };
    const Case cases[] = {
        {"downwards: the highest diamond", 1.0f, false, {{"Diamond", 2}, {"Diamond", 6}, {"GiftBox", 7}}, "Diamond@6"},
        {"upwards: the lowest diamond", -1.0f, false, {{"Diamond", 2}, {"Diamond", 6}}, "Diamond@2"},
        {"a collected diamond is no goal", 1.0f, true, {{"Diamond", 2}, {"Diamond", 6}}, "Diamond@2"},
        {"every diamond collected: the highest container",
         1.0f,
         true,
         {{"KeyHolder", 2}, {"Diamond", 6}, {"GiftBox", 3}},
         "GiftBox@3"},
        {"no diamond: the highest container, the big nested box winning a tie",
         1.0f,
         false,
         {{"GiftBox", 5}, {"NestedBig", 5}, {"KeyHolder", 3}},
         "NestedBig@5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        scenes_["goals"] = [&c] {
            SceneBuild scene;
            for (const auto& [kind, height] : c.goals) {
                const std::string name = std::string(kind) + "@" + std::to_string(static_cast<int>(height));
                GameObject* o = scene.Object(name);
                o->transform()->SetPosition({0.0f, height, 0.0f});
                if (std::string(kind) == "Diamond") {
                    auto* d = scene.Add<camera_test::Diamond>(o);
                    d->Collected = c.topCollected && height == 6;
                } else if (std::string(kind) == "GiftBox") {
                    scene.Add<camera_test::GiftBox>(o);
                } else if (std::string(kind) == "NestedBig") {
                    scene.Add<camera_test::NestedBig>(o);
                } else {
                    scene.Add<camera_test::KeyHolder>(o);
                }
            }
            scene.Add<Camera2DFollow>(scene.Object("Main Camera"));
            scene.Activate();
        };
        ASSERT_TRUE(Load("goals").ok());
        Camera2DFollow::direction = c.direction;
        Camera2DFollow& follower = Follower();
        follower.FindTarget();
        ASSERT_TRUE(follower.target);
        EXPECT_EQ(follower.target->gameObject()->name(), c.expected);
    }
}

TEST_F(Camera2DFollowTest, EveryLevelStartsPlayedDownwards) {
    AddLevelScene("level1", {game_test::Bowl(),
                             [](SceneBuild& scene) { scene.Add<camera_test::DirectionProbe>(scene.Object("Probe")); }});
    Camera2DFollow::direction = -1.0f;  // the level before was played upwards
    camera_test::DirectionProbe::seen = 0.0f;
    ASSERT_TRUE(Load("level1").ok());
    EXPECT_EQ(camera_test::DirectionProbe::seen, 1.0f) << "reset before anything of the new level reads it";
}

TEST_F(Camera2DFollowTest, ALevelRestartedInPlaceStartsPlayedDownwardsUntilItsGoalLineTurnsIt) {
    struct Case {
        const char* name;
        bool goalLine;
        float afterEachStart;
    };
    const Case cases[] = {
        {"no goal line: an upward run does not outlive its level start", false, 1.0f},
        {"a goal line turns every start upwards, restarts included", true, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        Camera2DFollow::direction = 1.0f;
        LevelSceneLayout layout{game_test::Bowl()};
        if (c.goalLine)
            layout.extra = [](SceneBuild& scene) { scene.Add<camera_test::UpwardGoalLine>(scene.Object("GoalLine")); };
        AddLevelScene("level1", layout);
        ASSERT_TRUE(Load("level1").ok());
        EXPECT_EQ(Camera2DFollow::direction, c.afterEachStart) << "first start";
        for (int restart = 1; restart <= 2; ++restart) {
            SCOPED_TRACE(restart);
            Run(1.0f);
            if (!c.goalLine) Camera2DFollow::direction = -1.0f;  // played upwards until now
            // The failed menu's play button: Map, which in a level scene prepares it again.
            game::LevelManager::THIS->SetGameStatus(GameState::Map);
            EXPECT_EQ(Camera2DFollow::direction, c.afterEachStart);
        }
    }
}

TEST_F(Camera2DFollowTest, ALevelThatFitsTheViewIsFramedOnTheCentreOfItsBounds) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        int layer;
        Vector2 centre;
        int pathLogLines;
    };
    const Case cases[] = {
        // The bounds always hold the origin, so an outline up and to the right is framed from it.
        {"an outline in positive coordinates",
         {{2, 3}, {12, 3}, {12, 9}, {2, 9}, {2, 3}},
         game::GameLayers::kBorder,
         {6.0f, 4.5f},
         0},
        // Off the wall layer the scan finds no walls and the path is empty.
        {"an outline the wall scan cannot cross", game_test::Bowl(), 0, {0.0f, 4.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        LevelSceneLayout layout{c.outline};
        layout.outlineLayer = c.layer;
        AddLevelScene("level1", layout);
        engine::LogCapture log;
        ASSERT_TRUE(Load("level1").ok());
        Camera2DFollow& follower = Follower();
        EXPECT_FALSE(follower.needToScroll);
        EXPECT_NEAR(CameraAt().x, c.centre.x, 1e-4f);
        EXPECT_NEAR(CameraAt().y, c.centre.y, 1e-4f);
        EXPECT_EQ(log.Count("centre path is empty"), c.pathLogLines);
    }
}

TEST_F(Camera2DFollowTest, VisibleItemsAreTheLiveColouredItemsInsideTheViewLessItsBorders) {
    struct Placed {
        const char* name;
        float y;
        bool destroyable;
    };
    // The bowl is framed around (0, 4) with a view 8.9 units high each way; the visible
    // rectangle leaves out 3 units at the bottom and 3.5 at the top.
    const Placed placed[] = {
        {"in view", 2.0f, true},
        {"no destroyable part", 2.0f, false},
        {"under the bottom border", -3.0f, true},
        {"under the top border", 10.0f, true},
    };
    LevelSceneLayout layout{game_test::Bowl()};
    layout.extra = [&placed](SceneBuild& scene) {
        for (const Placed& p : placed) {
            GameObject* o = scene.Object(p.name);
            o->transform()->SetPosition({0.0f, p.y, 0.0f});
            if (p.destroyable) scene.Add<game::IDestroyableComponent>(o);
            scene.Add<game::IColorableComponent>(o);
        }
    };
    AddLevelScene("level1", layout);
    ASSERT_TRUE(Load("level1").ok());
    Camera2DFollow& follower = Follower();
    const engine::Rect visible = follower.VisibleRect();
    const float size = follower.cam->orthographicSize;
    EXPECT_NEAR(visible.y, 4.0f - size + 3.0f, 1e-4f);
    EXPECT_NEAR(visible.height, 2.0f * size - 6.5f, 1e-4f);

    std::vector<std::string> items;
    for (game::IColorableComponent* c : follower.GetVisibleItems()) items.push_back(c->gameObject()->name());
    EXPECT_EQ(items, (std::vector<std::string>{"in view"}));

    std::vector<std::string> objects;
    for (GameObject* o : follower.GetVisibleObjects())
        if (o->GetComponent<game::IColorableComponent>()) objects.push_back(o->name());
    EXPECT_EQ(objects, (std::vector<std::string>{"in view", "no destroyable part"}));

    // A destroyable part that goes takes its item out of the list.
    engine::DestroyImmediate(engine::Runtime::Get().Find("in view")->GetComponent<game::IDestroyableComponent>());
    EXPECT_TRUE(follower.GetVisibleItems().empty());
}

}  // namespace
