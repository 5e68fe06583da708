// Level files may be edited by hand or come from elsewhere: loading one must refuse it with an
// error and build nothing, or build a level that then plays a few seconds without a crash,
// an assertion or a stall, and whose colours stay within what the item templates have.
//
// The input is the level's asset and its layout, one JSON document each, the asset first and
// a line "---" between them (without that line the whole input is the asset and the layout
// file is empty). The seed corpus holds the shipped levels in that form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/all_types.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_2d.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/systems/standard_systems.h"
#include "game/core/level_check.h"
#include "game/core/level_manager.h"
#include "game/core/level_scene_loader.h"
#include "game/items/color_generator.h"
#include "game/playfield/level_settings.h"
#include "tests/support/bad_levels.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr std::string_view kSeparator = "\n---\n";

// The scratch content, removed when the process ends: the item templates and the sprites of
// the test content with an item of six colours, the shipped backgrounds' names, and a level scene with what reads a
// level's data when it starts: the outline, the camera follower and the level controller.
const testing_support::TempDir& Content() {
    static const testing_support::TempDir folder("level-fuzz");
    static const bool ready = [] {
        testing_support::WriteLevelContent(folder);
        const std::string dot = folder.path().string() + "/sprites/dot1.png";
        std::FILE* from = std::fopen(dot.c_str(), "rb");
        std::string bytes;
        for (int c; from && (c = std::fgetc(from)) != EOF;) bytes.push_back(static_cast<char>(c));
        if (from) std::fclose(from);
        for (int i = 1; i <= 6; ++i) folder.Write("sprites/background" + std::to_string(i) + ".png", bytes);
        for (int i = 5; i <= 6; ++i) folder.Write("sprites/dot" + std::to_string(i) + ".png", bytes);
        // Six colours, as the shipped item has.
        folder.Write("templates/Item.json", R"({"name": "Item", "tag": "Item", "layer": "Item", "components": [
            {"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}, {"type": "Item"},
            {"type": "IColorableComponent", "fields": {"Sprites": ["sprites/dot1", "sprites/dot2", "sprites/dot3",
                "sprites/dot4", "sprites/dot5", "sprites/dot6"]}}]})");
        folder.Write("scenes/level.json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera"}, {"type": "Camera2DFollow"}],
             "children": [{"name": "Background", "components": [{"type": "SpriteRenderer"}]}]},
            {"name": "Level", "layer": "Border", "components": [{"type": "SpriteShapeController"},
                {"type": "EdgeCollider2D"}, {"type": "LevelSettings"}]},
            {"name": "LevelManager", "components": [{"type": "LevelManager"}]},
            {"name": "Items"}
        ]})");
        engine::Log::SetStderrEnabled(false);
        app::RegisterAllTypes();
        engine::InstallStandardSystems({.saveSettings = false});
        engine::Resources::SetRoots({folder.string()});
        engine::InstallContentLoaders();
        game::InstallLevelSceneLoader();
        return true;
    }();
    (void)ready;
    return folder;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "level fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const testing_support::TempDir& content = Content();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find(kSeparator);
    content.Write("Levels/level1.json", input.substr(0, split));
    content.Write("Levels/layouts/level1.json",
                  split == std::string_view::npos ? std::string_view() : input.substr(split + kSeparator.size()));
    engine::Resources::ClearCache();

    auto& runtime = engine::Runtime::Get();
    const engine::Status loaded = runtime.LoadSceneNow("level1");
    if (!loaded.ok()) {
        if (!runtime.objects().empty()) Fail("a refused level left objects behind");
        runtime.Reset();
        return 0;
    }
    if (!game::CheckLevelData(1).empty()) Fail("a level that breaks a rule was built");
    // A few seconds of play: the opening sequence switches physics on and the items fall.
    for (int frame = 0; frame < 8; ++frame) runtime.Frame(0.5f);
    const int colours = game::ItemColourCount();
    if (game::LevelManager::THIS && (game::LevelManager::THIS->colorLimit < 1 ||
                                     game::LevelManager::THIS->colorLimit > colours))
        Fail("the level controller plays a colour count the items do not have");
    for (int draw = 0; draw < 4; ++draw) {
        const int colour = game::ColorGenerator::GenColor();
        if (colour < 0 || colour >= colours) Fail("the colour generator drew a colour the items do not have");
    }
    runtime.Reset();
    engine::Physics2D::SetAutoSimulation(true);
    return 0;
}
