/*
 * Checks what happens when a scene cannot be built, using a fake loader in place of real scenes.
 * The fixture's loader writes each requested name to attempts and looks in works to decide between
 * building one object and returning an error. A test requests a scene, steps the engine so that
 * the request is carried out, then reads attempts, the active scene or the live objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Scenes by name: a working one builds one object named after itself, a broken one fails.
class SceneFallbackTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> attempts;
    std::map<std::string, bool> works{{"map", true}, {"level1", true}, {"level9", false}};

    void SetUp() override {
        EngineTest::SetUp();
        Runtime::Get().SetSceneLoader([this](const std::string& name) -> Status {
            attempts.push_back(name);
            // operator[] adds a missing name as false, so a scene not listed in works fails like a
            // broken one.
            if (!works[name]) return Error{name, "", "cannot be built"};
            GameObject::Create(name + " root");
            return Ok{};
        });
        SceneManager::SetFallbackScene("map");
    }
    void TearDown() override {
        SceneManager::SetFallbackScene("");
        // The loader captures this, so it has to go before the fixture does.
        Runtime::Get().SetSceneLoader({});
        EngineTest::TearDown();
    }
};

TEST_F(SceneFallbackTest, AFailedLoadSaysWhyAndOpensTheFallbackInTheSameFrame) {
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("level1").ok());
    LogCapture log;
    SceneManager::LoadScene("level9");
    Step();
    EXPECT_EQ(attempts, (std::vector<std::string>{"level1", "level9", "map"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "map");
    EXPECT_NE(Runtime::Get().Find("map root"), nullptr);
    EXPECT_EQ(Runtime::Get().Find("level1 root"), nullptr) << "the old scene is gone";
    EXPECT_TRUE(log.Contains("level9")) << "the failure is logged with the scene's name";
}

TEST_F(SceneFallbackTest, ABrokenFallbackIsTriedOnceNotInALoop) {
    works["map"] = false;
    SceneManager::LoadScene("level9");
    // Three frames leave room for a repeated retry, which would add more names to attempts.
    Step(3);
    EXPECT_EQ(attempts, (std::vector<std::string>{"level9", "map"}));
    attempts.clear();
    SceneManager::LoadScene("map");
    Step(3);
    EXPECT_EQ(attempts, (std::vector<std::string>{"map"})) << "the fallback failing is not retried as its own fallback";
}

TEST_F(SceneFallbackTest, WithoutAFallbackAFailedLoadLeavesTheEmptyScene) {
    SceneManager::SetFallbackScene("");
    SceneManager::LoadScene("level9");
    Step();
    EXPECT_EQ(attempts, (std::vector<std::string>{"level9"}));
    // The failed scene stays active under its own name.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "level9");
}

}  // namespace
