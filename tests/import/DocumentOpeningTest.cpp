// Button1Click's behaviour through a fake window: the last-folder file, the
// extension table, the scratch file's life cycle, the caption, a cancel, and
// Office conversions with stand-ins for LibreOffice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "FakeWindow.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/PathParts.h"
#include "import/DocumentOpening.h"
#include "import/OfficeApplication.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;
using testing::FakeWindow;

// True while the process exists and is not a zombie (a killed orphan may wait
// a moment for its new parent to reap it).
bool Running(pid_t pid) {
    const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' &&
           stat[close + 2] != 'X';
}

const std::string kCompoundFileHead = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Each test gets a program folder and a documents folder of its own, and a
// LibreOffice stand-in chosen by the test (a missing one by default, so an
// unexpected conversion shows as a failure).
class ImportOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        files::SetSystemCodePage("UTF-8");
        appDir = root.Path() + "program/";
        docs = root.Path() + "docs";
        fs::create_directories(appDir);
        fs::create_directories(docs);
        // The private profile folders land here, so the test can see them go.
        tmp = root.Path() + "tmp";
        fs::create_directories(tmp);
        const char* previous = std::getenv("TMPDIR");
        savedTmpDir = previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("TMPDIR", tmp.c_str(), 1);
        options.office.executable = root.Path() + "no-such-soffice";
        options.office.timeLimit = std::chrono::seconds(60);
        options.office.trace = [this](const std::string& call) { calls.push_back(call); };
    }
    void TearDown() override {
        if (savedTmpDir)
            ::setenv("TMPDIR", savedTmpDir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    std::optional<std::string> savedTmpDir;
    std::string ProgramFolder() const { return appDir.substr(0, appDir.size() - 1); }
    std::string Ini() const { return ReadBytes(appDir + "INIDIR.txt"); }
    bool ScratchExists() const { return fs::exists(appDir + "tmp00.txt"); }
    std::string Doc(const std::string& name, const std::string& bytes) const {
        return root.Write("docs/" + name, bytes);
    }
    // A stand-in soffice: logs its arguments, then runs body.
    void UseStandIn(const std::string& body) {
        const std::string script =
            root.Write("soffice-standin",
                       "#!/bin/sh\n"
                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                           root.Path() + "standin-args'\n" + body);
        ::chmod(script.c_str(), 0755);
        options.office.executable = script;
    }
    std::string StandInArgs() const { return ReadBytes(root.Path() + "standin-args"); }
    bool PrivateFoldersLeft() const { return !fs::is_empty(tmp); }

    void Open(FakeWindow& window, const std::string& path) {
        window.answer = path;
        OpenDocument(window, appDir, options);
    }

    TempFolder root;
    DocumentOptions options;
    std::string appDir, docs, tmp;
    std::vector<std::string> calls;
};

TEST_F(ImportOpen, LoadInitialDirCases) {
    const std::string existing = root.Path() + "existing";
    fs::create_directories(existing);
    struct Case {
        const char* name;
        std::optional<std::string> iniBefore;  // nullopt: no file
        std::string expected;                  // "" stands for the program folder
        bool rewritten;
    };
    const Case kCases[] = {
        {"no file", std::nullopt, "", true},
        {"deleted folder", root.Path() + "gone", "", true},
        {"zero bytes", std::string(), "", true},
        {"empty first line", "\r\n" + existing, "", true},
        {"several lines, first exists", existing + "\r\n/elsewhere\r\n", existing, false},
        {"no line end, exists", existing, existing, false},
        {"trailing space is not trimmed", existing + " ", "", true},
    };
    for (const Case& c : kCases) {
        fs::remove(appDir + "INIDIR.txt");
        if (c.iniBefore) root.Write("program/INIDIR.txt", *c.iniBefore);
        const std::string expected = c.expected.empty() ? ProgramFolder() : c.expected;
        EXPECT_EQ(LoadInitialDir(appDir), expected) << c.name;
        EXPECT_EQ(Ini(), c.rewritten ? ProgramFolder() : *c.iniBefore) << c.name;
    }
}

TEST_F(ImportOpen, LoadInitialDirFailureReachesTheCaller) {
    fs::create_directories(appDir + "INIDIR.txt");  // a folder: cannot be written
    FakeWindow window;
    window.answer = Doc("a.txt", "text");
    EXPECT_THROW(OpenDocument(window, appDir, options), ComponentError);
    EXPECT_TRUE(window.dialogFolders.empty());
    EXPECT_EQ(window.memo, "previous text");
    EXPECT_EQ(window.focusMoves, 0);
}

TEST_F(ImportOpen, CancelChangesNothingButMovesTheFocus) {
    root.Write("program/INIDIR.txt", docs);
    root.Write("program/tmp00.txt", "leftover");
    FakeWindow window;
    window.answer = std::nullopt;
    OpenDocument(window, appDir, options);
    ASSERT_EQ(window.dialogFolders.size(), 1u);
    EXPECT_EQ(window.dialogFolders[0], docs);
    EXPECT_EQ(window.memo, "previous text");
    EXPECT_EQ(window.memoWrites, 0);
    EXPECT_EQ(window.caption, "Form1");
    EXPECT_EQ(Ini(), docs);
    EXPECT_EQ(window.focusMoves, 1);
    EXPECT_EQ(window.hourglassShown, 0);
    EXPECT_TRUE(ScratchExists());  // only an open removes it
}

TEST_F(ImportOpen, PlainTextOpenRecordsFolderCaptionAndRemovesScratch) {
    root.Write("program/tmp00.txt", "leftover from an interrupted open");
    FakeWindow window;
    Open(window, Doc("notes.txt", "line one\nline two\r\nthree\rend"));
    EXPECT_EQ(window.memo, "line one\r\nline two\r\nthree\r\nend");
    EXPECT_EQ(window.caption, "notes.txt");
    EXPECT_EQ(Ini(), docs);  // exact bytes: no trailing delimiter, no line end
    EXPECT_FALSE(ScratchExists());
    EXPECT_EQ(window.focusMoves, 1);
    EXPECT_EQ(window.hourglassShown, 1);
    EXPECT_EQ(window.cursorRestored, 1);
    // The next dialog starts in the document's folder.
    window.answer = std::nullopt;
    OpenDocument(window, appDir, options);
    EXPECT_EQ(window.dialogFolders.back(), docs);
}

// Only the exact lower-case extensions convert; everything else loads raw.
// LibreOffice is missing here, so an attempted conversion would fail the open.
TEST_F(ImportOpen, ExtensionTableIsExactAndCaseSensitive) {
    const char* kRawNames[] = {"a.DOC",  "a.Doc",       "a.RTF",  "a.XLS",     "a.HTML",
                               "a.Htm",  "a.DOCX",      "a.Xlsx", "a.rtfd",    "a.html5",
                               "a.htmx", "noextension", "a.txt",  "a.doc.bak", "dir.doc/file",
                               "a.PDF",  "a.Epub",      "a.ODT",  "a.odtx",    "a.pdfa",
                               "a.md",   "a.csv"};
    const std::string body = "<p>raw</p> {\\rtf1 x} " + kCompoundFileHead;
    for (const char* name : kRawNames) {
        FakeWindow window;
        Open(window, Doc(name, body));
        EXPECT_EQ(window.memo, body) << name;
        EXPECT_EQ(window.caption, files::FileNamePart(docs + "/" + name)) << name;
    }
    EXPECT_TRUE(calls.empty());
    for (const char* name : {"p.html", "p.htm"}) {
        FakeWindow window;
        Open(window, Doc(name, body));
        EXPECT_EQ(window.memo, "raw") << name;
        EXPECT_EQ(window.caption, name);
    }
    for (const char* name : {"w.doc", "w.rtf", "x.xls"}) {
        FakeWindow window;
        Open(window, Doc(name, body));
        EXPECT_EQ(window.caption, "") << name << " must go to Office, which is missing";
        EXPECT_EQ(window.memo, "previous text") << name;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateObject Word.Application",
                                               "CreateObject Word.Application",
                                               "CreateObject Excel.Application"}));
}

TEST_F(ImportOpen, HtmlWithoutTextEmptiesTheMemoAndKeepsTheName) {
    FakeWindow window;
    Open(window, Doc("empty.html", "<html><body><p></p></body></html>"));
    EXPECT_EQ(window.memo, "");
    EXPECT_EQ(window.memoWrites, 1);
    EXPECT_EQ(window.caption, "empty.html");
}

TEST_F(ImportOpen, MissingLibreOfficeEmptiesCaptionAndKeepsMemoAndFolder) {
    root.Write("program/INIDIR.txt", ProgramFolder());
    FakeWindow window;
    Open(window, Doc("report.doc", kCompoundFileHead + "body"));
    EXPECT_EQ(window.caption, "");
    EXPECT_EQ(window.memo, "previous text");
    EXPECT_EQ(window.memoWrites, 0);
    EXPECT_EQ(Ini(), ProgramFolder());
    EXPECT_EQ(window.cursorRestored, 1);
    EXPECT_EQ(window.focusMoves, 1);
}

TEST_F(ImportOpen, UnreadablePlainFileEmptiesCaptionAndKeepsMemo) {
    fs::create_directories(docs + "/folder.txt");  // a folder with a file's name
    FakeWindow window;
    Open(window, docs + "/folder.txt");
    EXPECT_EQ(window.caption, "");
    EXPECT_EQ(window.memo, "previous text");
    Open(window, docs + "/missing.txt");
    EXPECT_EQ(window.caption, "");
    EXPECT_EQ(window.memo, "previous text");
}

TEST_F(ImportOpen, FileWithoutReadPermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; the folder case above covers it";
    const std::string path = Doc("secret.txt", "hidden");
    ::chmod(path.c_str(), 0);
    FakeWindow window;
    Open(window, path);
    EXPECT_EQ(window.caption, "");
    EXPECT_EQ(window.memo, "previous text");
}

TEST_F(ImportOpen, EmptyFilesOfEveryKindOpenAsEmptyText) {
    UseStandIn("exit 1\n");
    for (const char* name : {"e.txt", "e.html", "e.htm", "e.doc", "e.rtf", "e.xls", "e"}) {
        FakeWindow window;
        Open(window, Doc(name, ""));
        EXPECT_EQ(window.memo, "") << name;
        EXPECT_EQ(window.caption, name);
    }
    // An empty file is no Office document: LibreOffice never ran.
    EXPECT_FALSE(fs::exists(root.Path() + "standin-args"));
    EXPECT_FALSE(PrivateFoldersLeft());
}

TEST_F(ImportOpen, OddPathsAndBinaryFiles) {
    const std::string folder = "docs/my \"quoted\" 日本語 folder";
    FakeWindow window;
    Open(window, root.Write(folder + "/it's a \"test\".txt", "plain 文"));
    EXPECT_EQ(window.memo, "plain 文");
    EXPECT_EQ(window.caption, "it's a \"test\".txt");
    EXPECT_EQ(Ini(), root.Path() + folder);
    Open(window, root.Write(folder + "/ページ.html", "<b>頁 &amp; x</b>"));
    EXPECT_EQ(window.memo, "頁 & x");
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i == 13 || i == 10 ? 'x' : i);
    Open(window, Doc("blob.bin", binary));
    EXPECT_EQ(window.memo, binary);  // valid in no code page: the bytes as they are
    EXPECT_EQ(window.caption, "blob.bin");
}

TEST_F(ImportOpen, StandInConversionFollowsTheAutomationSteps) {
    // Writes "<stem>.txt" into --outdir like soffice --convert-to does.
    UseStandIn(
        "out=''; last=''; prev=''\n"
        "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
        "stem=$(basename \"$last\"); stem=${stem%.*}\n"
        "printf '\\357\\273\\277converted \\346\\226\\207\\r\\n' > \"$out/$stem.txt\"\n");
    root.Write("program/tmp00.txt", "leftover");
    FakeWindow window;
    const std::string path = Doc("letter one.doc", kCompoundFileHead + "word body");
    Open(window, path);
    EXPECT_EQ(window.memo, "converted 文\r\n");  // byte-order mark dropped
    EXPECT_EQ(window.caption, "letter one.doc");
    EXPECT_FALSE(ScratchExists());
    EXPECT_FALSE(PrivateFoldersLeft());
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateObject Word.Application", "Documents",
                                               "Open " + path, "SaveAs " + appDir + "tmp00.txt 2",
                                               "Close", "Quit"}));
    const std::string args = StandInArgs();
    for (const char* option : {"--headless\n", "--norestore\n", "--convert-to\n",
                               "txt:Text (encoded):UTF8,CRLF\n", "-env:UserInstallation=file://"})
        EXPECT_NE(args.find(option), std::string::npos) << option;
    // LibreOffice is given a copy in the private folder, not the user's file.
    EXPECT_EQ(args.find(path), std::string::npos);

    calls.clear();
    const std::string book = Doc("book.xls", kCompoundFileHead + "cells");
    Open(window, book);
    EXPECT_EQ(window.caption, "book.xls");
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateObject Excel.Application", "WorkBooks",
                                               "Open " + book, "SaveAs " + appDir + "tmp00.txt 36",
                                               "Close", "Quit"}));
    EXPECT_NE(StandInArgs().find("txt:Text - txt - csv (StarCalc):32,,76,1,,0,false,true,true\n"),
              std::string::npos);
}

// Word opens its documents, RTF, and by their content HTML pages and plain
// text; a binary file of some other kind it refuses, and its raw bytes show.
TEST_F(ImportOpen, DocThatIsNotAWordDocumentShowsItsRawBytes) {
    UseStandIn("exit 0\n");
    FakeWindow window;
    const std::string junk(
        "\x7F"
        "ELF\x02\x01\x01\x00\x00 binary",
        17);
    const std::string path = Doc("fake.doc", junk);
    Open(window, path);
    EXPECT_EQ(window.memo, junk);
    EXPECT_EQ(window.caption, "fake.doc");
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateObject Word.Application", "Documents",
                                               "Open " + path, "Quit"}));
    EXPECT_EQ(StandInArgs(), "") << "LibreOffice was run on a refused file";
    EXPECT_FALSE(PrivateFoldersLeft());
}

// HTML and plain text under a Word name go to LibreOffice, plain text in
// UTF-8 with CR LF and the text filter named (its own guess would keep each
// CR as a character).
TEST_F(ImportOpen, DocHoldingHtmlOrTextIsConverted) {
    UseStandIn(
        "out=''; last=''; prev=''\n"
        "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
        "stem=$(basename \"$last\"); stem=${stem%.*}\n"
        "cat \"$last\" > \"$out/$stem.txt\"\n");
    struct Case {
        const char* name;
        std::string bytes;
        std::string handedOver;  // what the stand-in is given, and echoes
        bool textFilter;
    };
    const Case cases[] = {
        {"page.doc", "\xEF\xBB\xBF  <!DOCTYPE html><html><p>Hi</p></html>",
         "\xEF\xBB\xBF  <!DOCTYPE html><html><p>Hi</p></html>", false},
        {"body.doc", "<BODY>x</BODY>", "<BODY>x</BODY>", false},
        {"note.doc", "one\ntwo\r\n", "one\r\ntwo\r\n", true},
        {"sjis.doc", files::ConvertText("日本語\n", "UTF-8", "CP932"), "日本語\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root.Path() + "standin-args");
        FakeWindow window;
        Open(window, Doc(c.name, c.bytes));
        std::string shown = c.handedOver;
        if (shown.rfind("\xEF\xBB\xBF", 0) == 0) shown.erase(0, 3);  // the mark is dropped
        EXPECT_EQ(window.memo, shown);
        EXPECT_EQ(window.caption, c.name);
        EXPECT_EQ(StandInArgs().find("--infilter=Text (encoded):UTF8,CRLF\n") != std::string::npos,
                  c.textFilter);
    }
}

// Links planted under the scratch file's and the last folder's names never
// carry the document's text or the folder elsewhere: the names get files
// of their own.
TEST_F(ImportOpen, PlantedLinksAreReplacedNotWrittenThrough) {
    UseStandIn(
        "out=''; last=''; prev=''\n"
        "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
        "stem=$(basename \"$last\"); stem=${stem%.*}\n"
        "printf 'secret text' > \"$out/$stem.txt\"\n");
    const std::string outside = root.Path() + "outside";
    fs::create_directories(outside);
    root.Write("outside/victim", "keep me");
    fs::create_symlink(outside + "/scratch-copy", appDir + "tmp00.txt");  // leads nowhere yet
    fs::create_symlink(outside + "/victim", appDir + "INIDIR.txt");
    FakeWindow window;
    Open(window, Doc("letter.rtf", "{\\rtf1 secret}"));
    EXPECT_EQ(window.memo, "secret text");
    EXPECT_FALSE(fs::exists(outside + "/scratch-copy"));
    EXPECT_EQ(ReadBytes(outside + "/victim"), "keep me");
    EXPECT_FALSE(fs::is_symlink(appDir + "INIDIR.txt"));
    EXPECT_EQ(Ini(), docs);
    EXPECT_FALSE(fs::exists(fs::symlink_status(appDir + "tmp00.txt")));
}

// A conversion killed at the time limit cannot clean up after itself:
// LibreOffice's own scratch (copies of the document among it) must then go
// with the private folder, not stay in the user's TMPDIR.
TEST_F(ImportOpen, TimedOutConversionLeavesNothingInTmpdir) {
    UseStandIn(
        "printf 'copy of the document' > \"${TMPDIR:-/tmp}/lu-standin.tmp\"\n"
        "sleep 60 &\nwait\n");
    options.office.timeLimit = std::chrono::milliseconds(500);
    FakeWindow window;
    Open(window, Doc("slow.rtf", "{\\rtf1 slow}"));
    EXPECT_EQ(window.memo, "{\\rtf1 slow}");
    EXPECT_FALSE(PrivateFoldersLeft())
        << "left in TMPDIR: "
        << (fs::is_empty(tmp) ? "" : fs::directory_iterator(tmp)->path().filename().string());
}

TEST_F(ImportOpen, FailedConversionShowsRawBytes) {
    UseStandIn("echo 'Error: source file could not be loaded' >&2\nexit 0\n");
    FakeWindow window;
    const std::string body = "{\\rtf1 broken";
    Open(window, Doc("broken.rtf", body));
    EXPECT_EQ(window.memo, body);
    EXPECT_EQ(window.caption, "broken.rtf");
    EXPECT_EQ(calls.back(), "Quit");
    EXPECT_FALSE(ScratchExists());
}

TEST_F(ImportOpen, HangingLibreOfficeIsKilledAfterTheTimeLimit) {
    const std::string pidFile = root.Path() + "standin.pid";
    UseStandIn("echo $$ > '" + pidFile + "'\nsleep 60 &\necho $! >> '" + pidFile + "'\nwait\n");
    options.office.timeLimit = std::chrono::milliseconds(500);
    FakeWindow window;
    const std::string body = "{\\rtf1 hangs}";
    Open(window, Doc("hang.rtf", body));
    EXPECT_EQ(window.memo, body);  // the conversion failed: the raw bytes
    EXPECT_EQ(window.caption, "hang.rtf");
    EXPECT_EQ(calls.back(), "Quit");
    EXPECT_FALSE(PrivateFoldersLeft());
    // The stand-in and its own child are gone.
    const std::string pids = ReadBytes(pidFile);
    ASSERT_FALSE(pids.empty());
    std::size_t start = 0;
    while (start < pids.size()) {
        const std::size_t end = pids.find('\n', start);
        const pid_t pid = static_cast<pid_t>(std::stol(pids.substr(start, end - start)));
        EXPECT_FALSE(Running(pid)) << "process " << pid << " still runs";
        start = end == std::string::npos ? pids.size() : end + 1;
    }
    // And the window works on: the next open succeeds.
    Open(window, Doc("after.txt", "fine"));
    EXPECT_EQ(window.memo, "fine");
}

}  // namespace
}  // namespace yomitor::import
