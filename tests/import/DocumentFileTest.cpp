// Only regular files are opened as documents, and never more of them is read
// than the guard allows: a FIFO, a device or a link to one is refused at
// once, and a file that yields more than it said is cut off at the guard.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "FakeWindow.h"
#include "files/CodePage.h"
#include "import/DocumentFile.h"
#include "import/DocumentOpening.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

namespace fs = std::filesystem;
using support::TempFolder;
using testing::FakeWindow;

// A folder with one name of each kind a user might pick.
class DocumentFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        files::SetSystemCodePage("UTF-8");
        root.Write("plain.txt", "some text");
        root.Write("empty.txt", "");
        EXPECT_EQ(
            ::symlink((root.Path() + "plain.txt").c_str(), (root.Path() + "link.txt").c_str()), 0);
        ASSERT_EQ(::mkfifo((root.Path() + "pipe.txt").c_str(), 0600), 0);
        EXPECT_EQ(::symlink("/dev/zero", (root.Path() + "zero.txt").c_str()), 0);
        EXPECT_EQ(
            ::symlink((root.Path() + "pipe.txt").c_str(), (root.Path() + "pipelink.txt").c_str()),
            0);
        fs::create_directory(root.Path() + "folder.txt");
    }
    std::string Path(const std::string& name) const { return root.Path() + name; }

    TempFolder root;
};

const char* const kSpecialFiles[] = {"pipe.txt", "pipelink.txt", "zero.txt"};

std::string NotAFileMessage(const std::string& name) {
    return files::Utf8ToSystem("通常のファイルではないため開けません: ") + name;
}

TEST_F(DocumentFiles, OnlyRegularFilesAreRead) {
    EXPECT_EQ(ReadDocumentBytes(Path("plain.txt")), "some text");
    EXPECT_EQ(ReadDocumentBytes(Path("link.txt")), "some text");  // links are followed
    EXPECT_EQ(ReadDocumentBytes(Path("empty.txt")), "");
    for (const char* name : {"pipe.txt", "pipelink.txt", "zero.txt", "folder.txt", "missing.txt"})
        EXPECT_THROW(ReadDocumentBytes(Path(name)), ComponentError) << name;
    for (const char* name : kSpecialFiles) {
        try {
            ReadDocumentBytes(Path(name));
        } catch (const DocumentTooLarge&) {
            ADD_FAILURE() << name << ": refused for its size, not its kind";
        } catch (const ComponentError& error) {
            EXPECT_EQ(error.what(), NotAFileMessage(name));
        }
    }
    EXPECT_EQ(ReadDocumentIfAny(Path("zero.txt")), "");
}

// The guard holds for what a file yields, not only for what it says:
// /proc's files report a size of 0.
TEST_F(DocumentFiles, ReadsStopAtTheGuard) {
    root.Write("hundred.txt", std::string(100, 'x'));
    root.Write("more.txt", std::string(101, 'x'));
    EXPECT_EQ(ReadDocumentBytes(Path("hundred.txt"), 100).size(), 100u);
    EXPECT_THROW(ReadDocumentBytes(Path("more.txt"), 100), DocumentTooLarge);
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    EXPECT_THROW(ReadDocumentBytes("/proc/self/status", 100), DocumentTooLarge);
    EXPECT_FALSE(ReadDocumentBytes("/proc/self/status", 1 << 20).empty());
}

TEST_F(DocumentFiles, TheOpenCheckRefusesFifosAndDevices) {
    for (const char* name : kSpecialFiles) {
        try {
            RequireOpenableDocument(Path(name));
            ADD_FAILURE() << name << " passed";
        } catch (const ComponentError& error) {
            EXPECT_EQ(error.what(), NotAFileMessage(name));
        }
    }
    // These fail (or not) at their open, as any file does.
    for (const char* name : {"plain.txt", "link.txt", "folder.txt", "missing.txt"})
        EXPECT_NO_THROW(RequireOpenableDocument(Path(name))) << name;
}

// Picked in the dialog: the refusal reaches the window's error report, and
// the memo, the caption and the last folder stay as they were.
TEST_F(DocumentFiles, PickingAFifoOrADeviceChangesNothing) {
    const std::string appDir = root.Path() + "program/";
    fs::create_directories(appDir);
    for (const char* name : kSpecialFiles) {
        SCOPED_TRACE(name);
        FakeWindow window;
        window.answer = Path(name);
        EXPECT_THROW(OpenDocument(window, appDir), ComponentError);
        EXPECT_EQ(window.memo, "previous text");
        EXPECT_EQ(window.memoWrites, 0);
        EXPECT_EQ(window.caption, "Form1");
        EXPECT_EQ(support::ReadBytes(appDir + "INIDIR.txt"), root.Path() + "program");
    }
}

}  // namespace
}  // namespace yomitor::import
