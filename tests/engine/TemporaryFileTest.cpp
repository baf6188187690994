/*
 * Tests UnnamedFile both with and without the TNoUnnamedFiles guard in place. It checks that a
 * usable descriptor leaves no entry in the folder, and that a missing folder fails with -1 and
 * ENOENT. Each guard lives in an optional, so it is active only in its own iteration.
 */
#include "files/TemporaryFile.h"
#include "FailingCalls.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

// Whether or not the file system makes unnamed files, the file works and
// no name of it is left in the folder.
TEST(UnnamedFile, LeavesNoNameBehind)
{
    for (const bool unnamedFiles : {true, false}) {
        const TTempFolder folder;
        std::optional<TNoUnnamedFiles> noUnnamedFiles;
        if (!unnamedFiles)
            noUnnamedFiles.emplace();
        const int fd = quorbel::UnnamedFile(folder.Folder().string());
        // ASSERT stops this test here, so the lines below never use a negative descriptor.
        ASSERT_GE(fd, 0) << unnamedFiles;
        EXPECT_EQ(folder.EntryCount(), 0u) << unnamedFiles;
        char back[3] = {};
        EXPECT_EQ(write(fd, "abc", 3), 3);
        // pread reads at offset 0, independent of where write left the file offset.
        EXPECT_EQ(pread(fd, back, 3, 0), 3);
        EXPECT_EQ(std::string(back, 3), "abc");
        close(fd);
    }
}

TEST(UnnamedFile, FailsWithTheSystemsReason)
{
    const TTempFolder folder;
    for (const bool unnamedFiles : {true, false}) {
        std::optional<TNoUnnamedFiles> noUnnamedFiles;
        if (!unnamedFiles)
            noUnnamedFiles.emplace();
        // errno is cleared so the check sees only what the failing call set.
        errno = 0;
        EXPECT_EQ(quorbel::UnnamedFile(folder.Path("missing")), -1) << unnamedFiles;
        EXPECT_EQ(errno, ENOENT) << unnamedFiles;
    }
}

}  // namespace
