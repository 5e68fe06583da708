#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/render/register_render_types.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/register_ui_types.h"
#include "game/core/register_core_types.h"
#include "game/items/register_item_types.h"
#include "game/selection/register_selection_types.h"
#include "game/specials/register_specials_types.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

// The shipped templates as the game loads them: the authored content (CHAINFALL_SOURCE_DIR)
// with this build's generated sprites and sounds (CHAINFALL_CONTENT_DIR), and the types the
// templates carry (items, their selection look and specials, and the level interface's
// components some effects ride with).
class ShippedTemplatesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* generated = std::getenv("CHAINFALL_CONTENT_DIR");
        const std::string source = game_test::SourceContentDir();
        ASSERT_FALSE(source.empty()) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
        ASSERT_TRUE(generated && std::filesystem::exists(std::filesystem::path(generated) / "sprites" / "item_color1.png"))
            << "CHAINFALL_CONTENT_DIR must hold this build's generated sprites and sounds (ctest sets it; build "
               "the generated_content target)";
        engine::AudioSystem::Start({.headless = true});
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({source, generated});
        engine::InstallContentLoaders();
        engine::RegisterAudioResources();
        game::RegisterItemTypes();
        game::RegisterSelectionTypes();
        game::RegisterSpecialsTypes();
        game::RegisterCoreTypes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }
};

}  // namespace testing_support
