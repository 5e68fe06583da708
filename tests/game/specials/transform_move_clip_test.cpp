/*
 * Plays a half-second timeline holding one TransformMove clip against a component that logs the
 * callbacks it gets. The component sits on the same object as the director, so its log shows the
 * order of the calls and the normalised time passed with each frame. One test lets playback run
 * past the clip's end, the other jumps into the middle by hand.
 */
#include "game/specials/transform_move_clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/playable_director.h"
#include "engine/anim/timeline_asset.h"
#include "engine/core/game_object.h"
#include "engine/systems/standard_systems.h"
#include "game/specials/i_transform_move.h"
#include "game/specials/register_specials_types.h"
#include "tests/support/engine_fixture.h"

namespace transform_move_clip_test {

// Writes down what the clip's track tells it.
class Mover : public engine::Behaviour, public game::ITransformMove {
public:
    // The two lists do not share indexes: a start adds no time, so calls[1] belongs with times[0].
    std::vector<std::string> calls;
    std::vector<float> times;
    void OnStartClip() override { calls.push_back("start"); }
    void OnPrecessFrame(float normalisedTime) override {
        calls.push_back("frame");
        times.push_back(normalisedTime);
    }
};

}  // namespace transform_move_clip_test

namespace {

using transform_move_clip_test::Mover;

class TransformMoveClipTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallStandardSystems({.saveSettings = false});
        game::RegisterSpecialsTypes();
    }
    static std::shared_ptr<engine::TimelineAsset> Timeline() {
        auto timeline = engine::TimelineAssetFromJson(nlohmann::json::parse(R"({"type": "Timeline", "tracks": [
            {"type": "Custom", "clips": [{"start": 0, "duration": 0.5, "behaviour": "TransformMove"}]}]})"));
        // A fatal assertion needs a function returning void, so this helper uses the non-fatal
        // form.
        EXPECT_TRUE(timeline) << timeline.error().ToString();
        return timeline.value();
    }
};

TEST_F(TransformMoveClipTest, TheFirstFrameOnlyStartsTheMoveAndLaterFramesHandOverTheClipsTimeUpToOne) {
    engine::GameObject* object = engine::GameObject::Create("Mover");
    auto* mover = object->AddComponent<Mover>();
    auto* director = object->AddComponent<engine::PlayableDirector>();
    director->playOnAwake = false;
    director->Play(Timeline());
    // 40 frames at 60 a second are about 0.67 s, enough to pass the end of the 0.5 s clip.
    Step(40);

    ASSERT_GE(mover->calls.size(), 3u);
    EXPECT_EQ(mover->calls.front(), "start");
    EXPECT_EQ(std::count(mover->calls.begin(), mover->calls.end(), "start"), 1);
    EXPECT_EQ(mover->calls[1], "frame");
    // Two frames are 2/60 s, and divided by the clip's 0.5 s that gives 2/30, about 0.067.
    EXPECT_NEAR(mover->times.front(), 2.0f / 30.0f, 1e-4f) << "the second frame, a 60th of a second each";
    EXPECT_TRUE(std::is_sorted(mover->times.begin(), mover->times.end()));
    EXPECT_FLOAT_EQ(mover->times.back(), 1.0f) << "the clip's end is reached";
}

TEST_F(TransformMoveClipTest, AClipLandedInBySettingTheTimeMovesNothing) {
    engine::GameObject* object = engine::GameObject::Create("Mover");
    auto* mover = object->AddComponent<Mover>();
    auto* director = object->AddComponent<engine::PlayableDirector>();
    director->playOnAwake = false;
    director->playableAsset = Timeline();
    // Halfway through the clip, reached without playing its start; Evaluate then processes that
    // moment with no frame stepped.
    director->SetTime(0.25);
    director->Evaluate();
    EXPECT_TRUE(mover->calls.empty());
}

}  // namespace
