// The frame contract as one recorded sequence: every point of one frame, from the standard
// engine systems the app installs, written into one list and compared with the order the
// engine promises (steps numbered as in Runtime::Frame).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/anim/tween_shortcuts.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/system_order.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "engine/systems/standard_systems.h"
#include "tests/support/temp_dir.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::Calls;

namespace {

constexpr const char* kPlayedKey = "frames played";

void Note(std::string what) { Calls().push_back(std::move(what)); }

// Runs after every engine system at each point it joins: at step 1 it sees input as the
// input system fixed it, at step 10 it reads the settings file back from disk.
class FrameWatcher final : public EngineSystem {
public:
    explicit FrameWatcher(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}
    int systemOrder() const override { return system_order::kSettingsSave + 1; }
    void OnFrameBegin() override {
        if (Input::GetMouseButtonDown(0)) Note("step 1: the press is down");
    }
    void OnEndOfFrame() override {
        SettingsStore onDisk(dataFolder_);
        onDisk.Load();
        if (onDisk.GetInt(kPlayedKey) == 1) Note("settings saved");
    }

private:
    std::filesystem::path dataFolder_;
};

// A dynamic ball resting in a static box, waiting at every routine resume point.
class Player : public Behaviour {
public:
    void Awake() override {
        StartCoroutine(AfterTheFixedStep());
        StartCoroutine(NextFrameOn());
        StartCoroutine(AtTheEndOfTheFrame());
    }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnCollisionEnter2D(Collision2D& collision) override {
        Note("OnCollisionEnter2D with " + collision.gameObject()->name());
    }
    void Update() override { Note(Input::GetMouseButtonDown(0) ? "Update: the press is down" : "Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    Routine AfterTheFixedStep() {
        co_await WaitForFixedUpdate{};
        Note("WaitForFixedUpdate resumed");
    }
    Routine NextFrameOn() {
        co_await NextFrame{};
        Note("NextFrame resumed");
    }
    Routine AtTheEndOfTheFrame() {
        co_await WaitForEndOfFrame{};
        Note("WaitForEndOfFrame resumed");
        PlayerPrefs::SetInt(kPlayedKey, 1);
    }
};

class Doomed : public Behaviour {
public:
    void OnDestroy() override { Note("OnDestroy of " + gameObject()->name()); }
};

class Watched : public Behaviour {
public:
    void OnBecameVisible() override { Note("OnBecameVisible of " + gameObject()->name()); }
    void OnBecameInvisible() override { Note("OnBecameInvisible of " + gameObject()->name()); }
};

std::shared_ptr<Sprite> WhiteSquare() {
    auto texture = Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::white());
    texture->Apply();
    return Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
}

PlatformEvent Press(Vector2 at) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::MouseDown;
    e.x = at.x;
    e.y = at.y;
    e.button = 0;
    return e;
}

// Headless as the app runs it: the standard systems, no window and no render backend (the
// render system still decides visibility), the settings store in a temporary data folder.
class FrameOrderTest : public testing_support::EngineTest {
protected:
    // One frame is exactly one fixed step.
    static constexpr float kFrameSeconds = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        InstallStandardSystems();
        Runtime::Get().AddSystem(&watcher_);
        auto store = std::make_unique<SettingsStore>(dataFolder_.path());
        store->Load();
        PlayerPrefs::Use(std::move(store));
        Calls().clear();
    }
    void TearDown() override {
        Runtime::Get().RemoveSystem(&watcher_);
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
        Runtime::Get().SetSceneLoader({});
    }

    // Everything that happens in the next frame, arranged between frames.
    void ArrangeOneOfEach() {
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider2D>()->size = {10, 1};
        // Overlapping the ground: the two touch in the first physics step.
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({0, 0.9f, 0});
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
        ball->AddComponent<Player>();

        GameObject* tweened = GameObject::Create("Tweened");
        DOMoveX(tweened->transform(), 1.0f, 0.01f).OnComplete([] { Note("tween OnComplete"); });

        GameObject* doomed = GameObject::Create("Doomed");
        doomed->AddComponent<Doomed>();
        Destroy(doomed);

        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>()->orthographicSize = 5;
        GameObject* seen = GameObject::Create("Sign");
        seen->AddComponent<SpriteRenderer>()->sprite = WhiteSquare();
        seen->AddComponent<Watched>();

        InputSystem::Push(Press({360, 640}));
    }

    testing_support::TempDir dataFolder_{"frame-order"};
    FrameWatcher watcher_{dataFolder_.path()};
};

TEST_F(FrameOrderTest, EveryPointOfOneFrameHappensInTheOrderOfTheFrameContract) {
    ArrangeOneOfEach();
    Step(1, kFrameSeconds);
    const std::vector<std::string> expected = {
        "step 1: the press is down",                 // 1. events read, input fixed
        "Start",                                     // 2. Start before the first Update
        "FixedUpdate",                               // 3. the fixed step:
        "OnCollisionEnter2D with Ground",            //    physics step, its callbacks,
        "WaitForFixedUpdate resumed",                //    fixed-step routines
        "Update: the press is down",                 // 4. Update
        "NextFrame resumed",                         // 5. routines
        "tween OnComplete",                          // 6. animators and tweens
        "LateUpdate",                                // 7. LateUpdate
        "OnDestroy of Doomed",                       // 8. deferred destruction
        "OnBecameVisible of Sign",                   // 9. visibility against the camera
        "WaitForEndOfFrame resumed",                 // 10. end-of-frame routines,
        "settings saved",                            //     then the dirty settings on disk
    };
    EXPECT_EQ(Calls(), expected);
}

TEST_F(FrameOrderTest, ASceneAskedForDuringTheFrameLoadsAtStep8AfterTheDestroysAndBeforeRendering) {
    class Leaver : public Behaviour {
    public:
        void Update() override { SceneManager::LoadScene("next"); }
        void LateUpdate() override { Note("LateUpdate"); }
        void OnDestroy() override { Note("OnDestroy of the old scene's " + gameObject()->name()); }
    };
    Runtime::Get().SetSceneLoader([](const std::string& name) -> Status {
        Note("building scene " + name);
        GameObject* camera = GameObject::Create("Main Camera");
        camera->AddComponent<Camera>()->orthographicSize = 5;
        GameObject* sign = GameObject::Create("Sign");
        sign->AddComponent<SpriteRenderer>()->sprite = WhiteSquare();
        sign->AddComponent<Watched>();
        return Ok{};
    });
    GameObject::Create("Leaver")->AddComponent<Leaver>();
    GameObject::Create("Doomed")->AddComponent<Doomed>();
    Destroy(Runtime::Get().Find("Doomed"));
    Step(1, kFrameSeconds);
    const std::vector<std::string> expected = {
        "LateUpdate",                            // 7.
        "OnDestroy of Doomed",                   // 8. destroys marked during the frame,
        "OnDestroy of the old scene's Leaver",   //    then the scene load
        "building scene next",
        "OnBecameVisible of Sign",               // 9. the new scene is what is rendered
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "next");
}

}  // namespace
