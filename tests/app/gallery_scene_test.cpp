/*
 * Checks how the gallery finds pictures and sounds on disk and turns them into cells and buttons.
 * The fixture writes two content roots into a temporary folder and points the engine's resource
 * roots at them, so the scene builder, which takes no arguments, works on the same files the
 * listing tests pass by hand. The tests go from the raw listing to its ordering, then to the
 * children of the built scene, and last to button presses, read back through the audio log or the
 * animation stage. The roots and the log switch are static state, so teardown resets them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/gallery_scene.h"

#include "app/animation_stage.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void WriteWav(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << testing_support::TinyWav();
}

// Two content roots the way a build has them (authored and generated), with the clutter a
// working folder collects: hidden files, other extensions, a folder named like a picture.
class GalleryTest : public testing_support::EngineTest {
protected:
    testing_support::TempDir base{"gallery"};
    fs::path first, second;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetStderrEnabled(false);
        first = base / "authored";
        second = base / "generated";
        // The folder "odd.png" must not be listed: a check of the extension alone would return it
        // as "odd".
        for (const auto& dir : {first / "sprites", second / "sprites", second / "sounds", second / "sprites" / "odd.png"})
            fs::create_directories(dir);
        // wheel.png is in both roots and must come out once. item_color2 is only in the first root
        // and item_color1 only in the second, so reading one root after the other would give the
        // wrong order.
        for (const char* name : {"wheel.png", "item_color2.png", ".draft.png", "wheel.json", "notes.txt"})
            std::ofstream(first / "sprites" / name) << "x";
        for (const char* name : {"wheel.png", "background1.png", "item_color1.png", "item_glow.png"})
            std::ofstream(second / "sprites" / name) << "x";
        WriteWav(second / "sounds" / "click.wav");
        WriteWav(second / "sounds" / "pop1.wav");
        WriteWav(second / "sounds" / ".pop1.wav");
        // Compared as text, "pop10" comes before "pop2" because '1' is less than '2'. The expected
        // order compares the numbers, so 2 comes before 10.
        WriteWav(second / "sounds" / "pop10.wav");
        WriteWav(second / "sounds" / "pop2.wav");
        std::ofstream(second / "sounds" / "readme.md") << "x";
        engine::Resources::SetRoots({first.string(), second.string()});
        engine::Resources::ClearCache();
    }
    // Undoes SetUp in reverse: this fixture's own state goes first, and the log speaks again only
    // after the base teardown has run quietly.
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({});
        EngineTest::TearDown();
        engine::Log::SetStderrEnabled(true);
    }

    // Takes direct children only and keeps their order and repeated names, so a comparison also
    // checks placement and both "heading" entries.
    static std::vector<std::string> ChildNames(engine::Transform* parent) {
        std::vector<std::string> names;
        for (auto* child : parent->children()) names.push_back(child->gameObject()->name());
        return names;
    }
};

TEST_F(GalleryTest, ListsEveryPictureOfEveryRootOnceAndSkipsHiddenFilesAndOtherKinds) {
    EXPECT_EQ(app::ListContentFiles({first.string(), second.string()}, "sprites", ".png"),
              (std::vector<std::string>{"background1", "item_color1", "item_color2", "item_glow", "wheel"}));
    EXPECT_EQ(app::ListContentFiles({first.string(), (base / "missing").string()}, "sounds", ".wav"),
              std::vector<std::string>{})
        << "a root without the folder, or no such root, lists nothing and does not fail";
}

TEST_F(GalleryTest, PutsTheItemColoursFirstThenTheOtherItemsThenTheRestInNameOrderWithNumbersByValue) {
    const app::GalleryContent listed = app::ListGalleryContent({first.string(), second.string()});
    EXPECT_EQ(listed.sprites,
              (std::vector<std::string>{"item_color1", "item_color2", "item_glow", "background1", "wheel"}));
    EXPECT_EQ(listed.sounds, (std::vector<std::string>{"click", "pop1", "pop2", "pop10"}));
}

TEST_F(GalleryTest, BuildsACellPerSpriteAndAButtonPerSoundThatPlaysItsClip) {
    engine::RegisterAudioResources();
    engine::Transform* root = app::BuildGalleryScene();
    ASSERT_NE(root, nullptr);
    engine::Transform* content = root->Find("Canvas/view/content");
    ASSERT_NE(content, nullptr);
    // The sprites come first, then the sounds, each group under its own heading and in the order
    // ListGalleryContent gives. This test writes no animation template, so no animation button is
    // expected.
    EXPECT_EQ(ChildNames(content),
              (std::vector<std::string>{"heading", "item_color1", "item_color2", "item_glow", "background1", "wheel",
                                        "heading", "click", "pop1", "pop2", "pop10"}));
    Step();

    engine::Transform* pop = content->Find("pop1");
    ASSERT_NE(pop, nullptr);
    auto* button = pop->gameObject()->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Cleared just before the press, so the counts cover the press alone and not what building the
    // scene may have logged.
    engine::AudioLog::Clear();
    button->Press();
    EXPECT_EQ(engine::AudioLog::Count("pop1", engine::AudioLog::Entry::Kind::OneShot), 1);
    EXPECT_EQ(engine::AudioLog::Count("click", engine::AudioLog::Entry::Kind::OneShot), 0)
        << "each button plays its own clip only";
}

TEST_F(GalleryTest, TheColourMixButtonPlaysItsAnimationAloneAndBringsTheGalleryBackWhenItIsDone) {
    engine::InstallContentLoaders();
    fs::create_directories(second / "templates");
    // Written before the scene is built, since the button exists only for an animation the content
    // has. Two names are in play: the file BoostColorMix gives the button "ColorMix", while the
    // object it creates is called "Mix" after its JSON. The template holds nothing but that name,
    // so the test has to destroy the object itself to end the animation.
    std::ofstream(second / "templates" / "BoostColorMix.json") << R"({"name": "Mix"})";
    engine::Transform* root = app::BuildGalleryScene();
    engine::Transform* button = root->Find("Canvas/view/content/ColorMix");
    ASSERT_NE(button, nullptr) << "one button per animation the content has";
    auto* stage = root->gameObject()->GetComponent<app::AnimationStage>();
    ASSERT_NE(stage, nullptr);
    auto* canvas = root->Find("Canvas")->gameObject()->GetComponent<engine::Canvas>();
    Step();

    button->gameObject()->GetComponent<engine::Button>()->Press();
    ASSERT_NE(stage->playing(), nullptr);
    EXPECT_EQ(stage->playing()->name(), "Mix");
    EXPECT_FALSE(canvas->enabled()) << "the gallery would cover the animation";
    Step(3);
    EXPECT_FALSE(canvas->enabled()) << "hidden while the animation lives";
    // The colour mix removes its own object when it finishes.
    engine::Destroy(stage->playing());
    // The stage and the canvas are checked after further frames, not straight after the destroy
    // call.
    Step(2);
    EXPECT_EQ(stage->playing(), nullptr);
    EXPECT_TRUE(canvas->enabled());
}

}  // namespace
