/*
 * Checks which errors CheckRequiredSceneComponents reports for scenes built in code. Each row
 * supplies a build function, and Check installs it as the scene loader, loads the scene under the
 * row's name and passes the matching path to the checker. The name decides the rules: the map and
 * the levels need a sound player on the main camera, levels also need an event listener, and other
 * scenes need nothing.
 */
#include "game/core/required_scene_components.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/core/events_listener.h"
#include "game/core/sound_base.h"
#include "engine/audio/audio_resources.h"
#include "engine/serial/resources.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/sound_files.h"

namespace {

using engine::GameObject;

GameObject* MainCamera() {
    GameObject* camera = GameObject::Create("Main Camera");
    // Rows with a separate player create the camera first, because a player without a parent
    // attaches itself to the tagged camera as it is created.
    camera->SetTag("MainCamera");
    return camera;
}

void Listener() { GameObject::Create("EventsListener")->AddComponent<game::EventsListener>(); }

class RequiredSceneComponentsTest : public testing_support::EngineTest {
protected:
    // A content root with the clips the level flow plays by position, which the sound player
    // takes from the generated sounds when created.
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAudioResources();
        testing_support::WriteLevelFlowSounds(content_);
        // Cached entries are dropped before the roots change, so a sound found under earlier roots
        // cannot be served in place of this folder's.
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({content_.root()});
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The loader left by the last check is replaced, so it does not carry over into later
        // tests.
        engine::Runtime::Get().SetSceneLoader({});
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }
    // Loads `scene` built by `build` and checks it.
    std::vector<engine::Error> Check(const std::string& scene, std::function<void()> build) {
        // Starting from an empty runtime keeps a camera, player or listener of an earlier row from
        // satisfying this one.
        engine::Runtime::Get().Reset();
        // The build function is captured by value because the loader stays installed after this
        // call returns. The loader ignores the scene name, which matters only to the checker.
        engine::Runtime::Get().SetSceneLoader([build](const std::string&) -> engine::Status {
            build();
            return engine::Ok{};
        });
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded and the check still runs.
        EXPECT_TRUE(engine::Runtime::Get().LoadSceneNow(scene).ok());
        return game::CheckRequiredSceneComponents("scenes/" + scene + ".json");
    }

    game_test::TempContent content_;
};

TEST_F(RequiredSceneComponentsTest, MapAndLevelScenesNeedTheSoundPlayerOnTheMainCameraAndLevelsTheEventListener) {
    struct Case {
        const char* name;
        std::string scene;
        std::function<void()> build;
        // What each error must say, in order; none when the scene is complete.
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a complete level", "level3",
         [] {
             MainCamera()->AddComponent<game::SoundBase>();
             Listener();
         },
         {}},
        {"the map needs no event listener", "map", [] { MainCamera()->AddComponent<game::SoundBase>(); }, {}},
        // A player without a parent rides on the main camera from its creation on.
        {"a player on its own object joins the camera", "map",
         [] {
             MainCamera();
             GameObject::Create("Sounds")->AddComponent<game::SoundBase>();
         },
         {}},
        {"a player below another object is not on the camera", "level3",
         [] {
             MainCamera();
             GameObject* holder = GameObject::Create("Holder");
             GameObject* sounds = GameObject::Create("Sounds");
             // The parent is set before the player is added; a player created without one would
             // move to the camera and the row would expect no error.
             sounds->transform()->SetParent(holder->transform());
             sounds->AddComponent<game::SoundBase>();
             Listener();
         },
         {"no SoundBase on its main camera"}},
        {"a switched-off player plays nothing", "map",
         [] { MainCamera()->AddComponent<game::SoundBase>()->SetEnabled(false); },
         {"no SoundBase on its main camera"}},
        {"a level without a listener", "level3", [] { MainCamera()->AddComponent<game::SoundBase>(); },
         {"no EventsListener"}},
        {"no main camera at all", "level3", [] { Listener(); }, {"no main camera"}},
        {"a scene that is neither map nor level", "title", [] {}, {}},
        // The end bonus plays the second "complete" clip and a loss the first "gameOver" one.
        {"sound lists too short for the clips the level flow plays", "map",
         [] {
             auto* player = MainCamera()->AddComponent<game::SoundBase>();
             // The new player has already filled its lists from the sound files, so they are cut
             // down afterwards: one clip leaves "complete" without its second entry, and
             // "gameOver" loses its first.
             player->complete.resize(1);
             player->gameOver.clear();
         },
         {"list 'complete' has 1 clips", "list 'gameOver' has 0 clips"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<engine::Error> errors = Check(c.scene, c.build);
        // Equal sizes are required before the loop, which uses the same index for both lists. The
        // order counts too: error i must contain text i.
        ASSERT_EQ(errors.size(), c.errors.size());
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].file, "scenes/" + c.scene + ".json");
            EXPECT_NE(errors[i].reason.find(c.errors[i]), std::string::npos) << errors[i].ToString();
            EXPECT_NE(errors[i].reason.find("'" + c.scene + "'"), std::string::npos) << errors[i].ToString();
        }
    }
}

}  // namespace
