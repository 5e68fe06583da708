/*
 * Checks the score bar against a small UI tree built in code. MakeBar assembles panel, fill,
 * markers and lit stars, and the tests then drive the script either directly, through
 * UpdateDisplay, AddValue and IsFull, or indirectly, by invoking LevelManager::OnLevelLoaded. The
 * fixture loads a level beforehand, so a controller exists whose three thresholds a test can
 * overwrite before it raises that event.
 */
#include "game/core/progress_bar_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "game/core/level_manager.h"
#include "tests/game/core/level_scene.h"

// The score bar of the top bar: its fill, and where it puts the star markers for the level's
// thresholds.
namespace {

using game::ProgressBarScript;

// Marker positions are measured from the centre, so half of this, 150, is the reach to either side
// and one percent of the bar is 3 units.
constexpr float kBarWidth = 300.0f;

// A bar kBarWidth wide with three markers under a rectangle of the same size at its centre,
// each marker's first child its lit star.
struct Bar {
    // These pointers own nothing; once the panel is destroyed they must not be used again.
    ProgressBarScript* script = nullptr;
    std::vector<engine::GameObject*> markers;
    std::vector<engine::GameObject*> litStars;
};

Bar MakeBar() {
    Bar bar;
    engine::RectTransform* root = engine::CreateUiObject("Panel", nullptr, {.sizeDelta = {360, 140}});
    engine::RectTransform* fill = engine::CreateUiObject("Fill", root, {.sizeDelta = {kBarWidth, 30}});
    // The image goes on before the script, so it is already there when the script starts up; the
    // tests read it back as the script's slider.
    fill->gameObject()->AddComponent<engine::Image>()->type = engine::ImageType::Filled;
    engine::RectTransform* stars = engine::CreateUiObject("Stars", root, {.sizeDelta = {kBarWidth, 30}});
    for (int i = 0; i < 3; ++i) {
        // The y of 7 differs from the default, which lets the placement test see that only x is
        // changed.
        engine::RectTransform* marker = engine::CreateUiObject("Star", stars, {.anchoredPosition = {0, 7}});
        engine::RectTransform* lit = engine::CreateUiObject("StarAnim", marker);
        // A second child that starts active, there to show that putting out the stars reaches no
        // further than the first child.
        engine::CreateUiObject("Sparkle", marker);
        bar.markers.push_back(marker->gameObject());
        bar.litStars.push_back(lit->gameObject());
    }
    auto* script = fill->gameObject()->AddComponent<ProgressBarScript>();
    // The markers are handed over after the script has been added, so nothing it does on being
    // added can involve them; they only have to be in place before OnLevelLoaded is invoked.
    for (engine::GameObject* marker : bar.markers) script->stars.emplace_back(marker);
    bar.script = script;
    return bar;
}

class ProgressBarScriptTest : public game_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        AddLevelScene("level1", game_test::LevelSceneLayout{game_test::Bowl()});
        ASSERT_TRUE(Load("level1").ok());
    }
};

TEST_F(ProgressBarScriptTest, AnEnabledBarIsTheInstanceAndStartsEmptyWithMaxWidthOne) {
    Bar bar = MakeBar();
    EXPECT_EQ(ProgressBarScript::Instance.get(), bar.script);
    EXPECT_FLOAT_EQ(bar.script->slider->fillAmount, 0.0f) << "the image's authored fill is reset";
    EXPECT_FLOAT_EQ(bar.script->maxWidth, 1.0f);
}

TEST_F(ProgressBarScriptTest, FillStaysBetweenEmptyAndFull) {
    struct Case {
        const char* what;
        float start;
        float add;
        float expected;
    };
    const Case adds[] = {
        {"adds to the fill", 0.25f, 0.5f, 0.75f},
        {"stops at full", 0.75f, 0.5f, 1.0f},
        {"stops at empty", 0.25f, -0.5f, 0.0f},
        {"nothing added", 0.4f, 0.0f, 0.4f},
    };
    // One bar serves all rows, because UpdateDisplay sets the fill outright before each addition.
    // In the second row 0.75 + 0.5 would be 1.25 and is held at 1.
    Bar bar = MakeBar();
    for (const Case& c : adds) {
        SCOPED_TRACE(c.what);
        bar.script->UpdateDisplay(c.start);
        bar.script->AddValue(c.add);
        EXPECT_FLOAT_EQ(bar.script->fill(), c.expected);
    }
    bar.script->UpdateDisplay(1.7f);
    EXPECT_FLOAT_EQ(bar.script->fill(), 1.0f) << "a fraction past full shows full";
    bar.script->UpdateDisplay(-0.3f);
    EXPECT_FLOAT_EQ(bar.script->fill(), 0.0f);

    bar.script->maxWidth = 0.0f;
    bar.script->UpdateDisplay(0.2f);
    bar.script->AddValue(0.1f);
    EXPECT_FLOAT_EQ(bar.script->fill(), 1.0f) << "a bar with no width counts as full instead of dividing by it";
}

TEST_F(ProgressBarScriptTest, IsFullOnlyAtMaxWidthAndAFullBarStartsAgainFromEmpty) {
    Bar bar = MakeBar();
    bar.script->UpdateDisplay(0.99f);
    EXPECT_FALSE(bar.script->IsFull());
    EXPECT_FLOAT_EQ(bar.script->fill(), 0.99f) << "a bar that is not full keeps its fill";
    bar.script->UpdateDisplay(1.0f);
    // IsFull is more than a query: when it answers true it also empties the bar, so the order of
    // these checks matters and a second call answers false.
    EXPECT_TRUE(bar.script->IsFull());
    EXPECT_FLOAT_EQ(bar.script->fill(), 0.0f);
    EXPECT_FALSE(bar.script->IsFull()) << "the reset bar is empty";
}

TEST_F(ProgressBarScriptTest, TheLoadedLevelPlacesTheFirstTwoMarkersAtTheirThresholdsAlongTheBar) {
    struct Case {
        const char* what;
        int star1, star2, star3;
        float x1, x2;  // local x of the first two markers; the bar runs from -150 to 150
    };
    // Positions come from whole percents of the third threshold: 333 of 1000 is cut to 33, giving
    // -150 + 33 * 3 = -51, and 667 becomes 66, giving 48. Results are held between 0 and 100
    // percent, so 1500 of 1000 ends at 150. With a third threshold of 0 or less both markers sit
    // at 0 percent, which is x = -150.
    const Case cases[] = {
        {"a tenth and a half", 100, 500, 1000, -120.0f, 0.0f},
        {"whole percents, rounded down", 333, 667, 1000, -51.0f, 48.0f},
        {"thresholds above the third stay on the bar", 1500, 1000, 1000, 150.0f, 150.0f},
        {"a first threshold below 0 sits at the start", -50, 500, 1000, -150.0f, 0.0f},
        {"no third threshold: no division, the markers at 0", 100, 200, 0, -150.0f, -150.0f},
        {"a third threshold below 0 likewise", 100, 200, -40, -150.0f, -150.0f},
    };
    game::LevelManager& level = Controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bar bar = MakeBar();
        level.star1 = c.star1;
        level.star2 = c.star2;
        level.star3 = c.star3;
        // Loading leaves the third marker alone, so it is put at the bar's end by hand to give the
        // later check a position to compare with.
        bar.markers[2]->transform()->SetLocalPosition({150, 7, 0});
        // All stars are lit first, as otherwise the check that they are put out could pass without
        // anything having happened.
        for (engine::GameObject* lit : bar.litStars) lit->SetActive(true);

        game::LevelManager::OnLevelLoaded.Invoke();

        EXPECT_FLOAT_EQ(bar.markers[0]->transform()->localPosition().x, c.x1);
        EXPECT_FLOAT_EQ(bar.markers[1]->transform()->localPosition().x, c.x2);
        EXPECT_FLOAT_EQ(bar.markers[2]->transform()->localPosition().x, 150.0f) << "the third stays where it is";
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(bar.markers[static_cast<size_t>(i)]->transform()->localPosition().y, 7.0f) << "y is kept";
            EXPECT_FLOAT_EQ(bar.markers[static_cast<size_t>(i)]->transform()->localPosition().z, 0.0f);
        }
        for (engine::GameObject* lit : bar.litStars) EXPECT_FALSE(lit->activeSelf()) << "every lit star is put out";
        for (engine::GameObject* marker : bar.markers)
            EXPECT_TRUE(marker->transform()->children()[1]->gameObject()->activeSelf()) << "only the first child";
        // The script sits on the fill, so its parent is the panel, and the whole tree goes with
        // it. It must go at once, since no frame runs between the rows and a remaining bar would
        // still be around for the next row's event.
        engine::DestroyImmediate(bar.script->transform()->parent()->gameObject());
    }
}

TEST_F(ProgressBarScriptTest, ADisabledBarNoLongerHearsTheLevelLoad) {
    Bar bar = MakeBar();
    bar.litStars[0]->SetActive(true);
    // The lit star serves as the probe: an enabled bar would put it out on the event, so a star
    // that is still lit shows that the handler did not run.
    bar.script->SetEnabled(false);
    game::LevelManager::OnLevelLoaded.Invoke();
    EXPECT_TRUE(bar.litStars[0]->activeSelf());
}

}  // namespace
