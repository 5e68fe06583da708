/*
 * Checks that WriteFileDurably and StagedFile replace a file as a whole or not at all. The new
 * contents go to a temporary file beside the target, which a rename then puts in place, and the
 * tests make a different step fail each time: the write, the commit, the rename or finding the
 * folder. After each failure they look at the returned status and at what is left in the folder.
 * FileSizeLimit stands in for a full disk.
 */
#include "engine/storage/durable_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/engine/storage/storage_test_support.h"

using engine::StagedFile;
using engine::WriteFileDurably;
using storage_test::ReadBytes;
using storage_test::WriteBytes;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

// Files past `bytes` cannot grow while this lives: a write past it fails with EFBIG, as on a
// full disk, instead of the process being stopped by SIGXFSZ.
class FileSizeLimit {
public:
    // The limit and the signal handling apply to the whole process, so keep the object's scope
    // small. The signal is ignored before the limit drops, and the destructor undoes the two in
    // the opposite order.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers the soft limit alone. The hard limit stays, since an unprivileged process could
        // not raise it again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST(DurableFile, ReplacesTheFileWholeWithTheOwnersPermissionsAndNoTemporaryLeft) {
    TempDir folder;
    const fs::path file = folder / "settings.json";
    WriteBytes(file, "old contents");
    ASSERT_TRUE(WriteFileDurably(file, std::string_view("new"), StagedFile::kOwnerOnly));
    EXPECT_EQ(ReadBytes(file), "new");
    // The mask drops the set-user-ID, set-group-ID and sticky bits, so just the nine read, write
    // and execute bits are compared.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, StagedFile::kOwnerOnly)
        << "a settings file may hold keys: no one else may read it";
    // The prefix matches the file itself, so a leftover settings.json.tmp would make the count 2.
    EXPECT_EQ(storage_test::FilesStartingWith(folder.path(), "settings.json").size(), 1u);
}

TEST(DurableFile, AFailureBeforeTheRenameLeavesTheOldFileAsItWasAndNoTemporaryFile) {
    struct Case {
        const char* what;
        std::function<engine::Status(const fs::path&)> write;
    };
    const std::string large(64 * 1024, 'n');
    const Case cases[] = {
        {"the disk fills up halfway through the new contents",
         [&](const fs::path& file) {
             // 65536 bytes against a limit of 4096: the write breaks off after a part is on disk.
             // The limit ends with the lambda, before the checks below read the folder.
             FileSizeLimit limit(4096);
             return WriteFileDurably(file, std::string_view(large));
         }},
        {"the caller gives up between staging and committing",
         [&](const fs::path& file) -> engine::Status {
             // Never committed: staged is destroyed when the lambda returns, and the shared checks
             // below then expect its temporary file to be gone.
             auto staged = StagedFile::Write(file, large);
             if (!staged) return staged.error();
             EXPECT_TRUE(fs::exists(staged->temporary())) << "staged: the new contents wait beside the file";
             return engine::Error{file.string(), "", "the backup could not be kept"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const fs::path file = folder / "picture.png";
        WriteBytes(file, "old contents");
        const engine::Status s = c.write(file);
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(ReadBytes(file), "old contents");
        EXPECT_EQ(storage_test::FilesStartingWith(folder.path(), "picture.png").size(), 1u) << "no temporary file left";
    }
}

TEST(DurableFile, AFailedWriteNamesTheFileThatFailedAndWhy) {
    TempDir folder;
    const fs::path file = folder / "picture.png";
    WriteBytes(file, "old");
    FileSizeLimit limit(1024);
    const engine::Status s = WriteFileDurably(file, std::string_view(std::string(8192, 'x')));
    ASSERT_FALSE(s.ok());
    // A failed write names the temporary file, because that is the one being written; a refused
    // rename, in the next test, names the target instead.
    EXPECT_EQ(s.error().file, (folder / "picture.png.tmp").string());
    EXPECT_NE(s.error().reason.find("cannot write"), std::string::npos) << s.error().reason;
}

TEST(DurableFile, ARefusedRenameRemovesTheNewContentsAndNamesTheFile) {
    TempDir folder;
    const fs::path target = folder / "shot.png";
    fs::create_directories(target / "busy");  // a folder that is not empty cannot be renamed over
    const engine::Status s = WriteFileDurably(target, std::string_view("png"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().file, target.string());
    EXPECT_NE(s.error().reason.find("cannot replace"), std::string::npos) << s.error().reason;
    EXPECT_TRUE(fs::is_directory(target / "busy"));
    EXPECT_FALSE(fs::exists(folder / "shot.png.tmp"));
}

TEST(DurableFile, WritingWhereThereIsNoFolderNamesTheFolderAndMakesNothing) {
    TempDir folder;
    WriteBytes(folder / "plain", "a file, not a folder");
    // One parent does not exist and the other is a plain file; both must give the same error,
    // naming the parent and not shot.png.
    for (const fs::path& missing : {folder / "gone", folder / "plain"}) {
        SCOPED_TRACE(missing.string());
        const engine::Status s = WriteFileDurably(missing / "shot.png", std::string_view("png"));
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().file, missing.string());
        EXPECT_NE(s.error().reason.find("folder does not exist"), std::string::npos) << s.error().reason;
    }
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

}  // namespace
