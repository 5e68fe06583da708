#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_2d.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "engine/systems/standard_systems.h"
#include "game/core/level_scene_loader.h"
#include "game/core/stored_settings.h"
#include "game/playfield/camera_2d_follow.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

// The shipped levels as the game plays them: the real content (authored under
// CHAINFALL_SOURCE_DIR, generated under CHAINFALL_CONTENT_DIR), the engine's systems and a
// settings store in memory, so a level scene runs its opening and its generators as in a
// game. A player who has launched the game before and has lives to play.
class ShippedLevelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        app::RegisterAllTypes();
        engine::InstallStandardSystems({.saveSettings = false});
        engine::Application::state().playing = true;
        engine::AudioSystem::Start({.headless = true});
        engine::Resources::ClearCache();
        std::vector<std::string> roots{game_test::SourceContentDir()};
        if (const char* generated = std::getenv("CHAINFALL_CONTENT_DIR")) roots.emplace_back(generated);
        engine::Resources::SetRoots(roots);
        engine::InstallContentLoaders();
        engine::RegisterAudioResources();
        game::InstallLevelSceneLoader();
        auto store = std::make_unique<engine::SettingsStore>(folder_.root());
        store->SetInt(game::prefs::kLauched, 1);
        store->SetInt(game::prefs::kLifes, 5);
        engine::PlayerPrefs::Use(std::move(store));
        engine::Physics2D::SetAutoSimulation(true);
        game::Camera2DFollow::direction = 1.0f;
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneManager::SetLoader({});
        engine::PlayerPrefs::Use(nullptr);
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
        engine::Application::state().playing = false;
        engine::Physics2D::SetAutoSimulation(true);
        game::Camera2DFollow::direction = 1.0f;
    }

    game_test::TempContent folder_;
};

}  // namespace testing_support
