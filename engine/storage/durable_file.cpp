/*
 * Replaces a file in a fixed order: write the temporary file, flush it, close it, rename it over
 * the target, flush the folder. Flushing the data before the rename keeps a crash from leaving the
 * new name on incomplete contents. StagedFile carries the temporary path between the two halves,
 * and a non-empty path means there is still a file to rename or remove.
 */
#include "engine/storage/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string Reason(std::string_view what, int error) { return fmt::format("{}: {}", what, std::strerror(error)); }

// A bare name such as "settings.json" has an empty parent path, which cannot be opened as a
// folder; "." stands for it.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Whether the reason a file could not be made there is that its folder is missing.
bool FolderMissing(const std::filesystem::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

// write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the remaining 6.
// A call interrupted by a signal before writing anything is repeated. Errors carry no path;
// WriteAndFlush adds it.
Status WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{"", "", Reason("cannot write", errno)};
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return Ok{};
}

// The new contents into `temporary`, on the disk before anything is renamed.
Status WriteAndFlush(const std::filesystem::path& temporary, std::string_view bytes, std::filesystem::perms permissions) {
    // O_TRUNC empties a temporary file left behind by an earlier run.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0) {
        // Saved at once, because the stat in FolderMissing can overwrite errno.
        const int error = errno;
        const std::filesystem::path folder = FolderOf(temporary);
        if ((error == ENOENT || error == ENOTDIR) && FolderMissing(folder))
            return Error{folder.string(), "", "the folder does not exist"};
        return Error{temporary.string(), "", Reason("cannot create", error)};
    }
    Status written = WriteAll(fd, bytes);
    // Each check runs only while the earlier steps succeeded, so the first failure is the one
    // reported. The close itself happens either way, or the descriptor would leak.
    if (written && ::fsync(fd) != 0) written = Error{"", "", Reason("cannot flush", errno)};
    if (::close(fd) != 0 && written) written = Error{"", "", Reason("cannot close", errno)};
    if (!written) {
        ::unlink(temporary.c_str());
        return Error{temporary.string(), "", written.error().reason};
    }
    return Ok{};
}

// A rename reaches the disk only when its folder is flushed.
Status FlushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Error{folder.string(), "", Reason("cannot open the folder to flush it", errno)};
    const int rc = ::fsync(fd);
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (rc != 0) return Error{folder.string(), "", Reason("cannot flush the folder", error)};
    return Ok{};
}

}  // namespace

StagedFile::StagedFile(std::filesystem::path file, std::filesystem::path temporary)
    : file_(std::move(file)), temporary_(std::move(temporary)) {}

// Moving from a path leaves its value unspecified, so exchange empties it explicitly. Otherwise
// the source's destructor could delete the file this object now owns.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : file_(std::move(other.file_)), temporary_(std::exchange(other.temporary_, {})) {}

StagedFile::~StagedFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

Result<StagedFile> StagedFile::Write(std::filesystem::path file, std::string_view bytes,
                                     std::filesystem::perms permissions) {
    std::filesystem::path temporary = file;
    // Appends to the file name and not as a new path component: "settings.json" becomes
    // "settings.json.tmp". Staying in the same folder keeps the rename within one directory.
    temporary += ".tmp";
    if (Status s = WriteAndFlush(temporary, bytes, permissions); !s) return s.error();
    return StagedFile(std::move(file), std::move(temporary));
}

Status StagedFile::Commit() {
    ASSERT(!temporary_.empty(), "StagedFile::Commit called twice: stage the file again to write it again");
    if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        // A failed rename spends the object too; another try needs a new Write.
        temporary_.clear();
        return Error{file_.string(), "", Reason("cannot replace", error)};
    }
    // The temporary name is gone once the rename succeeds, so the destructor has nothing to
    // remove. If the folder flush then fails, the error is returned although the new contents are
    // already in place.
    temporary_.clear();
    return FlushFolder(FolderOf(file_));
}

Status WriteFileDurably(const std::filesystem::path& file, std::string_view bytes, std::filesystem::perms permissions) {
    Result<StagedFile> staged = StagedFile::Write(file, bytes, permissions);
    if (!staged) return staged.error();
    return staged->Commit();
}

Status WriteFileDurably(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                        std::filesystem::perms permissions) {
    // The length travels with the view, so zero bytes in the data are written like any others.
    return WriteFileDurably(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            permissions);
}

}  // namespace engine
