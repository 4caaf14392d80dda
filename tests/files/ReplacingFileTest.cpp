// A file replaced whole through a scratch file and one rename, and outputs
// whose every write is checked: on real files, links, devices and a tmpfs
// that runs full.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "files/ComponentError.h"
#include "files/Output.h"
#include "files/ReplacingFile.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TempFolder.h"

namespace yomitor::files {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;

// The names in a folder, so that a scratch file left behind shows.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

void Replace(const std::string& path, const std::string& bytes) {
    ReplacingFile file(path);
    file.Write(bytes);
    file.Commit();
}

TEST(ReplacingFile, ReplacesTheFileWholeAndKeepsItsMode) {
    TempFolder dir;
    const std::string path = dir.Write("book.txt", "old");
    ::chmod(path.c_str(), 0640);
    Replace(path, std::string(200000, 'n'));
    EXPECT_EQ(ReadBytes(path), std::string(200000, 'n'));
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"book.txt"});

    // A new file gets the mode the umask gives any new file.
    const mode_t mask = ::umask(022);
    Replace(dir / "new.txt", "new");
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir / "new.txt"), 0644u);
}

TEST(ReplacingFile, TheOldFileStaysUntilTheNewOneIsComplete) {
    TempFolder dir;
    const std::string path = dir.Write("book.txt", "the earlier export");
    {
        ReplacingFile file(path);
        file.Write(std::string(100000, 'x'));
        EXPECT_EQ(ReadBytes(path), "the earlier export");  // nothing seen before the commit
        // Not committed: an export that failed on the way.
    }
    EXPECT_EQ(ReadBytes(path), "the earlier export");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"book.txt"});
}

TEST(ReplacingFile, ALinkKeepsItsLinkAndTheFileItLeadsToIsReplaced) {
    TempFolder dir;
    fs::create_directories(dir / "kept");
    const std::string target = dir.Write("kept/book.txt", "old");
    ::chmod(target.c_str(), 0600);
    fs::create_symlink("kept/book.txt", dir / "relative");
    fs::create_symlink(dir / "relative", dir / "absolute");  // a link to a link
    Replace(dir / "absolute", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "absolute"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(Names(dir / "kept"), std::vector<std::string>{"book.txt"});

    fs::create_symlink("kept/later.txt", dir / "dangling");  // leads to the file to make
    Replace(dir / "dangling", "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(ReadBytes(dir / "kept/later.txt"), "made");
}

TEST(ReplacingFile, WhatCannotBeWrittenIsRefusedAndLeftAsItWas) {
    TempFolder dir;
    const std::string readOnly = dir.Write("read-only.txt", "kept");
    ::chmod(readOnly.c_str(), 0444);
    EXPECT_THROW(ReplacingFile{readOnly}, ComponentError);
    EXPECT_EQ(ReadBytes(readOnly), "kept");
    fs::create_directories(dir / "folder");
    EXPECT_THROW(ReplacingFile{dir / "folder"}, ComponentError);
    EXPECT_THROW(ReplacingFile{dir / "no/such/folder/book.txt"}, ComponentError);
    fs::create_symlink("loop", dir / "loop");
    EXPECT_THROW(ReplacingFile{dir / "loop"}, ComponentError);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder", "loop", "read-only.txt"}));
}

TEST(ReplacingFile, ADeviceIsWrittenAsItIsAndAFullOneFails) {
    Replace("/dev/null", std::string(300000, 'x'));
    ReplacingFile full("/dev/full");
    try {
        full.Write(std::string(300000, 'x'));
        full.Commit();
        ADD_FAILURE() << "writing /dev/full succeeded";
    } catch (const ComponentError& error) {
        EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos)
            << error.what();
        EXPECT_TRUE(error.IsSystemFailure());
    }
}

TEST(ReplacingFile, AFullFileSystemKeepsTheEarlierFileAndLeavesNoScratch) {
    support::SmallTmpfs disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::string path = disk / "book.txt";
    Replace(path, std::string(20000, 'a'));
    for (size_t size : {size_t(60000), size_t(1) << 20}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(Replace(path, std::string(size, 'b')), ComponentError);
        EXPECT_EQ(ReadBytes(path), std::string(20000, 'a'));
        EXPECT_EQ(Names(disk.Path()), std::vector<std::string>{"book.txt"});
    }
}

TEST(DescriptorOutput, EveryWriteIsCheckedAndNamesItsOutput) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    DescriptorOutput small(fd, "standard output");
    small.Write("a few bytes");  // buffered
    try {
        small.Flush();
        ADD_FAILURE() << "flushing into /dev/full succeeded";
    } catch (const ComponentError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write standard output: No space left on device");
    }
    DescriptorOutput large(fd, "/dev/full");
    EXPECT_THROW(large.Write(std::string(DescriptorOutput::kBufferBytes * 2, 'x')), ComponentError);
    ::close(fd);

    // Through a pipe that a slow reader drains (writes taken in part), in
    // pieces of every size: every byte arrives once, in order.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[1000];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0) received.append(buffer, n);
    });
    std::string sent;
    {
        DescriptorOutput out(ends[1], "pipe");
        for (size_t size : {size_t(1), size_t(5000), DescriptorOutput::kBufferBytes - 1,
                            DescriptorOutput::kBufferBytes, size_t(3),
                            DescriptorOutput::kBufferBytes * 3 + 7, size_t(7)}) {
            const std::string piece(size, static_cast<char>('a' + sent.size() % 26));
            out.Write(piece);
            sent += piece;
        }
        out.Flush();
    }
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace yomitor::files
