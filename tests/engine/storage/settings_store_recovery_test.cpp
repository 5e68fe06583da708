/*
 * Checks what SettingsStore does when its files are damaged, missing or of the wrong kind. Most
 * tests put chosen bytes into settings.json and settings.json.bak, load a new store while
 * LevelCapture records the log, and then compare the load source, the values and the files left
 * behind. The coin counts differ from file to file, so a value shows which file it was read from.
 * Several tests go on to save, because a recovery is complete only when later saves neither lose
 * the good copy nor touch the damaged files set aside.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/storage/settings_store.h"
#include "tests/engine/storage/storage_test_support.h"

using engine::LogLevel;
using engine::SettingsStore;
using storage_test::FilesStartingWith;
using storage_test::LevelCapture;
using storage_test::ReadBytes;
using testing_support::TempDir;
using storage_test::WriteBytes;
using namespace std::string_literals;

namespace {

// The bytes of a good settings file holding coins = value.
std::string GoodFile(int coins) {
    // An empty folder path makes a store that lives in memory, enough to produce the bytes without
    // touching the disk.
    SettingsStore store({});
    store.SetInt("coins", coins);
    store.SetString("name", "ada");
    return store.ToBytes();
}

struct BadFile {
    const char* what;
    std::string bytes;
};

// Contents that Load must refuse as a whole, from torn writes to valid JSON of the wrong shape.
// The row with version 2 is well formed, yet it must not be read as version 1. The million nested
// brackets would overflow the stack of a reader that recursed once per level.
std::vector<BadFile> BadFiles() {
    // Holds 7 coins, unlike the 5 in the backup used below. Cutting at the last closing brace
    // removes that brace and whatever follows it, leaving the outermost object open.
    const std::string good = GoodFile(7);
    return {
        {"truncated in the middle", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.find_last_of('}'))},
        {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe not settings at all"},
        {"zero bytes of a torn write", std::string(64, '\0')},
        {"empty", ""},
        {"whitespace", " \n\t "},
        {"a JSON array", "[1, 2, 3]"},
        {"a JSON string", "\"settings\""},
        {"no values", R"({"version": 1})"},
        {"values not an object", R"({"version": 1, "values": [1]})"},
        {"no version", R"({"values": {}})"},
        {"a newer format", R"({"version": 2, "values": {}})"},
        {"nested a million levels deep", R"({"version":1,"values":{"k":{"type":"x","value":)" +
                                             std::string(1000000, '[') + std::string(1000000, ']') + "}}}"},
        {"invalid UTF-8 in a key", "{\"version\":1,\"values\":{\"\xff\":{\"type\":\"int\",\"value\":1}}}"},
    };
}

TEST(SettingsRecovery, AnUnreadableFileFallsBackToTheLastGoodCopyAndSaysSo) {
    for (const auto& bad : BadFiles()) {
        SCOPED_TRACE(bad.what);
        TempDir folder;
        WriteBytes(folder / "settings.json", bad.bytes);
        WriteBytes(folder / "settings.json.bak", GoodFile(5));

        // Created before the store, so the messages logged while loading are captured.
        LevelCapture log;
        SettingsStore store(folder.path());
        ASSERT_EQ(store.Load(), SettingsStore::LoadSource::Backup);
        EXPECT_EQ(store.GetInt("coins"), 5);
        EXPECT_EQ(store.GetString("name"), "ada");
        EXPECT_EQ(log.Count(LogLevel::Warning, "settings.json.bak"), 1);
        // Some rows contain control characters and invalid UTF-8; none of those bytes may reach
        // the log as they are.
        EXPECT_EQ(log.FirstUnprintableLine(), "");

        // The damaged file is kept under another name, byte for byte.
        auto aside = FilesStartingWith(folder.path(), "settings.json.corrupt-");
        // Exactly one: loading must move the damaged file once, not copy it again under a second
        // name.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bad.bytes);

        // The next save restores settings.json and must not make the damaged file the backup.
        EXPECT_TRUE(store.dirty());
        // The damaged file has been moved aside, so this save finds no settings.json to turn into
        // a backup, and the backup with 5 coins must stay byte for byte.
        ASSERT_TRUE(store.Save());
        SettingsStore fresh(folder.path());
        EXPECT_EQ(fresh.Load(), SettingsStore::LoadSource::Primary);
        EXPECT_EQ(fresh.GetInt("coins"), 5);
        EXPECT_EQ(ReadBytes(folder / "settings.json.bak"), GoodFile(5));
        // From here the rotation is normal again: settings.json gets 6, and the file holding 5
        // that it replaces becomes the backup.
        store.SetInt("coins", 6);
        ASSERT_TRUE(store.Save());
        SettingsStore fromBackup({});
        ASSERT_TRUE(fromBackup.LoadFromBytes(ReadBytes(folder / "settings.json.bak")));
        EXPECT_EQ(fromBackup.GetInt("coins"), 5);
    }
}

TEST(SettingsRecovery, AMalformedFileIsLoggedWithTheLineColumnAndReasonWhereItBreaks) {
    const std::string damaged = "{\"version\": 1,\n \"values\": {\"coins\": {\"type\": \"int\", \"value\": 3},,\n}}";
    const std::string where = "cannot be read (malformed JSON at line 2, column 50 (byte 65): syntax error while parsing object key";
    struct Case {
        const char* what;
        bool backupDamaged;
        LogLevel level;
    };
    const Case cases[] = {
        {"the last good copy is used", false, LogLevel::Warning},
        {"both damaged: it starts empty", true, LogLevel::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        WriteBytes(folder / "settings.json", damaged);
        WriteBytes(folder / "settings.json.bak", c.backupDamaged ? damaged : GoodFile(5));

        LevelCapture log;
        SettingsStore store(folder.path());
        store.Load();
        // The space after the path matters: without it, the search for settings.json would also
        // match a line about settings.json.bak.
        EXPECT_EQ(log.Count(c.level, (folder / "settings.json").string() + " " + where), 1);
        // A good backup must not be reported as malformed, hence 0 in the first row. With both
        // damaged, each file gets its own line, at Error level.
        EXPECT_EQ(log.Count(c.level, (folder / "settings.json.bak").string() + " " + where), c.backupDamaged ? 1 : 0);
        EXPECT_EQ(log.Count(c.level, "json.exception"), 0) << "not the library's own message";
        EXPECT_EQ(log.Count(c.level, "parse error at"), 0) << "nor its own position";
    }
}

TEST(SettingsRecovery, WhenNeitherFileCanBeReadItStartsEmptyAndKeepsBothAside) {
    for (const auto& bad : BadFiles()) {
        SCOPED_TRACE(bad.what);
        TempDir folder;
        // Cut off after the key, and different from the bytes in BadFiles, so the files kept aside
        // cannot be mistaken for each other.
        const std::string badBackup = "{\"version\": 1, \"values\": {\"coins\": ";
        WriteBytes(folder / "settings.json", bad.bytes);
        WriteBytes(folder / "settings.json.bak", badBackup);

        LevelCapture log;
        SettingsStore store(folder.path());
        ASSERT_EQ(store.Load(), SettingsStore::LoadSource::NothingReadable);
        EXPECT_FALSE(store.HasKey("coins"));
        // Starting empty is not a change to be saved, so an autosave has no reason to write an
        // empty file straight after the failed load.
        EXPECT_FALSE(store.dirty());
        EXPECT_EQ(log.Count(LogLevel::Error, "starting with empty settings"), 1);

        // The two prefixes do not overlap: settings.json.bak.corrupt- does not begin with
        // settings.json.corrupt-, so each search counts one kind of file.
        auto primaryAside = FilesStartingWith(folder.path(), "settings.json.corrupt-");
        auto backupAside = FilesStartingWith(folder.path(), "settings.json.bak.corrupt-");
        ASSERT_EQ(primaryAside.size(), 1u);
        ASSERT_EQ(backupAside.size(), 1u);
        EXPECT_EQ(ReadBytes(primaryAside[0]), bad.bytes);
        EXPECT_EQ(ReadBytes(backupAside[0]), badBackup);

        // Playing on saves normally and leaves the kept files alone.
        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());
        // The second save turns the first one's file into the backup, so both normal names are in
        // use again when the kept files are compared.
        store.SetInt("coins", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(primaryAside[0]), bad.bytes);
        EXPECT_EQ(ReadBytes(backupAside[0]), badBackup);
        SettingsStore fresh(folder.path());
        EXPECT_EQ(fresh.Load(), SettingsStore::LoadSource::Primary);
        EXPECT_EQ(fresh.GetInt("coins"), 2);
    }
}

TEST(SettingsRecovery, EachCombinationOfMissingGoodAndBadFilesLoadsWhatCanBeTrusted) {
    enum class F { Missing, Good, Bad };
    struct Case {
        const char* what;
        F primary, backup;
        SettingsStore::LoadSource expected;
        // The primary is written with 1 coin and the backup with 2, so this number tells which one
        // was loaded.
        int coins;  // expected value after loading; 0 when empty
        int warnings, errors;
    };
    // Falling back is worth a warning even if nothing is damaged: with settings.json missing and a
    // good backup, one warning is expected. A first run with neither file logs nothing, while
    // finding files but none readable adds an error.
    const Case cases[] = {
        {"first run", F::Missing, F::Missing, SettingsStore::LoadSource::NoFile, 0, 0, 0},
        {"only settings.json", F::Good, F::Missing, SettingsStore::LoadSource::Primary, 1, 0, 0},
        {"both good: the newer one wins", F::Good, F::Good, SettingsStore::LoadSource::Primary, 1, 0, 0},
        {"a bad backup is not even read", F::Good, F::Bad, SettingsStore::LoadSource::Primary, 1, 0, 0},
        {"settings.json missing", F::Missing, F::Good, SettingsStore::LoadSource::Backup, 2, 1, 0},
        {"settings.json bad, no backup", F::Bad, F::Missing, SettingsStore::LoadSource::NothingReadable, 0, 1, 1},
        {"only a bad backup", F::Missing, F::Bad, SettingsStore::LoadSource::NothingReadable, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        // Writes nothing for Missing. The text for Bad stops after the version key, so it is not
        // complete JSON.
        auto put = [&](F kind, const char* name, int coins) {
            if (kind == F::Good) WriteBytes(folder / name, GoodFile(coins));
            if (kind == F::Bad) WriteBytes(folder / name, "{\"version\":");
        };
        put(c.primary, "settings.json", 1);
        put(c.backup, "settings.json.bak", 2);

        LevelCapture log;
        SettingsStore store(folder.path());
        EXPECT_EQ(store.Load(), c.expected);
        EXPECT_EQ(store.GetInt("coins"), c.coins);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    }
}

TEST(SettingsRecovery, ReloadingReplacesWhatWasInMemory) {
    TempDir folder;
    WriteBytes(folder / "settings.json", GoodFile(9));
    SettingsStore store(folder.path());
    store.SetInt("unsaved", 1);
    store.SetInt("coins", 100);
    // Loading discards unsaved changes: the key that exists only in memory goes, 100 coins become
    // the 9 on disk, and the store counts as clean.
    ASSERT_EQ(store.Load(), SettingsStore::LoadSource::Primary);
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(store.GetInt("coins"), 9);
    EXPECT_FALSE(store.dirty());
}

TEST(SettingsRecovery, SavingWithoutLoadingFirstNeverDestroysTheFileOnDisk) {
    // Good file on disk: it becomes the backup.
    {
        TempDir folder;
        WriteBytes(folder / "settings.json", GoodFile(3));
        SettingsStore store(folder.path());
        // Load has not been called, so Save itself has to look at the existing settings.json and
        // decide whether it is fit to become the backup.
        store.SetInt("coins", 4);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(folder / "settings.json.bak"), GoodFile(3));
    }
    // Bad file on disk: kept aside, and the good backup stays the backup.
    {
        TempDir folder;
        WriteBytes(folder / "settings.json", "not json");
        WriteBytes(folder / "settings.json.bak", GoodFile(2));
        SettingsStore store(folder.path());
        store.SetInt("coins", 4);
        ASSERT_TRUE(store.Save());
        // Rotating blindly would have put "not json" over the last good copy, leaving nothing to
        // fall back on.
        EXPECT_EQ(ReadBytes(folder / "settings.json.bak"), GoodFile(2));
        auto aside = FilesStartingWith(folder.path(), "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), "not json");
    }
}

TEST(SettingsRecovery, ASettingsPathThatIsNotAFileCountsAsUnreadable) {
    TempDir folder;
    // A folder can be found under this name but not read as a file, so loading has to move on to
    // the backup.
    std::filesystem::create_directory(folder / "settings.json");
    WriteBytes(folder / "settings.json.bak", GoodFile(8));
    SettingsStore store(folder.path());
    ASSERT_EQ(store.Load(), SettingsStore::LoadSource::Backup);
    EXPECT_EQ(store.GetInt("coins"), 8);
    // A file cannot be renamed over a folder, so this save works only if the folder has been moved
    // out of the way.
    ASSERT_TRUE(store.Save());
    SettingsStore fresh(folder.path());
    EXPECT_EQ(fresh.Load(), SettingsStore::LoadSource::Primary);
    EXPECT_EQ(fresh.GetInt("coins"), 8);
}

TEST(SettingsRecovery, TwoDamagedFilesInOneSecondAreBothKept) {
    TempDir folder;
    // Each round's load moves the damaged file away, which frees the name for the next. The rounds
    // follow one another so quickly that names built from the time in seconds would collide.
    for (const char* bytes : {"first damage", "second damage", "third damage"}) {
        WriteBytes(folder / "settings.json", bytes);
        SettingsStore store(folder.path());
        EXPECT_EQ(store.Load(), SettingsStore::LoadSource::NothingReadable);
    }
    auto aside = FilesStartingWith(folder.path(), "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    // A set, because the order in which the kept files are listed does not matter; that none
    // overwrote another does.
    std::set<std::string> contents;
    for (const auto& f : aside) contents.insert(ReadBytes(f));
    EXPECT_EQ(contents, (std::set<std::string>{"first damage", "second damage", "third damage"}));
}

}  // namespace
