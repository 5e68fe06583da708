/*
 * Tests the component that plays named clips directly, without a state machine. The fixture builds
 * an object with three clips, each moving its own axis and ending in its own way, and the tests
 * step frames and read position, playing state and clip time. Since the axes are separate, several
 * clips can run together and still be read apart. The crossfade test instead lets two clips fight
 * over one axis, and the last test builds an object of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/anim/anim_test_support.h"

using namespace engine;

namespace {

// A clip moving one axis of localPosition from 0 to `to` over one second.
std::shared_ptr<AnimationClip> Slide(const char* name, const char* axis, float to, ClipWrapMode mode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->wrapMode = mode;
    // The curve runs straight from 0 to the target over one second, so after t seconds the axis
    // reads t times that target.
    clip->SetCurve("", "Transform", std::string("localPosition.") + axis, AnimationCurve::Linear(0, 0, 1, to));
    clip->length = 1.0f;
    return clip;
}

class AnimationTest : public anim_test::AnimTest {
protected:
    // 1/16 s is exact in binary, so clip times add up without rounding and may be compared with
    // EXPECT_EQ.
    static constexpr float kStep = 0.0625f;

    Animation* MakeAnimation() {
        object_ = GameObject::Create("Door");
        object_->AddComponent<anim_test::Receiver>();
        auto* animation = object_->AddComponent<Animation>();
        animation->AddClip(Slide("open", "x", 1.0f, ClipWrapMode::Once), "open");
        animation->AddClip(Slide("lift", "y", 2.0f, ClipWrapMode::Loop), "lift");
        animation->AddClip(Slide("hold", "z", 4.0f, ClipWrapMode::ClampForever), "hold");
        return animation;
    }
    Vector3 position() const { return object_->transform()->localPosition(); }
    void Frames(int n) { Step(n, kStep); }

    GameObject* object_ = nullptr;
};

TEST_F(AnimationTest, ClipSpeedZeroPausesThatClipOnly) {
    Animation* animation = MakeAnimation();
    // Blending to full weight over no time starts a clip at once and, unlike Play, leaves the
    // others running.
    animation->Blend("open", 1.0f, 0.0f);
    animation->Blend("lift", 1.0f, 0.0f);
    Frames(4);
    ASSERT_NEAR(position().x, 0.25f, 1e-5f);
    ASSERT_NEAR(position().y, 0.5f, 1e-5f);

    // Four frames are 0.25 s. With its speed at 0, open stays at x = 0.25, while lift goes from y
    // = 0.5 to 1.
    animation->GetState("open")->speed = 0.0f;
    Frames(4);
    EXPECT_NEAR(position().x, 0.25f, 1e-5f) << "open holds where it was";
    EXPECT_NEAR(position().y, 1.0f, 1e-5f) << "lift plays on";
    EXPECT_TRUE(animation->IsPlaying("open")) << "a paused clip is still playing";
}

TEST_F(AnimationTest, PlayStopsTheOthersAndKeepsARunningClipsTime) {
    Animation* animation = MakeAnimation();
    animation->Play("lift");
    Frames(4);
    animation->Play("open");
    EXPECT_FALSE(animation->IsPlaying("lift"));
    EXPECT_EQ(animation->GetState("lift")->time, 0.0f) << "stopping rewinds";
    Frames(4);
    // open has run for 4 / 16 = 0.25 s by now, and a second Play must leave that time alone.
    animation->Play("open");
    EXPECT_EQ(animation->GetState("open")->time, 0.25f) << "playing it again does not rewind";
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
    Animation* animation = MakeAnimation();
    animation->Blend("open", 1.0f, 0.0f);
    animation->Blend("lift", 1.0f, 0.0f);
    animation->Blend("hold", 1.0f, 0.0f);
    // lift is 0.25 s into its second loop, so y is 2 * 0.25 = 0.5. open and hold passed their end
    // at 1 s.
    Frames(20);  // 1.25 s
    EXPECT_FALSE(animation->IsPlaying("open")) << "Once stops at its end";
    EXPECT_EQ(animation->GetState("open")->time, 0.0f) << "and rewinds";
    EXPECT_NEAR(position().x, 1.0f, 1e-5f) << "its last frame stays";
    EXPECT_TRUE(animation->IsPlaying("lift"));
    EXPECT_NEAR(position().y, 0.5f, 1e-5f) << "Loop starts over";
    EXPECT_TRUE(animation->IsPlaying("hold"));
    EXPECT_NEAR(position().z, 4.0f, 1e-5f) << "ClampForever holds the end and keeps playing";
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightAcrossAndStopsTheFadedClip) {
    Animation* animation = MakeAnimation();
    auto still = std::make_shared<AnimationClip>();
    still->name = "left";
    still->SetCurve("", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 0.0f));
    still->wrapMode = ClipWrapMode::Loop;
    still->length = 1.0f;
    // The copy keeps the name "left" inside, so the second argument of AddClip is what CrossFade
    // and IsPlaying know it by. Setting a curve for the same property replaces the copied one.
    // Both curves are constant, so x changes through the weights alone.
    auto other = std::make_shared<AnimationClip>(*still);
    other->SetCurve("", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 8.0f));
    animation->AddClip(still, "left");
    animation->AddClip(other, "right");
    animation->Play("left");
    Frames(1);
    animation->CrossFade("right", 0.25f);
    // Two of the four frames of the 0.25 s fade have passed, so both weights are one half.
    Frames(2);
    EXPECT_NEAR(position().x, 4.0f, 1e-4f) << "half way: the weighted mean of 0 and 8";
    Frames(2);
    EXPECT_NEAR(position().x, 8.0f, 1e-4f);
    EXPECT_FALSE(animation->IsPlaying("left"));
    EXPECT_TRUE(animation->IsPlaying("right"));
}

TEST_F(AnimationTest, EventsFireOncePerLoopOnTheObject) {
    Animation* animation = MakeAnimation();
    animation->GetState("lift")->clip->AddEvent({0.5f, "Count", MethodArgument{1}});
    animation->Play("lift");
    // The event is at 0.5 s, which is 8 steps into a loop of 16, hence frames 8 and 8 + 16 = 24.
    Frames(32);  // two loops
    EXPECT_EQ(calls(), (std::vector<std::string>{"Count(1)@8", "Count(1)@24"}));
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenEnabled) {
    // Left inactive so that the default clip can be assigned before the component is enabled;
    // ActivateBuilt then triggers the automatic start. The clip was not added with AddClip and is
    // found under its own name.
    GameObject* object = GameObject::CreateUnactivated("Auto");
    auto* animation = object->AddComponent<Animation>();
    animation->clip = Slide("rise", "y", 1.0f, ClipWrapMode::Once);
    Runtime::Get().ActivateBuilt({object});
    EXPECT_TRUE(animation->IsPlaying("rise"));
    Step(8, kStep);
    EXPECT_NEAR(object->transform()->localPosition().y, 0.5f, 1e-5f);
}

}  // namespace
