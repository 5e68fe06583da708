/*
 * Checks which folder engine::DataDir picks, that it creates it, and what it reports when it
 * cannot. The first test is a table: each row sets the override and two environment variables,
 * asks for the folder and compares the answer with a path below a temporary root. The override and
 * the environment outlive a single call, so ScopedEnv and the fixture's TearDown put them back
 * before another test can see them.
 */
#include "engine/storage/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/engine/storage/storage_test_support.h"

using testing_support::TempDir;
using storage_test::WriteBytes;

namespace {

// Sets or clears one environment variable for the life of the object, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string because the setenv or unsetenv below may invalidate the pointer
        // from getenv. An unset variable leaves old_ without a value, which differs from one set
        // to an empty string, so the destructor restores either state.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Held as a bare pointer, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
protected:
    void TearDown() override { engine::SetDataDirOverride({}); }
    TempDir root;
};

TEST_F(DataDirTest, PrefersTheOverrideThenAnAbsoluteXdgFolderThenHome) {
    const auto xdg = (root / "xdg").string();
    const auto home = (root / "home").string();
    struct Case {
        const char* what;
        std::optional<std::string> override_, xdgValue, homeValue;
        std::string expected;  // relative to root; empty: an error
    };
    const Case cases[] = {
        {"override wins", (root / "chosen").string(), xdg, home, "chosen"},
        {"XDG_DATA_HOME", std::nullopt, xdg, home, "xdg/chainfall"},
        {"XDG_DATA_HOME without HOME", std::nullopt, xdg, std::nullopt, "xdg/chainfall"},
        {"empty XDG_DATA_HOME means unset", std::nullopt, "", home, "home/.local/share/chainfall"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/data", home, "home/.local/share/chainfall"},
        {"only HOME", std::nullopt, std::nullopt, home, "home/.local/share/chainfall"},
        {"empty override means none", "", std::nullopt, home, "home/.local/share/chainfall"},
        {"nothing to go on", std::nullopt, std::nullopt, std::nullopt, ""},
        {"empty HOME counts as unset", std::nullopt, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv x("XDG_DATA_HOME", c.xdgValue);
        ScopedEnv h("HOME", c.homeValue);
        // Set in each round, even for rows without an override: the empty path clears what an
        // earlier row left, so "chosen" cannot leak into the second row.
        engine::SetDataDirOverride(c.override_.value_or(""));
        auto dir = engine::DataDir();
        if (c.expected.empty()) {
            EXPECT_FALSE(dir);
            continue;
        }
        ASSERT_TRUE(dir) << dir.error().ToString();
        EXPECT_EQ(*dir, root / c.expected);
        // Created, with every missing parent.
        EXPECT_TRUE(std::filesystem::is_directory(*dir));
    }
}

TEST_F(DataDirTest, ReportsAnErrorWhenTheFolderCannotBeCreated) {
    WriteBytes(root / "a-file", "in the way");
    // The first path is itself a plain file; the second would need that file as its parent folder.
    const std::filesystem::path cases[] = {root / "a-file", root / "a-file" / "below"};
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        engine::SetDataDirOverride(path);
        auto dir = engine::DataDir();
        ASSERT_FALSE(dir);
        EXPECT_EQ(dir.error().file, path.string());
        EXPECT_FALSE(dir.error().reason.empty());
    }
}

}  // namespace
