/*
 * Runs a TipShow on a hand-built screen against a settings store in a temporary folder, and checks
 * when the tip appears and which count is kept. A test seeds the count through store_, builds the
 * screen switched off and then switches it on and off. The result is read back from the same store
 * or, through a second one, from the file on disk. BuildScreen has to run before Open, because it
 * sets the tip_ that Open looks at.
 */
#include "game/selection/tip_show.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kKey = "tip_test";

// A screen with a one-off tip: the holder carries TipShow, its child is the tip. The screen
// opens and closes by switching the holder on and off.
class TipShowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto store = std::make_unique<engine::SettingsStore>(folder_.path());
        // Taken before the move, which leaves the unique_ptr empty; PlayerPrefs owns the store
        // from then on and store_ only points at it.
        store_ = store.get();
        engine::PlayerPrefs::Use(std::move(store));
    }
    void TearDown() override {
        // The store is given up while folder_ still exists, since the members are destroyed only
        // after TearDown.
        engine::PlayerPrefs::Use(nullptr);
        EngineTest::TearDown();
    }

    engine::GameObject* BuildScreen(int showTimes) {
        engine::GameObject* screen = engine::GameObject::Create("Screen");
        // Off until the fields of TipShow are filled in, so the first opening already finds its
        // limit, tip and key.
        screen->SetActive(false);
        tip_ = engine::GameObject::Create("Tip");
        tip_->transform()->SetParent(screen->transform(), false);
        tip_->SetActive(false);
        auto* show = screen->AddComponent<game::TipShow>();
        show->showTimes = showTimes;
        show->objTip = tip_;
        show->tipCode = kKey;
        return screen;
    }
    // Opens and closes the screen `times` times; whether the tip showed at each opening.
    std::vector<bool> Open(engine::GameObject* screen, int times) {
        std::vector<bool> shown;
        for (int i = 0; i < times; ++i) {
            screen->SetActive(true);
            // Read between the two switches, because closing the screen hides the tip again.
            shown.push_back(tip_->activeSelf());
            screen->SetActive(false);
        }
        return shown;
    }
    // The count as the settings file on disk holds it.
    int SavedCount() const {
        // A fresh store loaded from the folder sees only what was saved, not what store_ holds in
        // memory. The default -100 matches no expected count, so a missing key cannot pass for
        // one.
        engine::SettingsStore disk(folder_.path());
        disk.Load();
        return disk.GetInt(kKey, -100);
    }

    testing_support::TempDir folder_{"tip-show"};
    engine::SettingsStore* store_ = nullptr;
    engine::GameObject* tip_ = nullptr;
};

TEST_F(TipShowTest, EachOpeningIsCountedAndTheTipShowsWhileTheCountBeforeItIsAtMostShowTimes) {
    // `store` writes the seed and `after` is the count expected on disk after one opening. A
    // fraction loses its decimals before it is counted: 1.75 is taken as 1 and becomes 2, -0.5 is
    // taken as 0 and becomes 1. The largest int stays as it is, so the count does not overflow.
    struct Case {
        const char* stored;
        std::function<void(engine::SettingsStore&)> store;
        bool shown;
        int after;
    };
    // showTimes 2: openings counted 0, 1 and 2 show the tip; the count stops at 2 + 3.
    const Case cases[] = {
        {"absent", [](engine::SettingsStore&) {}, true, 1},
        {"0", [](engine::SettingsStore& s) { s.SetInt(kKey, 0); }, true, 1},
        {"showTimes", [](engine::SettingsStore& s) { s.SetInt(kKey, 2); }, true, 3},
        {"showTimes + 1", [](engine::SettingsStore& s) { s.SetInt(kKey, 3); }, false, 4},
        {"showTimes + 2", [](engine::SettingsStore& s) { s.SetInt(kKey, 4); }, false, 5},
        {"showTimes + 3", [](engine::SettingsStore& s) { s.SetInt(kKey, 5); }, false, 5},
        {"far beyond", [](engine::SettingsStore& s) { s.SetInt(kKey, 2'147'483'647); }, false, 2'147'483'647},
        {"negative", [](engine::SettingsStore& s) { s.SetInt(kKey, -7); }, true, 1},
        {"a fraction", [](engine::SettingsStore& s) { s.SetFloat(kKey, 1.75f); }, true, 2},
        {"a negative fraction", [](engine::SettingsStore& s) { s.SetFloat(kKey, -0.5f); }, true, 1},
        {"a text", [](engine::SettingsStore& s) { s.SetString(kKey, "twice"); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cases share one store, and "absent" writes nothing itself, so it relies on this to
        // start without a count.
        store_->DeleteAll();
        c.store(*store_);
        // With the seed already on disk, a different number there afterwards can only come from
        // the opening.
        ASSERT_TRUE(store_->Save().ok());
        engine::GameObject* screen = BuildScreen(2);
        EXPECT_EQ(Open(screen, 1), std::vector<bool>{c.shown});
        EXPECT_EQ(SavedCount(), c.after) << "written to disk at the opening";
        engine::DestroyImmediate(screen);
    }
}

TEST_F(TipShowTest, WithShowTimesZeroOnlyTheFirstOpeningShowsAndTheCountStopsAtThree) {
    engine::GameObject* screen = BuildScreen(0);
    // The first opening compares 0 with a limit of 0 and shows the tip. The count then goes 1, 2,
    // 3 and stays at 3 for the last three openings.
    EXPECT_EQ(Open(screen, 6), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(store_->GetInt(kKey), 3);
}

TEST_F(TipShowTest, AStoredValueThatIsNoCountSaysSoWithTheFileAndKey) {
    store_->SetInt(kKey, -3);
    engine::LogCapture log;
    Open(BuildScreen(2), 1);
    EXPECT_EQ(log.Count("settings.json: values/tip_test: -3 is no count of openings; counting 0"), 1);
}

TEST_F(TipShowTest, ClosingTheScreenHidesTheTipAndSaysSo) {
    engine::GameObject* screen = BuildScreen(2);
    screen->SetActive(true);
    ASSERT_TRUE(tip_->activeSelf());
    // Started after the opening, so only messages of the closing are counted.
    engine::LogCapture log;
    screen->SetActive(false);
    EXPECT_FALSE(tip_->activeSelf());
    EXPECT_EQ(log.Count("Tip Disable!"), 1);
}

TEST_F(TipShowTest, ATipThatNoLongerShowsIsHiddenEvenIfItWasLeftOn) {
    store_->SetInt(kKey, 4);
    engine::GameObject* screen = BuildScreen(2);
    // Switched on under a screen that is still off, the tip would appear together with the screen
    // if the opening left it alone.
    tip_->SetActive(true);
    screen->SetActive(true);
    EXPECT_FALSE(tip_->activeSelf());
}

}  // namespace
