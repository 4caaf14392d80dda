// The shared temporary folder: gone afterwards with whatever a test left in
// it, read-only folders included, and never reaching through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace yomitor::support {
namespace {

namespace fs = std::filesystem;

// Checks TempFolder's clean-up and its file helpers on real folders, reading permissions back with
// lstat so that a link would be judged itself rather than its target, and 0 stands for a path that
// cannot be examined.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(TempFolder, GoesWithReadOnlyFoldersButLeavesWhatALinkReaches) {
    TempFolder outside;
    outside.Write("kept/file", "outside");
    ASSERT_EQ(::chmod((outside / "kept").c_str(), 0500), 0);
    std::string inner;
    {
        TempFolder folder;
        inner = folder.Path();
        EXPECT_EQ(inner.back(), '/');
        EXPECT_EQ(folder.Write("a/b/file", "x"), folder / "a/b/file");
        EXPECT_EQ(folder.Read("a/b/file"), "x");
        // The link has to be made while a is still writable, since mode 0500 on it refuses an
        // ordinary user new entries.
        ASSERT_EQ(::symlink((outside / "kept").c_str(), (folder / "a/link").c_str()), 0);
        ASSERT_EQ(::chmod((folder / "a/b").c_str(), 0500), 0);
        ASSERT_EQ(::chmod((folder / "a").c_str(), 0500), 0);
        ASSERT_EQ(::chmod(inner.c_str(), 0500), 0);
    }
    EXPECT_FALSE(fs::exists(inner));
    // Had the clean-up followed the link, adding the owner's rights would have turned 0500 into
    // 0700.
    EXPECT_EQ(ModeOf(outside / "kept"), 0500u);
    EXPECT_EQ(outside.Read("kept/file"), "outside");
}

TEST(TempFolder, WriteBytesRefusesWhatItCannotWrite) {
    TempFolder folder;
    EXPECT_THROW(WriteBytes(folder / "missing/file", "x"), std::runtime_error);
    EXPECT_EQ(ReadBytes(folder / "missing/file"), "");
}

}  // namespace
}  // namespace yomitor::support
