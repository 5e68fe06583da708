/*
 * Checks that ReadFileBytes gives back a file's exact bytes, nothing for an empty file, and an
 * error carrying the requested path for a missing file or a folder.
 */
#include "engine/serial/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

TEST(ReadFileBytes, ReadsEveryByteOfABinaryFileZerosAndAll) {
    testing_support::TempDir dir("file-bytes");
    std::vector<uint8_t> written;
    // 7 and 256 share no factor, so i * 7 % 256 runs through all 256 byte values before it
    // repeats.
    for (int i = 0; i < 70000; ++i) written.push_back(static_cast<uint8_t>(i * 7 % 256));
    written[10] = 0;
    written[11] = 0x1A;  // would end a text-mode read elsewhere
    dir.Write("sound.wav", std::string(written.begin(), written.end()));
    auto read = engine::ReadFileBytes((dir / "sound.wav").string());
    ASSERT_TRUE(read) << read.error().ToString();
    EXPECT_EQ(*read, written);
}

TEST(ReadFileBytes, AnEmptyFileHasNoBytes) {
    testing_support::TempDir dir("file-bytes");
    dir.Write("empty.ttf", "");
    auto read = engine::ReadFileBytes((dir / "empty.ttf").string());
    ASSERT_TRUE(read) << read.error().ToString();
    EXPECT_TRUE(read->empty());
}

TEST(ReadFileBytes, AMissingFileOrAFolderIsAnErrorNamingThePath) {
    testing_support::TempDir dir("file-bytes");
    // The folder exists, so being able to find the path is not enough to succeed.
    for (const std::string& path : {(dir / "missing.png").string(), dir.string()}) {
        auto read = engine::ReadFileBytes(path);
        ASSERT_FALSE(read) << path;
        EXPECT_EQ(read.error().file, path);
    }
}

}  // namespace
