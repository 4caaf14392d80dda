// The file system object and the text-file helpers: byte-exact, errors where
// they are expected.
#include <gtest/gtest.h>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/TextFiles.h"
#include "tests/support/TempFolder.h"

using yomitor::ComponentError;
using yomitor::files::FileSystemObject;
using yomitor::files::IoMode;
using yomitor::files::ReadTextFile;
using yomitor::files::WriteTextFile;
using yomitor::support::TempFolder;

TEST(ReadTextFile, GivesTheWholeFileOrNothing) {
    TempFolder dir;
    static constexpr char kBytes[] = "line one\r\nlast line without end\0\xFF\x81\\";
    const std::string bytes(kBytes, sizeof kBytes - 1);  // the NUL inside included
    dir.Write("doc.txt", bytes);
    EXPECT_EQ(ReadTextFile(dir / "doc.txt"), bytes);
    dir.Write("empty.txt", "");
    EXPECT_EQ(ReadTextFile(dir / "empty.txt"), "");
    EXPECT_EQ(ReadTextFile(dir / "missing.txt"), "");
    EXPECT_EQ(ReadTextFile(dir.Path()), "");  // a folder is no text file
}

TEST(WriteTextFile, WritesExactlyTheBytesAndReplaces) {
    TempFolder dir;
    FileSystemObject fso;
    WriteTextFile(fso, "abc", dir / "out.txt");
    EXPECT_EQ(dir.Read("out.txt"), "abc");
    WriteTextFile(fso, "x", dir / "out.txt");
    EXPECT_EQ(dir.Read("out.txt"), "x");
    WriteTextFile(fso, "", dir / "out.txt");
    EXPECT_EQ(dir.Read("out.txt"), "");
}

TEST(WriteTextFile, FailsIntoTheCaller) {
    TempFolder dir;
    FileSystemObject fso;
    EXPECT_THROW(WriteTextFile(fso, "abc", dir / "no-such-folder/out.txt"), ComponentError);
    EXPECT_THROW(WriteTextFile(fso, "abc", dir.Path()), ComponentError);
}

TEST(FileSystemObject, ExistenceAndDeletion) {
    TempFolder dir;
    FileSystemObject fso;
    dir.Write("a.txt", "1");
    EXPECT_TRUE(fso.FileExists(dir / "a.txt"));
    EXPECT_FALSE(fso.FolderExists(dir / "a.txt"));
    EXPECT_TRUE(fso.FolderExists(dir.Path()));
    EXPECT_FALSE(fso.FileExists(dir.Path()));
    EXPECT_FALSE(fso.FileExists(""));
    fso.DeleteFile(dir / "a.txt");
    EXPECT_FALSE(fso.FileExists(dir / "a.txt"));
    EXPECT_THROW(fso.DeleteFile(dir / "a.txt"), ComponentError);
}

TEST(TextStream, ReadLineSplitsAtEveryLineEnd) {
    TempFolder dir;
    dir.Write("lines.txt", "one\r\ntwo\nthree\rfour");
    FileSystemObject fso;
    auto stream = fso.OpenTextFile(dir / "lines.txt", IoMode::ForReading);
    EXPECT_EQ(stream->ReadLine(), "one");
    EXPECT_EQ(stream->ReadLine(), "two");
    EXPECT_EQ(stream->ReadLine(), "three");
    EXPECT_EQ(stream->ReadLine(), "four");
    EXPECT_TRUE(stream->AtEndOfStream());
    EXPECT_THROW(stream->ReadLine(), ComponentError);
    stream->Close();
    EXPECT_THROW(stream->ReadAll(), ComponentError);
}

TEST(TextStream, WriteLineEndsEachLineWithCrLf) {
    TempFolder dir;
    FileSystemObject fso;
    auto stream = fso.CreateTextFile(dir / "w.txt", true);
    stream->WriteLine("12");
    stream->Write("x");
    stream->Close();
    EXPECT_EQ(dir.Read("w.txt"), "12\r\nx");
    EXPECT_THROW(fso.CreateTextFile(dir / "w.txt", false), ComponentError);
    EXPECT_THROW(fso.OpenTextFile(dir / "missing.txt"), ComponentError);
}

TEST(TextStream, AFullDiskIsAWriteError) {
    FileSystemObject fso;
    auto stream = fso.CreateTextFile("/dev/full", true);
    // The write fails at once or, when it sat in the buffer, at the close.
    EXPECT_THROW(
        {
            stream->Write(std::string(100000, 'x'));
            stream->Close();
        },
        ComponentError);
    auto small = fso.CreateTextFile("/dev/full", true);
    small->Write("abc");
    EXPECT_THROW(small->Close(), ComponentError);
}
