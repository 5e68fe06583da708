/*
 * Plays the shipped colour-mix animation once over a live level controller and checks what it sets
 * off, in which order and when. A loop polls the audio log, two effect markers, the level's status
 * and the animation object every frame, and writes each change down as a named moment with its
 * time. The checks afterwards work only on that list. The level starts out blocked, so its return
 * to play has to come from the animation.
 */
#include "game/specials/color_mix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_log.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/systems/standard_systems.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/core/sound_base.h"
#include "game/specials/bomb_explosion.h"
#include "game/specials/bomb_selection.h"
#include "tests/support/shipped_templates_fixture.h"

namespace {

using engine::AudioLog;

// The shipped colour-mix boost animation ("templates/BoostColorMix" with the "ColorMix"
// animator controller), played over a level controller that waits for it and the sound player.
class ShippedColorMix : public testing_support::ShippedTemplatesTest {
protected:
    void SetUp() override {
        ShippedTemplatesTest::SetUp();
        engine::InstallStandardSystems({.saveSettings = false});
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<game::SoundBase>();
        level_ = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
        Step();
        level_->SetGameStatus(game::GameState::BlockedGame);
        // Cleared last, so sounds from the set-up do not get into the record.
        AudioLog::Clear();
    }

    // The one live copy of an effect marked with T, if there is one.
    template <typename T>
    static engine::GameObject* Shown() {
        T* marker = engine::FindObjectOfType<T>();
        return marker ? marker->gameObject() : nullptr;
    }

    game::LevelManager* level_ = nullptr;
};

TEST_F(ShippedColorMix, PlaysItsClipsInOrderShowsItsEffectsAndHandsTheLevelBackToPlay) {
    auto animation = engine::Resources::TryLoad<engine::ObjectTemplate>("templates/BoostColorMix");
    ASSERT_TRUE(animation) << animation.error().ToString();
    const engine::Vector3 at{1.0f, 2.0f, 0.0f};
    // The reference turns false once the object is destroyed, which is how the loop notices the
    // end of the animation.
    const engine::Ref<engine::GameObject> mix(engine::Instantiate(*animation.value(), at, engine::Quaternion::identity()));
    ASSERT_TRUE(mix);

    struct Moment {
        std::string what;
        float time;
    };
    std::vector<Moment> moments;
    const float start = engine::Time::time();
    // Times count from just after the animation was created, so whatever the first pass finds gets
    // time 0.
    auto note = [&](std::string what) { moments.push_back({std::move(what), engine::Time::time() - start}); };
    size_t sounds = 0;
    bool selection = false, boom = false, playing = false, alive = true;
    // At 60 frames a second this covers 2.5 seconds, well past the last expected moment at about
    // 1.2 + 0.5 = 1.7. Polling comes before the step, so the first pass sees what creating the
    // animation did by itself.
    for (int frame = 0; frame < 150; ++frame) {
        const auto& entries = AudioLog::Entries();
        // The index lives outside the frame loop, so an entry is looked at once, and entries of
        // other kinds are passed over without a note.
        for (; sounds < entries.size(); ++sounds)
            if (entries[sounds].kind == AudioLog::Entry::Kind::OneShot) note("sound " + entries[sounds].clip);
        // Only a change against the last known state is noted. Where `selection` has just become
        // true, `shown` is not null and can be read.
        if (engine::GameObject* shown = Shown<game::BombSelection>(); (shown != nullptr) != selection) {
            selection = !selection;
            note(selection ? "selection shown" : "selection gone");
            if (selection) {
                EXPECT_EQ(shown->transform()->position(), at) << "where the animation plays";
            }
        }
        if (engine::GameObject* shown = Shown<game::BombExplosion>(); (shown != nullptr) != boom) {
            boom = !boom;
            note(boom ? "boom shown" : "boom gone");
            if (boom) {
                EXPECT_EQ(shown->transform()->position(), at);
            }
        }
        // Both directions get the same name, so a level that left play again would add a second
        // "playing" and break the expected order.
        if ((level_->gameStatus() == game::GameState::Playing) != playing) {
            playing = !playing;
            note("playing");
        }
        if (static_cast<bool>(mix) != alive) {
            alive = !alive;
            note("animation gone");
        }
        Step();
    }

    std::vector<std::string> order;
    for (const Moment& m : moments) order.push_back(m.what);
    // Moments of one frame are listed in the order of the polls above: the explosion sound comes
    // before the selection and the boom before "playing", although each pair happens together.
    EXPECT_EQ(order, (std::vector<std::string>{"sound boostBomb", "sound boostColorReplace", "sound explosion",
                                               "selection shown", "selection gone", "boom shown", "playing",
                                               "animation gone", "boom gone"}));
    auto timeOf = [&](const std::string& what) {
        for (const Moment& m : moments)
            if (m.what == what) return m.time;
        // A moment that never came gives -1. Two missing moments would compare as equal, so it is
        // the order check above that proves they all occurred.
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(timeOf("sound boostBomb"), 0.0f) << "as soon as the animation comes on";
    EXPECT_FLOAT_EQ(timeOf("sound explosion"), timeOf("selection shown")) << "the explosion event does both";
    EXPECT_FLOAT_EQ(timeOf("playing"), timeOf("boom shown")) << "the finish event does both";
    // Changes are seen only once per frame, so a time can be off by a frame; the half frame on top
    // leaves room for rounding.
    EXPECT_NEAR(timeOf("playing"), 1.2f, 1.5f * kFrame) << "at the end of the clip";
    EXPECT_NEAR(timeOf("selection gone") - timeOf("selection shown"), 0.5f, 1.5f * kFrame);
    EXPECT_NEAR(timeOf("boom gone") - timeOf("boom shown"), 0.5f, 1.5f * kFrame);
}

}  // namespace
