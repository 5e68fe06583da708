/*
 * Checks the normal life of a SettingsStore: typed values, defaults, deletion, refused input, the
 * dirty flag, the file format and the rotation of the backup. Tests about values alone use a store
 * without a folder; the others save to a temporary folder and read it back through a new store, so
 * memory cannot hide a mistake in the file. The dirty flag ties it together: a real change sets
 * it, a successful save clears it, and a failed save leaves it set for a later try.
 */
#include "engine/storage/settings_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/engine/storage/storage_test_support.h"

using engine::LogLevel;
using engine::SettingsStore;
using storage_test::LevelCapture;
using storage_test::ReadBytes;
using testing_support::TempDir;
using storage_test::WriteBytes;
using namespace std::string_literals;

namespace {

// Compares floats by representation, because == treats -0 and +0 as equal.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Reads the folder through a new store. Requiring Primary matters: a broken settings.json could
// otherwise go unnoticed behind a good backup. EXPECT is used because the ASSERT macros return
// without a value and do not compile in a function that returns one.
SettingsStore Reloaded(const TempDir& folder) {
    SettingsStore store(folder.path());
    EXPECT_EQ(store.Load(), SettingsStore::LoadSource::Primary);
    return store;
}

TEST(SettingsStore, KeepsEveryTypeExactlyThroughASaveAndAFreshStore) {
    struct IntCase {
        std::string key;
        int value;
    };
    struct FloatCase {
        std::string key;
        float value;
    };
    struct StringCase {
        std::string key;
        std::string value;
    };
    // Both ends of the int range must survive, and the empty string is a valid key.
    const IntCase ints[] = {
        {"zero", 0}, {"minus one", -1}, {"smallest", INT_MIN}, {"largest", INT_MAX}, {"", 42},
    };
    // Values that a decimal round trip easily damages: 0.1 and 1/3 have no exact binary form, and
    // the tiniest is a denormal. 16777218 is 2^24 + 2, beyond which floats no longer hold every
    // whole number.
    const FloatCase floats[] = {
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"negative zero", -0.0f},
        {"tiniest", std::numeric_limits<float>::denorm_min()},
        {"smallest normal", FLT_MIN},
        {"largest float", FLT_MAX},
        {"most negative float", -FLT_MAX},
        {"past exact integers", 16777218.0f},
    };
    // The s suffix keeps the characters after an embedded nul; a plain literal converted to
    // std::string would stop at the first one. Keys go through the same escaping as values, so
    // they carry quotes, backslashes and control characters too.
    const StringCase strings[] = {
        {"empty", ""},
        {"quotes \" and \\ back\\slash", "line\nbreak\ttab \"quoted\" \\"},
        {"with\0nul"s, "value\0with nul"s},
        {"ключ", "значение"},
        {"emoji 🎮", "🌊💧"},
        {"control \x01\x1f", "\x7f"},
    };

    TempDir folder;
    {
        // Lives in its own block, so the writing store is gone before the file is read back.
        SettingsStore store(folder.path());
        EXPECT_EQ(store.Load(), SettingsStore::LoadSource::NoFile);
        for (const auto& c : ints) EXPECT_TRUE(store.SetInt(c.key, c.value));
        for (const auto& c : floats) EXPECT_TRUE(store.SetFloat(c.key, c.value));
        for (const auto& c : strings) EXPECT_TRUE(store.SetString(c.key, c.value));
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.dirty());
    }
    SettingsStore fresh = Reloaded(folder);
    for (const auto& c : ints) {
        SCOPED_TRACE("int " + c.key);
        EXPECT_TRUE(fresh.HasKey(c.key));
        // 7 is not among the stored values, so a lost key cannot pass by returning its default.
        // The floats and strings below use the same trick.
        EXPECT_EQ(fresh.GetInt(c.key, 7), c.value);
    }
    for (const auto& c : floats) {
        SCOPED_TRACE("float " + c.key);
        // Bitwise: a float that comes back merely close, or +0 for -0, is a different value.
        EXPECT_EQ(Bits(fresh.GetFloat(c.key, 7.0f)), Bits(c.value));
    }
    for (const auto& c : strings) {
        SCOPED_TRACE("string " + c.key);
        EXPECT_EQ(fresh.GetString(c.key, "default"), c.value);
    }
}

TEST(SettingsStore, GivesTheDefaultForAMissingKeyOrAValueOfAnotherType) {
    SettingsStore store({});
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "text");
    store.SetString("numeric text", "12");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Each row reads one key as all three types. Only the type it was stored with gives the value:
    // "float" yields 2.5 as a float but 0 as an int, not 2.
    const Case cases[] = {
        {"missing", 0, 0.0f, ""},        {"int", 5, 0.0f, ""}, {"float", 0, 2.5f, ""}, {"string", 0, 0.0f, "text"},
        {"numeric text", 0, 0.0f, "12"},  // no parsing between types
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key), c.asFloat);
        EXPECT_EQ(store.GetString(c.key), c.asString);
    }
    // An explicit default replaces the built-in one in the same situations.
    EXPECT_EQ(store.GetInt("float", -3), -3);
    EXPECT_EQ(store.GetFloat("int", -3.5f), -3.5f);
    EXPECT_EQ(store.GetString("int", "fallback"), "fallback");
    // A stored value of the right type wins over an explicit default.
    EXPECT_EQ(store.GetInt("int", -3), 5);

    // Setting another type replaces the value and its type.
    store.SetFloat("int", 1.5f);
    EXPECT_EQ(store.GetInt("int"), 0);
    EXPECT_EQ(store.GetFloat("int"), 1.5f);
}

TEST(SettingsStore, DeletedKeysAreGoneAndStayGoneAfterASave) {
    TempDir folder;
    SettingsStore store(folder.path());
    store.Load();
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetFloat("c", 3.0f);
    ASSERT_TRUE(store.Save());

    store.DeleteKey("b");
    // Deleting a key that does not exist does nothing and is not an error.
    store.DeleteKey("never there");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("b", "gone"), "gone");
    ASSERT_TRUE(store.Save());
    {
        SettingsStore fresh = Reloaded(folder);
        EXPECT_TRUE(fresh.HasKey("a"));
        EXPECT_FALSE(fresh.HasKey("b"));
        EXPECT_TRUE(fresh.HasKey("c"));
    }

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    ASSERT_TRUE(store.Save());
    // Reloaded expects Primary, so saving an empty store must still write a complete file with an
    // empty set of values, not remove it.
    SettingsStore fresh = Reloaded(folder);
    EXPECT_FALSE(fresh.HasKey("a"));
    EXPECT_FALSE(fresh.HasKey("c"));
}

TEST(SettingsStore, RefusesNonFiniteFloatsWithALogLineAndKeepsTheOldValue) {
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float bad : cases) {
        SCOPED_TRACE(bad);
        TempDir folder;
        SettingsStore store(folder.path());
        store.Load();
        store.SetFloat("speed", 1.25f);
        // Saved first, so the store is clean and the dirty check at the end can show that a
        // refused value leaves no change behind.
        ASSERT_TRUE(store.Save());

        LevelCapture log;
        EXPECT_FALSE(store.SetFloat("speed", bad));
        // A refused value must not create its key either.
        EXPECT_FALSE(store.SetFloat("fresh key", bad));
        EXPECT_EQ(log.Count(LogLevel::Error, "speed"), 1);
        EXPECT_EQ(store.GetFloat("speed"), 1.25f);
        EXPECT_FALSE(store.HasKey("fresh key"));
        EXPECT_FALSE(store.dirty());
    }
}

TEST(SettingsStore, RefusesKeysAndStringsThatAreNotValidUtf8) {
    // Each entry breaks the encoding in a different way. JSON text has to be valid UTF-8, so bytes
    // like these are refused when set, before they could make a later save fail.
    const std::string bad[] = {
        "\xff",              // never valid
        "\x80",              // stray continuation byte
        "\xc0\xaf",          // overlong '/'
        "\xe2\x82",          // cut short
        "\xed\xa0\x80",      // surrogate half
        "\xf4\x90\x80\x80",  // past U+10FFFF
        "ok\xe2",            // cut short at the end
    };
    TempDir folder;
    SettingsStore store(folder.path());
    store.Load();
    for (const auto& b : bad) {
        // PrintToString escapes the bytes, which would otherwise reach the test output raw.
        SCOPED_TRACE(testing::PrintToString(b));
        LevelCapture log;
        EXPECT_FALSE(store.SetInt(b, 1));
        EXPECT_FALSE(store.SetString("key", b));
        EXPECT_FALSE(store.HasKey(b));
        EXPECT_FALSE(store.HasKey("key"));
        // One line for the refused key and one for the refused string value.
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    // The largest code point and an ordinary 4-byte sequence are fine.
    EXPECT_TRUE(store.SetString("\xf4\x8f\xbf\xbf", "\xf0\x9f\x8e\xae"));
    // The same store has gone through the refusals above, so a successful save also shows that
    // none of them left anything behind that cannot be written.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Reloaded(folder).GetString("\xf4\x8f\xbf\xbf"), "\xf0\x9f\x8e\xae");
}

TEST(SettingsStore, OnlyARealChangeMakesItDirty) {
    SettingsStore store({});
    store.SetInt("level", 3);
    store.SetFloat("volume", 0.0f);
    store.SetString("name", "ada");
    ASSERT_FALSE(store.Save());  // memory only: fails, stays dirty
    EXPECT_TRUE(store.dirty());

    TempDir folder;
    SettingsStore saved(folder.path());
    // The values match those in the first store, but this one has a folder, so its save succeeds
    // and the table below starts from a clean store.
    saved.Load();
    saved.SetInt("level", 3);
    saved.SetFloat("volume", 0.0f);
    saved.SetString("name", "ada");
    ASSERT_TRUE(saved.Save());

    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> change;
        bool dirties;
    };
    // Setting what is already there is not a change, which spares a write at the end of the frame.
    // The comparison has to cover the type and the sign of zero: -0.0f == 0.0f is true, yet
    // replacing one by the other must be saved.
    const Case cases[] = {
        {"same int", [](SettingsStore& s) { s.SetInt("level", 3); }, false},
        {"same string", [](SettingsStore& s) { s.SetString("name", "ada"); }, false},
        {"deleting a missing key", [](SettingsStore& s) { s.DeleteKey("nothing"); }, false},
        {"a new int", [](SettingsStore& s) { s.SetInt("level", 4); }, true},
        {"negative zero over zero", [](SettingsStore& s) { s.SetFloat("volume", -0.0f); }, true},
        {"same number as another type", [](SettingsStore& s) { s.SetFloat("level", 3.0f); }, true},
        {"deleting a key", [](SettingsStore& s) { s.DeleteKey("name"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(saved);
        EXPECT_EQ(saved.dirty(), c.dirties);
        // Cleans the store for the next row. The rows share one store, so a change made by one is
        // still there for those after it.
        ASSERT_TRUE(saved.Save());
    }
    SettingsStore empty({});
    // Clearing a store that is already empty changes nothing.
    empty.DeleteAll();
    EXPECT_FALSE(empty.dirty());
}

TEST(SettingsStore, SkipsEntriesItCannotUseWithOneLogLineEachAndWritesThemBackUnchanged) {
    TempDir folder;
    // Each entry fails for its own reason: an unknown type, a value that does not fit, a value of
    // the wrong JSON kind, or a missing part. 10000000000 is above INT_MAX, 2147483647, and
    // 3.4028236e38 lies just above FLT_MAX, about 3.4028235e38. The nesting of 40 levels is valid
    // JSON and has to come back unchanged.
    const nlohmann::json unusable = {
        {"vector", {{"type", "vector2"}, {"value", {1, 2}}}},
        {"big int", {{"type", "int"}, {"value", 10000000000LL}}},
        {"fractional int", {{"type", "int"}, {"value", 1.5}}},
        {"huge float", {{"type", "float"}, {"value", 1e300}}},
        {"just past the largest float", {{"type", "float"}, {"value", 3.4028236e38}}},
        {"control\nkey", {{"type", "colour"}, {"value", "red"}}},
        {"text float", {{"type", "float"}, {"value", "0.5"}}},
        {"number string", {{"type", "string"}, {"value", 5}}},
        {"bare", 7},
        {"nested", {{"type", "tree"}, {"value", nlohmann::json::parse(std::string(40, '[') + std::string(40, ']'))}}},
        {"no type", {{"value", 1}}},
        {"no value", {{"type", "int"}}},
    };
    // Good entries sit beside the unusable ones and must still load. "whole float" is written as
    // the integer 2, which a float accepts because JSON does not separate the two kinds of number.
    nlohmann::json doc = {{"version", 1},
                          {"values",
                           {{"coins", {{"type", "int"}, {"value", 250}}},
                            {"volume", {{"type", "float"}, {"value", 0.5}}},
                            {"whole float", {{"type", "float"}, {"value", 2}}}}}};
    for (const auto& [key, entry] : unusable.items()) doc["values"][key] = entry;
    WriteBytes(folder / "settings.json", doc.dump());

    LevelCapture log;
    SettingsStore store(folder.path());
    ASSERT_EQ(store.Load(), SettingsStore::LoadSource::Primary);
    EXPECT_EQ(store.GetInt("coins"), 250);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_EQ(store.GetFloat("whole float"), 2.0f);
    for (const auto& [key, entry] : unusable.items()) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.HasKey(key));
        // A line break in a key must not break the log line.
        std::string shown = key;
        // The log shows a line break as the four characters \x0a, so "control" and "key" appear on
        // one line with that text between them.
        if (auto at = shown.find('\n'); at != std::string::npos) shown.replace(at, 1, "\\x0a");
        // The quotes are part of the search, so a short key such as bare is not found inside other
        // text.
        EXPECT_EQ(log.Count(LogLevel::Warning, "'" + shown + "'"), 1);
    }
    // The total equals the number of unusable entries, so the good ones caused no warning, and
    // nothing more serious was logged.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), static_cast<int>(unusable.size()));
    EXPECT_EQ(log.FirstUnprintableLine(), "");

    // A change elsewhere rewrites the file; the unusable entries come back as they were,
    // except one this build has now set itself.
    store.SetInt("coins", 300);
    // The store takes over this key: its own string replaces the vector2 entry it could not read.
    store.SetString("vector", "replaced");
    ASSERT_TRUE(store.Save());
    // Parsed directly, because a SettingsStore would hide the entries it cannot use.
    auto written = nlohmann::json::parse(ReadBytes(folder / "settings.json"));
    EXPECT_EQ(written["version"], 1);
    EXPECT_EQ(written["values"]["coins"], (nlohmann::json{{"type", "int"}, {"value", 300}}));
    EXPECT_EQ(written["values"]["vector"], (nlohmann::json{{"type", "string"}, {"value", "replaced"}}));
    for (const auto& [key, entry] : unusable.items()) {
        if (key == "vector") continue;
        SCOPED_TRACE(key);
        EXPECT_EQ(written["values"][key], entry);
    }
    // And deleting one removes it from the file for good.
    store.DeleteKey("bare");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(nlohmann::json::parse(ReadBytes(folder / "settings.json"))["values"].contains("bare"));
}

TEST(SettingsStore, WritesFloatsInTheirShortestForm) {
    SettingsStore store({});
    store.SetFloat("f", 0.1f);
    // The file says 0.1, not 0.10000000149011612, yet reads back as the same float.
    auto doc = nlohmann::json::parse(store.ToBytes());
    EXPECT_EQ(doc["values"]["f"]["type"], "float");
    // Compared as a double on purpose: as floats, 0.1 and 0.10000000149011612 are equal and the
    // long form would pass.
    EXPECT_EQ(doc["values"]["f"]["value"].get<double>(), 0.1);
}

TEST(SettingsStore, EachSaveKeepsThePreviousGoodFileAsTheBackup) {
    TempDir folder;
    SettingsStore store(folder.path());
    store.Load();
    store.SetInt("round", 1);
    ASSERT_TRUE(store.Save());
    // The first save replaces nothing, so there is no earlier file to keep.
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.json.bak"));
    const std::string first = ReadBytes(folder / "settings.json");

    store.SetInt("round", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(folder / "settings.json.bak"), first);
    const std::string second = ReadBytes(folder / "settings.json");

    store.SetInt("round", 3);
    ASSERT_TRUE(store.Save());
    // The backup goes back one save: after the third it holds the second, and the first is gone.
    EXPECT_EQ(ReadBytes(folder / "settings.json.bak"), second);
    EXPECT_EQ(Reloaded(folder).GetInt("round"), 3);

    // Nothing half-done is left lying around.
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.json.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.json.bak.tmp"));
}

TEST(SettingsStore, AFailedSaveKeepsTheValuesDirtyLogsOnceAndSucceedsOnALaterTry) {
    TempDir folder;
    SettingsStore store(folder.path());
    store.Load();
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Save());

    // A directory where the temporary file must go makes every write fail, even for root.
    std::filesystem::create_directory(folder / "settings.json.tmp");
    // Gives the folder some content, so it cannot be deleted as if it were an empty leftover.
    std::filesystem::create_directory(folder / "settings.json.tmp" / "busy");
    store.SetInt("coins", 2);
    LevelCapture log;
    // Stands for five frames of autosaving. Each try fails and the store stays dirty, but the
    // error is logged once, so a full disk would not flood the log frame after frame.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(store.SaveIfDirty());
        EXPECT_TRUE(store.dirty());
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save"), 1);
    // What was saved before is untouched.
    {
        // The failure came before settings.json was replaced, so the file still holds 1 coin.
        SettingsStore before = Reloaded(folder);
        EXPECT_EQ(before.GetInt("coins"), 1);
    }

    std::filesystem::remove_all(folder / "settings.json.tmp");
    // Nothing was set since the failures: the store is still dirty, and that alone is enough to
    // write the 2 coins.
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(store.dirty());
    // One line at Info level tells the reader of the log that the reported failure is over.
    EXPECT_EQ(log.Count(LogLevel::Info, "again"), 1);
    EXPECT_EQ(Reloaded(folder).GetInt("coins"), 2);
}

TEST(SettingsStore, RecreatesItsFolderIfItWasRemovedWhileRunning) {
    TempDir folder;
    // Neither nested nor data exists yet, so the first save has to create both levels.
    SettingsStore store(folder / "nested" / "data");
    store.Load();
    store.SetString("k", "v");
    ASSERT_TRUE(store.Save());
    // Takes the settings file and any backup with it, so the next save starts from nothing, as on
    // a first run.
    std::filesystem::remove_all(folder / "nested");
    store.SetString("k", "w");
    ASSERT_TRUE(store.Save());
    SettingsStore fresh(folder / "nested" / "data");
    EXPECT_EQ(fresh.Load(), SettingsStore::LoadSource::Primary);
    EXPECT_EQ(fresh.GetString("k"), "w");
}

TEST(SettingsStore, AStoreWithoutAFolderReportsSavingAsAFailureNotASuccess) {
    SettingsStore store({});
    store.SetInt("k", 1);
    LevelCapture log;
    engine::Status s = store.Save();
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().reason.find("memory"), std::string::npos);
    // A further try fails as well, and the single error counted below covers both tries. The value
    // stays usable in memory.
    EXPECT_FALSE(store.SaveIfDirty());
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
