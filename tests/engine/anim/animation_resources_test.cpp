/*
 * Runs animation content through the resource system end to end. JSON files are written to a
 * temporary root, then a scene or a clip is loaded by its path under that root, without the
 * extension. References chain from the scene to a controller or timeline and from the controller
 * to a clip, and the first test then steps frames to see that all of it really plays. The second
 * checks that a bad clip reports where it went wrong.
 */
#include "engine/anim/animation_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "tests/engine/anim/anim_test_support.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

class AnimationResourcesTest : public anim_test::AnimTest {
protected:
    testing_support::TempDir root{"anim"};

    void SetUp() override {
        AnimTest::SetUp();
        // The result is dropped: the call is made for its effect, before a scene file asks for a
        // component by the name "Receiver".
        ComponentTypeOf<anim_test::Receiver>();
        std::filesystem::create_directories(root / "Anim");
        std::filesystem::create_directories(root / "scenes");
        // Content paths are resolved against this root, so "Anim/pop" is found at Anim/pop.json
        // inside the temporary directory.
        Resources::SetRoots({root.string()});
        InstallContentLoaders();
        RegisterAnimationResources();
    }
    void TearDown() override {
        AnimTest::TearDown();
        // root is a member and is destroyed only after TearDown, so the resource system lets go of
        // the directory before it disappears.
        Resources::SetRoots({});
    }
    void Write(const std::string& relative, const std::string& text) { root.Write(relative, text); }
};

TEST_F(AnimationResourcesTest, ScenesNameControllersClipsAndTimelinesByResourcePath) {
    // Tangents of 2 match the slope of 1 over 0.5 s, which makes the movement a straight line
    // ending at x = 1.
    Write("Anim/pop.json", R"({"type": "AnimationClip", "length": 0.5,
        "curves": [{"property": "localPosition.x", "curve": {"keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]}}],
        "events": [{"time": 0.25, "function": "Say", "argument": "pop"}]})");
    Write("Anim/hero.json", R"({"type": "AnimatorController",
        "states": [{"name": "Pop", "clip": "Anim/pop"}]})");
    Write("Anim/intro.json", R"({"type": "Timeline", "duration": 1,
        "tracks": [{"type": "Signal", "signals": [{"time": 0.5, "method": "Say", "argument": "intro"}]}]})");
    // Each object carries a Receiver, since the clip events and the timeline signal call methods
    // on components of the object that plays them.
    Write("scenes/anim.json", R"({"objects": [
        {"name": "Hero", "components": [{"type": "Receiver"},
                                        {"type": "Animator", "fields": {"runtimeAnimatorController": "Anim/hero"}}]},
        {"name": "Door", "components": [{"type": "Receiver"}, {"type": "Animation", "fields": {"clip": "Anim/pop"}}]},
        {"name": "Stage", "components": [{"type": "Receiver"},
                                         {"type": "PlayableDirector", "fields": {"playableAsset": "Anim/intro",
                                                                                 "extrapolationMode": "None"}}]}]})");
    Status loaded = Runtime::Get().LoadSceneNow("anim");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();

    auto* animator = FindObjectOfType<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->runtimeAnimatorController);
    EXPECT_EQ(animator->runtimeAnimatorController->name, "hero") << "named after its file";
    EXPECT_EQ(animator->runtimeAnimatorController->states[0].clip->name, "pop");
    auto* animation = FindObjectOfType<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("pop")) << "plays its default clip";
    EXPECT_EQ(FindObjectOfType<PlayableDirector>()->state(), PlayState::Playing) << "plays on awake";

    // Eight steps of 1/16 s make 0.5 s, the full length of the clip. The clip event at 0.25 s
    // falls in frame 4, once for the Animator and once for the Animation, and the signal at 0.5 s
    // falls in frame 8.
    Step(8, 0.0625f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say(pop)@4", "Say(pop)@4", "Say(intro)@8"}));
    EXPECT_NEAR(animator->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(animation->transform()->localPosition().x, 1.0f, 1e-5f);
}

TEST_F(AnimationResourcesTest, ABrokenClipFailsTheLoadWithItsFileAndPath) {
    Write("Anim/broken.json", R"({"type": "AnimationClip", "wrapMode": "Forever"})");
    // TryLoad hands the failure back as a result, so the test can read both the file and the place
    // inside it.
    auto clip = Resources::TryLoad<AnimationClip>("Anim/broken");
    ASSERT_FALSE(clip.ok());
    EXPECT_NE(clip.error().file.find("broken.json"), std::string::npos);
    EXPECT_EQ(clip.error().path, "/wrapMode");
}

}  // namespace
