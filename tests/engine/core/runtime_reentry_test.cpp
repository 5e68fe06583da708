/*
 * Checks which runtime calls are refused while a frame or a scene load is in progress. A Hook runs
 * a chosen call from inside a callback, and the fixture's scene loader can build a scene that does
 * the same from Awake. Refusal ends the process, so each such case is a death test matched on the
 * advice in its message. The last test shows the same calls working between frames, and LoadScene
 * working inside one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Runs a call from inside one of the frame's callbacks.
class Hook : public Behaviour {
public:
    std::function<void()> inUpdate, inRoutine, inOnDestroy, inAwake;

    void Awake() override {
        if (inAwake) inAwake();
    }
    void Start() override {
        // Later calls inRoutine without testing it, so the routine is started only when the
        // function is set.
        if (inRoutine) StartCoroutine(Later());
    }
    void Update() override {
        if (inUpdate) inUpdate();
    }
    void OnDestroy() override {
        if (inOnDestroy) inOnDestroy();
    }

private:
    Routine Later() {
        co_await NextFrame{};
        inRoutine();
    }
};

// The result is dropped because the process is expected to stop inside the call.
void LoadNow() { (void)Runtime::Get().LoadSceneNow("elsewhere"); }
void ResetNow() { Runtime::Get().Reset(); }

Hook* MakeHook() { return GameObject::Create("Hook")->AddComponent<Hook>(); }

// A scene whose one object loads another scene from its Awake, built as a scene loader builds.
void BuildSceneWhoseAwakeLoads() {
    auto* go = GameObject::CreateUnactivated("Hook");
    auto hook = std::make_unique<Hook>();
    // Must be set before ActivateBuilt, since Awake does nothing when inAwake is empty.
    hook->inAwake = LoadNow;
    go->AddComponent(std::move(hook), ComponentTypeOf<Hook>(), false);
    Runtime::Get().ActivateBuilt({go});
}

class RuntimeReentryDeathTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene "next" holds an object that reacts as the case says; "elsewhere" is empty.
        Runtime::Get().SetSceneLoader([this](const std::string& name) -> Status {
            if (name == "next" && arrangeNextScene) arrangeNextScene();
            return Ok{};
        });
    }
    void TearDown() override {
        // The loader captures the fixture, so it is removed before the fixture goes away.
        Runtime::Get().SetSceneLoader({});
        EngineTest::TearDown();
    }

public:
    // Public because the case lambdas reach it through a reference to this base class, which
    // protected access would not allow.
    std::function<void()> arrangeNextScene;
};

TEST_F(RuntimeReentryDeathTest, LoadingASceneOrResettingFromInsideTheFrameStopsAndSaysWhatToDoInstead) {
    const char* const kUseLoadScene = "call SceneManager::LoadScene";
    const char* const kResetBetweenFrames = "reset between frames";
    struct Case {
        const char* where;
        std::function<void(RuntimeReentryDeathTest&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"LoadSceneNow in Update", [](auto&) { MakeHook()->inUpdate = LoadNow; }, kUseLoadScene},
        {"LoadSceneNow in a routine", [](auto&) { MakeHook()->inRoutine = LoadNow; }, kUseLoadScene},
        {"LoadSceneNow in OnDestroy at step 8",
         [](auto&) {
             Hook* hook = MakeHook();
             hook->inOnDestroy = LoadNow;
             // Destroy only marks the object; OnDestroy runs at step 8 of the frame, so nothing
             // fires while the case is being arranged.
             Destroy(hook->gameObject());
         },
         kUseLoadScene},
        {"LoadSceneNow in an OnDestroy the step-8 scene load runs",
         [](auto&) {
             MakeHook()->inOnDestroy = LoadNow;
             // This only asks for the load. Step 8 then clears the old scene, which runs the
             // hook's OnDestroy during the load.
             SceneManager::LoadScene("next");
         },
         "while a scene is loading"},
        {"LoadSceneNow in an Awake of the scene step 8 builds",
         [](RuntimeReentryDeathTest& test) {
             test.arrangeNextScene = BuildSceneWhoseAwakeLoads;
             SceneManager::LoadScene("next");
         },
         "while a scene is loading"},
        {"Reset in Update", [](auto&) { MakeHook()->inUpdate = ResetNow; }, kResetBetweenFrames},
        {"Reset in a routine", [](auto&) { MakeHook()->inRoutine = ResetNow; }, kResetBetweenFrames},
        {"Reset in OnDestroy at step 8",
         [](auto&) {
             Hook* hook = MakeHook();
             hook->inOnDestroy = ResetNow;
             Destroy(hook->gameObject());
         },
         kResetBetweenFrames},
        {"Frame in Update", [](auto&) { MakeHook()->inUpdate = [] { Runtime::Get().Frame(0.02f); }; },
         "only the loop that owns the frames steps them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The death happens in a child process, so this process still holds the previous case's
        // objects.
        Runtime::Get().Reset();
        arrangeNextScene = nullptr;
        c.arrange(*this);
        // Two frames are needed for the routine cases: Start begins the routine, and its NextFrame
        // wait ends a frame later.
        EXPECT_DEATH(Step(2), c.message);
    }
}

TEST_F(RuntimeReentryDeathTest, LoadingASceneFromTheAwakeOfASceneLoadedBetweenFramesStops) {
    arrangeNextScene = BuildSceneWhoseAwakeLoads;
    // No frame is running here; the outer load alone makes the inner one illegal.
    EXPECT_DEATH((void)Runtime::Get().LoadSceneNow("next"), "while a scene is loading");
}

TEST_F(RuntimeReentryDeathTest, BetweenFramesLoadingAndResettingStayAllowed) {
    MakeHook()->inUpdate = [] { SceneManager::LoadScene("next"); };
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "next") << "the load asked for in Update ran at step 8";
    // Between frames the load happens at once, so the active scene has changed without another
    // Step.
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("elsewhere").ok());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "elsewhere");
    Runtime::Get().Reset();
    EXPECT_TRUE(Runtime::Get().objects().empty());
}

}  // namespace
