#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// A file's new contents on disk beside it, waiting to replace it: written whole to
// `<file>.tmp` in the same folder and flushed to the disk. Commit renames that over the file
// and flushes the folder, so whenever a crash comes the file holds either all of its old
// contents or all of its new ones, never a mix or nothing. Dropped without a Commit, the
// temporary file goes and the file is untouched, so a caller may do more (keep a backup, say)
// between the two and give up if that fails. Errors name the file, the temporary file or the
// folder, whichever failed, and why.
class StagedFile {
public:
    // Read and write for the owner only, for files that may hold secrets.
    static constexpr std::filesystem::perms kOwnerOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    // Readable by all, writable by the owner, less what the process umask takes away.
    static constexpr std::filesystem::perms kShared =
        kOwnerOnly | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

    // The folder must exist; a missing one is reported as such, naming it.
    static Result<StagedFile> Write(std::filesystem::path file, std::string_view bytes,
                                    std::filesystem::perms permissions = kShared);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Puts the new contents in place with one rename, then flushes the folder so the rename
    // itself is on the disk. Once only.
    Status Commit();

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    StagedFile(std::filesystem::path file, std::filesystem::path temporary);

    std::filesystem::path file_;
    std::filesystem::path temporary_;  // empty once committed or moved from
};

// Replaces `file` with `bytes` as StagedFile does, staging and committing in one.
Status WriteFileDurably(const std::filesystem::path& file, std::string_view bytes,
                        std::filesystem::perms permissions = StagedFile::kShared);
Status WriteFileDurably(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                        std::filesystem::perms permissions = StagedFile::kShared);

}  // namespace engine
