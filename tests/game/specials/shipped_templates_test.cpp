/*
 * Loads the object templates the game ships and checks the parts and values that the specials code
 * relies on. Most tests build one object through Build and read its components directly, without
 * stepping frames, so they cover what the content says rather than how it plays. A missing part
 * stops the test with an assertion before it is dereferenced, while wrong values are gathered as
 * plain failures. The last test looks at the pool's list of entries instead of a template.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>

#include "engine/anim/playable_director.h"
#include "engine/anim/timeline_asset.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/render/register_render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/items/i_healthable_component.h"
#include "game/items/item_sound.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/specials/diamond.h"
#include "game/specials/gift_box.h"
#include "game/specials/register_specials_types.h"
#include "game/specials/striped.h"
#include "game/specials/striped_arrow.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/shipped_templates_fixture.h"

namespace {

using engine::GameObject;

class ShippedSpecialTemplates : public testing_support::ShippedTemplatesTest {
protected:
    // Loading and instantiating can each fail. Either failure is recorded with its error text and
    // gives null, so callers must assert on the result before using it. The error is read only
    // when the expectation fails, as a streamed message is not evaluated otherwise.
    static GameObject* Build(const std::string& path) {
        auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(path);
        EXPECT_TRUE(loaded) << loaded.error().ToString();
        if (!loaded) return nullptr;
        auto built = engine::InstantiateTemplate(*loaded.value());
        EXPECT_TRUE(built) << built.error().ToString();
        return built ? built.value() : nullptr;
    }
};

TEST_F(ShippedSpecialTemplates, BothDiamondsCarryADirectorWithTheOneSecondFlightAndItsLandingEvent) {
    for (const char* path : {"templates/Diamond", "templates/DiamondMidle"}) {
        SCOPED_TRACE(path);
        GameObject* diamond = Build(path);
        ASSERT_NE(diamond, nullptr);
        auto* component = diamond->GetComponent<game::Diamond>();
        ASSERT_NE(component, nullptr);
        // Called before the director is looked at, because the checks below need the component's
        // director to be set.
        component->PrepareFinishAnim();
        ASSERT_NE(component->director, nullptr);
        EXPECT_FALSE(component->director->playOnAwake) << "it plays when collected, not when handed out";
        const auto& timeline = component->director->playableAsset;
        ASSERT_NE(timeline, nullptr);
        EXPECT_NEAR(timeline->duration(), 1.0, 1e-6);
        // The movement and the landing event may sit on different tracks in any order, so both
        // flags are gathered over the whole timeline. A custom clip counts only if its behaviour
        // was resolved to an object.
        bool moves = false, lands = false;
        for (const engine::TimelineTrack& track : timeline->tracks) {
            if (track.kind == engine::TrackKind::Custom)
                for (const engine::TimelineClip& clip : track.clips) moves = moves || clip.behaviour != nullptr;
            // The time is compared exactly with the duration: a marker slightly before the end
            // would cut the flight short, and one after it would lie outside the timeline.
            for (const engine::SignalMarker& signal : track.signals)
                lands = lands || (signal.method == "OnAnimationFinished" && signal.time == timeline->duration());
        }
        EXPECT_TRUE(moves) << "a track moves the diamond";
        EXPECT_TRUE(lands) << "the landing event comes at the end";
    }
}

TEST_F(ShippedSpecialTemplates, TheGiftBoxShowsItsHealthOnAWorldText) {
    GameObject* box = Build("templates/GiftBox");
    ASSERT_NE(box, nullptr);
    auto* gift = box->GetComponent<game::GiftBox>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->specialItems, 2);
    ASSERT_NE(gift->textHealth, nullptr);
    auto* canvas = gift->textHealth->gameObject()->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::WorldSpace) << "drawn on the box, in the field";
    // Compared with the box's own health part, not with a fixed number, so the template's health
    // may change as long as its text changes too.
    EXPECT_EQ(gift->textHealth->text, std::to_string(box->GetComponent<game::IHealthableComponent>()->health));
}

// The arrows in the order the directions show them (the row's, the column's, the diagonals),
// each keeping its line's angle, and the striped item's own sound when it goes off.
TEST_F(ShippedSpecialTemplates, TheStripedItemCarriesItsFourArrowsInDirectionOrderAndItsExplosionSound) {
    GameObject* item = Build("templates/Striped");
    ASSERT_NE(item, nullptr);
    auto* striped = item->GetComponent<game::Striped>();
    ASSERT_NE(striped, nullptr);
    const float angles[] = {0.0f, 90.0f, 45.0f, -45.0f};
    // The count is asserted first because the loop indexes the arrows by the angle table.
    ASSERT_EQ(striped->Arrows.size(), std::size(angles));
    for (size_t i = 0; i < std::size(angles); ++i) {
        ASSERT_NE(striped->Arrows[i], nullptr) << i;
        const auto* arrow = striped->Arrows[i]->GetComponent<game::StripedArrow>();
        ASSERT_NE(arrow, nullptr) << i;
        EXPECT_EQ(arrow->angle, angles[i]) << i;
        EXPECT_NE(striped->Arrows[i]->GetComponent<engine::SpriteRenderer>(), nullptr) << i;
    }
    auto* sound = item->GetComponent<game::ItemSound>();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->destroySounds.size(), 1u);
    // The clip is loaded here by its path and must equal the one the template brought, which ties
    // the item to this particular sound.
    const auto explosion = engine::Resources::TryLoad<engine::AudioClip>("sounds/strippedExplosion");
    ASSERT_TRUE(explosion);
    EXPECT_EQ(sound->destroySounds[0], explosion.value());
}

TEST_F(ShippedSpecialTemplates, ThePoolMakesTheStripedItemsAndBothDiamonds) {
    // Created by hand without a level. The entries are read straight after the component is added,
    // so they must be filled in by then, with no frame stepped.
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    for (const char* tag : {"striped", "striped_effect", "explosion_wave", "diamond", "diamond_midle"}) {
        SCOPED_TRACE(tag);
        bool found = false;
        // Position in the list does not matter, and entries with other tags are allowed.
        for (size_t i = 0; i < pool->itemsToPool.size(); ++i) found = found || pool->EntryTag(i) == tag;
        EXPECT_TRUE(found);
    }
}

}  // namespace
