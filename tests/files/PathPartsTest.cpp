// Path parts under the Posix rules and the Windows rules.
#include <gtest/gtest.h>

#include "files/PathParts.h"
#include "tests/support/CodePageScope.h"

namespace yomitor::files {
namespace {

struct Case {
    const char* path;
    const char* fileName;
    const char* folder;
    const char* extension;
};

template <std::size_t N>
void CheckAll(const Case (&cases)[N], PathRules rules) {
    for (const Case& c : cases) {
        EXPECT_EQ(FileNamePart(c.path, rules), c.fileName) << "file name of " << c.path;
        EXPECT_EQ(FolderPart(c.path, rules), c.folder) << "folder of " << c.path;
        EXPECT_EQ(ExtensionPart(c.path, rules), c.extension) << "extension of " << c.path;
    }
}

TEST(ImportPathParts, PosixRules) {
    const Case kCases[] = {
        {"/home/u/doc.txt", "doc.txt", "/home/u", ".txt"},
        {"/doc.txt", "doc.txt", "/", ".txt"},
        {"/", "", "/", ""},
        {"//x", "x", "/", ""},
        {"/a//b.c", "b.c", "/a", ".c"},
        {"/home/u/", "", "/home/u", ""},
        {"doc.txt", "doc.txt", "", ".txt"},
        {"", "", "", ""},
        {"/a.b/c", "c", "/a.b", ""},
        {"/a/archive.tar.gz", "archive.tar.gz", "/a", ".gz"},
        {"/a/trailing.", "trailing.", "/a", "."},
        {"/a/.hidden", ".hidden", "/a", ".hidden"},
        {"/a/Word.DOC", "Word.DOC", "/a", ".DOC"},
        {"/a/C:\\x.doc", "C:\\x.doc", "/a", ".doc"},  // backslash and colon are plain bytes
        {"/日本/文書 \"1\".txt", "文書 \"1\".txt", "/日本", ".txt"},
    };
    CheckAll(kCases, PathRules::Posix);
}

TEST(ImportPathParts, WindowsRules) {
    const Case kCases[] = {
        {"C:\\docs\\a.doc", "a.doc", "C:\\docs", ".doc"},
        {"C:\\a.doc", "a.doc", "C:\\", ".doc"},
        {"C:a.doc", "a.doc", "C:", ".doc"},
        {"\\\\server\\share\\a.txt", "a.txt", "\\\\server\\share", ".txt"},
        {"\\\\server\\a.txt", "a.txt", "\\\\server", ".txt"},
        {"C:\\d.x\\file", "file", "C:\\d.x", ""},
        {"a/b.txt", "a/b.txt", "", ".txt"},  // a slash is not a delimiter here
        {"noext", "noext", "", ""},
    };
    CheckAll(kCases, PathRules::Windows);
}

// In Shift_JIS the second byte of 表 (0x95 0x5C) and ソ (0x83 0x5C) has the
// backslash's value; it never splits a name.
TEST(ImportPathParts, WindowsRulesSkipShiftJisTrailBytes) {
    support::CodePageScope shiftJis("CP932");
    const Case kCases[] = {
        {"C:\\\x95\x5C\\a.txt", "a.txt", "C:\\\x95\x5C", ".txt"},
        {"C:\\dir\\\x83\x5C", "\x83\x5C", "C:\\dir", ""},
        {"C:\\\x83\x5C.doc", "\x83\x5C.doc", "C:\\", ".doc"},
        // The backslash after 表 follows a double-byte character, not a
        // backslash, so it is dropped from the folder.
        {"\\\x95\x5C\\x", "x", "\\\x95\x5C", ""},
        {"C:\\\x95\x5C", "\x95\x5C", "C:\\", ""},
    };
    CheckAll(kCases, PathRules::Windows);
    // Under a code page without double-byte characters the same byte splits.
    support::CodePageScope latin1("ISO-8859-1");
    EXPECT_EQ(FileNamePart("C:\\\x95\x5C"
                           "a.txt",
                           PathRules::Windows),
              "a.txt");
}

}  // namespace
}  // namespace yomitor::files
