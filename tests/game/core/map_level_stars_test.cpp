/*
 * Checks that a map button shows as many full stars as its level has stored, held between 0 and 3,
 * with the empty sprite in the remaining places. Each case writes the settings, builds an inactive
 * button, fills in the widget and then activates it, which is the moment the stars are drawn.
 */
#include "game/core/map_level_stars.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture_2d.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "game/core/stored_settings.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

// The stars under a level's button on the map, read back from the stored settings.
namespace {

// Backs the player preferences with a store in a temporary folder, so the cases can clear and
// write them freely.
class MapLevelStarsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::Use(std::make_unique<engine::SettingsStore>(folder_.root()));
    }
    void TearDown() override {
        // The base fixture tears down while the store is still installed; the store is taken out
        // of use before folder_ is destroyed.
        EngineTest::TearDown();
        engine::PlayerPrefs::Use(nullptr);
    }

    static std::shared_ptr<engine::Sprite> Sprite() {
        return engine::Sprite::Create(engine::Texture2D::Create(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f);
    }

    game_test::TempContent folder_;
};

TEST_F(MapLevelStarsTest, ShowsTheStoredStarsOfItsOwnLevel) {
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        int shown;
    };
    const Case cases[] = {
        {"never won", -1, 0}, {"one star", 1, 1}, {"two stars", 2, 2}, {"three stars", 3, 3},
        {"a number past three in an edited file", 9, 3}, {"a negative number", -4, 0},
    };
    // The two sprites look alike, but shared pointers compare by address, so the checks can still
    // tell them apart.
    const auto full = Sprite();
    const auto empty = Sprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the stars of the case before would remain, and "never won" needs the key to
        // be absent.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored != -1) engine::PlayerPrefs::SetInt(game::prefs::LevelStarsKey(7), c.stored);
        // Another level's stars are not this one's.
        engine::PlayerPrefs::SetInt(game::prefs::LevelStarsKey(8), 3);

        engine::GameObject* button = engine::CreateUiObject("Level7", nullptr)->gameObject();
        // Kept inactive while it is built, so that the widget does not start before its level,
        // images and sprites are set.
        button->SetActive(false);
        std::vector<engine::Image*> images;
        auto* stars = button->AddComponent<game::MapLevelStars>();
        for (int i = 0; i < 3; ++i) {
            images.push_back(engine::CreateUiObject("Star", button->transform())->gameObject()->AddComponent<engine::Image>());
            stars->images.emplace_back(images.back());
        }
        stars->level = 7;
        stars->full = full;
        stars->empty = empty;
        button->SetActive(true);

        // Read without running a frame, so activation alone must have set the stars; a stored 9
        // counts as 3 and -4 as 0.
        EXPECT_EQ(stars->shownStars(), c.shown);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(images[static_cast<size_t>(i)]->sprite, i < c.shown ? full : empty) << "star " << i + 1;
        engine::DestroyImmediate(button);
    }
}

}  // namespace
