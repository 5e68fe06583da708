/*
 * Drives the static PlayerPrefs interface over a SettingsStore in a temporary folder. The fixture
 * attaches a loaded store before each test and detaches it afterwards. Tests change values through
 * PlayerPrefs, let a save happen by an explicit Save, a frame step, a quit or a change of store,
 * and then read the folder through a separate store to see what really reached the disk.
 */
#include "engine/storage/player_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/settings_autosave.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/support/engine_fixture.h"

using engine::PlayerPrefs;
using engine::SettingsStore;
using testing_support::TempDir;

namespace {

class PlayerPrefsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SettingsAutosave::Install();
        UseFolder();
    }
    // Detaches the store while the temporary folder still exists, as members are destroyed after
    // TearDown, and clears the override so that neither carries over into the next test.
    void TearDown() override {
        PlayerPrefs::Use(nullptr);
        engine::SetDataDirOverride({});
        EngineTest::TearDown();
    }
    void UseFolder() {
        auto store = std::make_unique<SettingsStore>(folder.path());
        store->Load();
        PlayerPrefs::Use(std::move(store));
    }
    // What a later run of the game would read.
    SettingsStore OnDisk() const {
        // A second store shares nothing with the attached one but the folder, so values still
        // waiting in memory do not show up here.
        SettingsStore store(folder.path());
        store.Load();
        return store;
    }

    TempDir folder;
};

TEST_F(PlayerPrefsTest, ReadsBackWhatWasSetWithTypesKept) {
    PlayerPrefs::SetInt("coins", 12);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("player", "ada");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("player"), "ada");
    // A value of another type counts as missing: the float 0.75 is not rounded to an int, and the
    // default comes back.
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.0f), 2.0f);

    PlayerPrefs::SetFloat("volume", NAN);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);

    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::HasKey("player"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("player"));
}

TEST_F(PlayerPrefsTest, SaveWritesAtOnce) {
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::Save();
    EXPECT_EQ(OnDisk().GetInt("level"), 4);
}

TEST_F(PlayerPrefsTest, ChangesReachTheDiskAtTheEndOfTheFrameInWhichTheyHappen) {
    PlayerPrefs::SetInt("stars", 3);
    EXPECT_FALSE(OnDisk().HasKey("stars"));
    Step();
    EXPECT_EQ(OnDisk().GetInt("stars"), 3);
    EXPECT_FALSE(PlayerPrefs::store().dirty());

    PlayerPrefs::SetInt("stars", 2);
    // No Step comes before this, so the quit itself must write the pending 2.
    engine::Runtime::Get().SendApplicationQuit();
    EXPECT_EQ(OnDisk().GetInt("stars"), 2);
}

TEST_F(PlayerPrefsTest, InstallingTheAutosaveTwiceSavesOnce) {
    // SetUp has already installed it once, so this is the second time.
    engine::SettingsAutosave::Install();
    PlayerPrefs::SetInt("coins", 1);
    Step();
    // A second autosave would have made the previous file the backup on a second write.
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.json.bak"));
}

TEST_F(PlayerPrefsTest, ReplacingTheStoreSavesTheOldOneFirst) {
    PlayerPrefs::SetString("unsaved", "progress");
    TempDir other;
    PlayerPrefs::Use(std::make_unique<SettingsStore>(other.path()));
    EXPECT_EQ(OnDisk().GetString("unsaved"), "progress");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, WithoutAStoreTheFirstUseOpensTheOneInTheDataFolder) {
    PlayerPrefs::SetInt("from before", 8);
    PlayerPrefs::Save();
    PlayerPrefs::Use(nullptr);
    EXPECT_TRUE(PlayerPrefs::SaveIfDirty());  // nothing attached, nothing opened

    // Set after SaveIfDirty on purpose: had that call opened a store, it would not be the one in
    // this folder, and the folder check below would fail.
    engine::SetDataDirOverride(folder.path());
    EXPECT_EQ(PlayerPrefs::GetInt("from before"), 8);
    EXPECT_EQ(PlayerPrefs::store().folder(), folder.path());
}

}  // namespace
