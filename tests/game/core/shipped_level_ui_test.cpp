/*
 * Loads the shipped level and map scenes and checks the wiring between their objects and the
 * scripts. Objects are looked up by root name and path through Under, then their components,
 * references and authored button calls are compared with what the scripts use. Object names and
 * paths are therefore part of what is tested, and renaming one in a scene has to be matched here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/method_registry.h"
#include "engine/core/runtime.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/counter.h"
#include "game/core/hide_after_seconds.h"
#include "game/core/level_end_menu.h"
#include "game/core/level_manager.h"
#include "game/core/map_level_stars.h"
#include "game/core/progress_bar_script.h"
#include "game/core/target_gui.h"
#include "tests/support/shipped_level_fixture.h"

// The level interface, the end panels and the map as they ship.
namespace {

using ShippedLevelUITest = testing_support::ShippedLevelTest;

// Picks the first live object without a parent that bears the root's name and resolves the path
// below it. Retired objects are skipped, so one that is on its way out cannot be mistaken for the
// current scene's. The result is null if either the root or the path is not found.
engine::Transform* Under(const char* root, const std::string& path) {
    for (const auto& o : engine::Runtime::Get().objects())
        if (!o->retired() && !o->transform()->parent() && o->name() == root) return o->transform()->Find(path);
    return nullptr;
}

TEST_F(ShippedLevelUITest, TheTopBarCarriesTheWidgetsTheControllerAndTheBarLookFor) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
    // The controller comes with the scene, so it is read only after the load has succeeded.
    game::LevelManager& level = *game::LevelManager::THIS;
    EXPECT_TRUE(level.star1Anim && level.star2Anim && level.star3Anim) << "the lit stars at the controller's paths";

    ASSERT_TRUE(game::ProgressBarScript::Instance);
    const game::ProgressBarScript& bar = *game::ProgressBarScript::Instance;
    ASSERT_EQ(bar.stars.size(), 3u);
    ASSERT_TRUE(bar.slider);
    EXPECT_EQ(bar.slider->type, engine::ImageType::Filled);
    EXPECT_TRUE(bar.stars[0]->transform()->children().front()->gameObject() == level.star1Anim.get())
        << "each marker's first child is the lit star the controller shows";

    for (const char* path : {"Canvas/Panel/Moves/Limit", "Canvas/Panel/Panel/Score", "Canvas/Panel/Goal/TargetDiamonds"})
        EXPECT_NE(Under("LevelUI", path), nullptr) << path;
    engine::Transform* goal = Under("LevelUI", "Canvas/Panel/Goal");
    ASSERT_NE(goal, nullptr);
    auto* gui = goal->gameObject()->GetComponent<game::TargetGUI>();
    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(gui->check && gui->text && gui->image);

    // (The pre-play banner is up: the level opens with it.)
    for (const char* name : {"PreCompleteBanner", "Good", "Great", "Excellent", "PreFailed", "NoMoreMatches"}) {
        // These objects are inactive, so the lookup has to reach hidden children as well.
        engine::Transform* t = Under("LevelUI", std::string("Canvas/") + name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_FALSE(t->gameObject()->activeSelf()) << name << " starts hidden";
    }
    // The lookup results are used without a null check here because the loop above has already
    // asserted that these three objects exist.
    for (const char* word : {"Good", "Great", "Excellent"})
        EXPECT_NE(Under("LevelUI", std::string("Canvas/") + word)->gameObject()->GetComponent<game::HideAfterSeconds>(),
                  nullptr)
            << word << " goes by itself";

    // The widgets get 300 frames to show their values. They are then compared with the
    // controller's own numbers and not with constants, so the level's data can change without
    // touching this test.
    Step(300);
    EXPECT_EQ(Under("LevelUI", "Canvas/Panel/Moves/Limit")->gameObject()->GetComponent<engine::Text>()->text,
              std::to_string(level.Limit));
    EXPECT_EQ(Under("LevelUI", "Canvas/Panel/Goal/TargetDiamonds")->gameObject()->GetComponent<engine::Text>()->text,
              std::to_string(level.TotalCollect()));
    EXPECT_FALSE(level.star1Anim->activeSelf()) << "no star is lit at the start";
}

TEST_F(ShippedLevelUITest, TheEndPanelsButtonsCallTheirPanelsMethods) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
    // The last part of each path is both the button's name and the method it must call:
    // "MenuComplete/Panel/Next" has to call Next on MenuComplete.
    for (const char* path : {"MenuComplete/Panel/Next", "MenuComplete/Panel/Retry", "MenuComplete/Panel/Map",
                             "MenuFailed/Panel/Retry", "MenuFailed/Panel/Map"}) {
        SCOPED_TRACE(path);
        engine::Transform* t = Under("CanvasGlobal", path);
        ASSERT_NE(t, nullptr);
        auto* button = t->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onClick.authored.size(), 1u);
        const engine::AuthoredCall& call = button->onClick.authored.front();
        ASSERT_TRUE(call.target);
        auto* menu = call.target->GetComponent<game::LevelEndMenu>();
        ASSERT_NE(menu, nullptr);
        // Two steps up lead from the button through Panel to the menu. This catches a button that
        // was copied between the two menus and still points at the other one.
        EXPECT_EQ(call.target.get(), t->parent()->parent()->gameObject()) << "its own panel";
        EXPECT_EQ(call.method, t->gameObject()->name());
        // The scene stores the method as a plain string, so a misspelt or unregistered name would
        // show only on a click; looking it up in the registry finds it here.
        EXPECT_NE(engine::MethodRegistry::Find(menu, call.method), nullptr);
    }
    auto* win = Under("CanvasGlobal", "MenuComplete")->gameObject()->GetComponent<game::LevelEndMenu>();
    ASSERT_TRUE(win->score);
    ASSERT_EQ(win->stars.size(), 3u);
    for (const auto& star : win->stars) EXPECT_TRUE(star);
}

TEST_F(ShippedLevelUITest, TheMapListsTwelveLevelsEachWithItsStoredStars) {
    // The stars are stored before the map is loaded, so they are already there when its objects
    // start up. Levels 2 and 12 get different counts, while the rest stay unset and must show 0.
    engine::PlayerPrefs::SetInt(game::prefs::LevelStarsKey(2), 2);
    engine::PlayerPrefs::SetInt(game::prefs::LevelStarsKey(12), 3);
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("map").ok());
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        engine::Transform* t = Under("Canvas", "Level" + std::to_string(n));
        ASSERT_NE(t, nullptr);
        auto* button = t->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onClick.authored.size(), 1u);
        EXPECT_EQ(button->onClick.authored.front().method, "StartLevel");
        // std::get throws if the argument holds another type, so a level number authored as text
        // fails here too.
        EXPECT_EQ(std::get<int>(button->onClick.authored.front().argument), n);
        auto* stars = t->gameObject()->GetComponent<game::MapLevelStars>();
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->level, n);
        ASSERT_EQ(stars->images.size(), 3u);
        EXPECT_EQ(stars->shownStars(), n == 2 ? 2 : n == 12 ? 3 : 0);
        // The first image is full as soon as a level has one star, so it is full for levels 2 and
        // 12 and empty for the other ten.
        EXPECT_TRUE(stars->images[0] && stars->images[0]->sprite == (n == 2 || n == 12 ? stars->full : stars->empty));
    }
}

}  // namespace
