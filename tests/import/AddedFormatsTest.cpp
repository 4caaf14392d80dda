// The added kinds opened through Button1Click's steps with real files that
// LibreOffice makes from English and Japanese lines: Word and Excel files of
// today, PDF and EPUB; and the bad files of each kind, refused with a reason
// while the window stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "FakeWindow.h"
#include "LibreOfficeMaker.h"
#include "files/CodePage.h"
#include "import/AddedFormats.h"
#include "import/ChildProcess.h"
#include "import/ChildWait.h"
#include "import/DocumentOpening.h"
#include "import/DocumentRefusal.h"
#include "import/OfficeApplication.h"
#include "import/PdfLayoutText.h"
#include "import/PdfText.h"
#include "import/PdfWordRecords.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;
using testing::FakeWindow;

const char* kLines = "Hello reader, this is English.\n日本語の文です。\nA well-\nknown last line\n";

// Each document is made once per test program, when a test first needs it:
// LibreOffice is slow.
class ImportAdded : public ::testing::Test {
  protected:
    static void TearDownTestSuite() {
        delete makers;
        makers = nullptr;
        made.clear();
    }

    static const std::string& Made(const std::string& kind) {
        if (made.count(kind)) return made[kind];
        if (!makers) makers = new TempFolder;
        const std::string sheet = "word,数量\napple,3\nりんご,12\n";
        if (kind == "xlsx" || kind == "ods")
            made[kind] = testing::MakeWithLibreOffice(*makers, "sheet.csv", sheet, kind,
                                                      testing::kCsvFilter);
        else if (kind == "encrypted")
            made[kind] = testing::MakeWithLibreOffice(
                *makers, "secret.txt", "Hidden text\n",
                "pdf:writer_pdf_Export:{\"EncryptFile\":{\"type\":\"boolean\",\"value\":\"true\"},"
                "\"DocumentOpenPassword\":{\"type\":\"string\",\"value\":\"pw\"}}");
        else if (kind == "blank")
            made[kind] = testing::MakeWithLibreOffice(*makers, "blank.txt", "\n", "pdf");
        else
            made[kind] = testing::MakeWithLibreOffice(*makers, "story.txt", kLines, kind);
        return made[kind];
    }

    void SetUp() override {
        if (FindExecutable("soffice").empty() || FindExecutable("pdftotext").empty())
            GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
        files::SetSystemCodePage("UTF-8");
        appDir = root.Path() + "program/";
        fs::create_directories(appDir);
    }

    // A copy of a made document under a name of the test's choice.
    std::string Copy(const std::string& kind, const std::string& name) {
        const std::string& source = Made(kind);
        EXPECT_FALSE(source.empty()) << kind << ": " << ReadBytes(makers->Path() + "maker.log");
        const std::string target = root.Path() + "docs/" + name;
        fs::create_directories(root.Path() + "docs");
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        return target;
    }

    // Opens path in a window that shows "previous text" in "Form1".
    FakeWindow Opened(const std::string& path) {
        FakeWindow window;
        OpenDocumentAt(window, path, appDir, options);
        return window;
    }

    // Opening path is refused: the reason is the message, the window and
    // "INIDIR.txt" stay as they were, no scratch file is left.
    void ExpectRefused(const std::string& path, const std::string& reason) {
        root.Write("program/INIDIR.txt", "/before");
        FakeWindow window;
        try {
            OpenDocumentAt(window, path, appDir, options);
            ADD_FAILURE() << path << " was not refused; memo: " << window.memo;
        } catch (const DocumentRefused& refusal) {
            EXPECT_EQ(std::string(refusal.what()),
                      "文書を開けません（" + reason + "）: " + fs::path(path).filename().string());
        }
        EXPECT_EQ(window.memo, "previous text") << path;
        EXPECT_EQ(window.memoWrites, 0) << path;
        EXPECT_EQ(window.caption, "Form1") << path;
        EXPECT_EQ(ReadBytes(appDir + "INIDIR.txt"), "/before") << path;
        EXPECT_FALSE(fs::exists(appDir + "tmp00.txt")) << path;
        EXPECT_EQ(window.hourglassShown, window.cursorRestored) << path;
    }

    static TempFolder* makers;
    static std::map<std::string, std::string> made;
    TempFolder root;
    DocumentOptions options;
    std::string appDir;
};

TempFolder* ImportAdded::makers = nullptr;
std::map<std::string, std::string> ImportAdded::made;

TEST_F(ImportAdded, TodaysDocumentsShowTheirTextInOrder) {
    struct Case {
        const char* kind;
        std::vector<std::string> inOrder;  // each after the one before
    };
    const Case kCases[] = {
        {"docx", {"Hello reader, this is English.\r\n", "日本語の文です。\r\n", "known last line"}},
        {"odt", {"Hello reader, this is English.\r\n", "日本語の文です。\r\n", "known last line"}},
        // Short lines keep their line ends; the broken word is joined as a
        // click joins it.
        {"pdf",
         {"Hello reader, this is English.\r\n", "日本語の文です。\r\n", "A wellknown last line"}},
        // LibreOffice's book holds each line as a paragraph of its own.
        {"epub",
         {"Hello reader, this is English.\r\n\r\n", "日本語の文です。\r\n\r\n",
          "A well-\r\n\r\nknown"}},
        {"xlsx", {"word 数量\r\n", "apple 3\r\n", "りんご 12"}},
        {"ods", {"word 数量\r\n", "apple 3\r\n", "りんご 12"}},
    };
    for (const Case& c : kCases) {
        const std::string name = std::string("book.") + c.kind;
        const FakeWindow window = Opened(Copy(c.kind, name));
        EXPECT_EQ(window.caption, name);
        std::size_t at = 0;
        for (const std::string& piece : c.inOrder) {
            const std::size_t found = window.memo.find(piece, at);
            EXPECT_NE(found, std::string::npos)
                << c.kind << " lacks, in order: " << piece << "\nmemo: " << window.memo;
            if (found != std::string::npos) at = found + piece.size();
        }
        for (const char* markup : {"<", "{", "PK", "%PDF", "\xEF\xBB\xBF"})
            EXPECT_EQ(window.memo.find(markup), std::string::npos) << c.kind << ": " << markup;
        EXPECT_EQ(ReadBytes(appDir + "INIDIR.txt"), root.Path() + "docs");
        EXPECT_FALSE(fs::exists(appDir + "tmp00.txt")) << c.kind;
    }
    // On a Shift_JIS system the Japanese line arrives in Shift_JIS.
    support::CodePageScope shiftJis("CP932");
    const std::string sjis = files::ConvertText("日本語の文です。", "UTF-8", "CP932");
    for (const char* kind : {"pdf", "epub", "docx"})
        EXPECT_NE(Opened(Copy(kind, std::string("sjis.") + kind)).memo.find(sjis),
                  std::string::npos)
            << kind;
}

TEST_F(ImportAdded, BadFilesAreRefusedWithTheirReason) {
    const std::string docs = root.Path() + "docs/";
    fs::create_directories(docs);
    for (const char* extension : {".docx", ".odt", ".xlsx", ".ods", ".pdf", ".epub"})
        ExpectRefused(root.Write(std::string("docs/empty") + extension, ""), "空のファイルです");

    const std::string pdf = ReadBytes(Made("pdf"));
    ExpectRefused(root.Write("docs/cut.pdf", pdf.substr(0, pdf.size() / 2)),
                  "PDF が壊れているか、途中で切れています");
    // Cut, then given a false end: pdftotext itself finds the damage.
    ExpectRefused(root.Write("docs/patched.pdf", pdf.substr(0, pdf.size() / 2) + "\n%%EOF\n"),
                  "PDF が壊れているため読めません");
    ExpectRefused(Copy("encrypted", "secret.pdf"), "PDF が暗号化されています");
    ExpectRefused(root.Write("docs/text.pdf", "just text, no PDF\n"), "PDF ではありません");

    ExpectRefused(Copy("docx", "a-docx.epub"),
                  "EPUB ではありません（META-INF/container.xml がありません）");
    ExpectRefused(root.Write("docs/notzip.epub", "plain words"), "EPUB ではありません");
    const std::string epub = ReadBytes(Made("epub"));
    ExpectRefused(root.Write("docs/cut.epub", epub.substr(0, epub.size() / 2)),
                  "EPUB が壊れています");

    ExpectRefused(root.Write("docs/text.docx", "plain words"),
                  "ワープロの文書として変換できません");
    ExpectRefused(root.Write("docs/text.xlsx", "plain words"), "表計算の文書として変換できません");
    ExpectRefused(Copy("epub", "an-epub.odt"), "ワープロの文書として変換できません");
}

// A page without a character, as a scanned page is, has no text to read.
TEST_F(ImportAdded, PdfWithoutTextIsRefused) {
    ExpectRefused(Copy("blank", "scan.pdf"), "PDF に文字がありません（画像だけの PDF です）");
}

// A page break is no break of the text: short lines stay lines across it,
// and no blank line marks where the page ended.
TEST_F(ImportAdded, PdfPagesFlowIntoEachOther) {
    std::string lines = "First page\n";
    for (int i = 0; i < 70; ++i) lines += "line " + std::to_string(i) + "\n";
    lines += "最後の行\n";
    const std::string pdf = testing::MakeWithLibreOffice(root, "pages.txt", lines, "pdf");
    ASSERT_FALSE(pdf.empty());
    const std::string text = Opened(pdf).memo;
    std::string expected = "First page\r\n";
    for (int i = 0; i < 70; ++i) expected += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(text, expected + "最後の行");
}

// A long PDF is read by several pdftotext children at once, a range of
// pages each: the text is the one a single child gives, every page in its
// place, hyphens and Japanese intact.
TEST_F(ImportAdded, PdfReadInPageRangesGivesTheTextOfOneRun) {
    std::string lines;
    for (int i = 0; i < 1500; ++i) {
        lines += "line " + std::to_string(i) + " of a well-\nknown text\n";
        if (i % 100 == 0) lines += "日本語の行 " + std::to_string(i) + "\n";
    }
    const std::string pdf = testing::MakeWithLibreOffice(root, "long.txt", lines, "pdf");
    ASSERT_FALSE(pdf.empty());
    // The page count comes from the pdfinfo beside pdftotext.
    const fs::path tools = fs::path(FindExecutable("pdftotext")).parent_path();
    ASSERT_FALSE(FindExecutable(tools / "pdfinfo").empty());
    options.pdf.childLimit = 1;
    const std::string whole = Opened(pdf).memo;
    options.pdf.childLimit = 3;
    const std::string split = Opened(pdf).memo;
    options.pdf.childLimit = 0;
    EXPECT_EQ(split, whole);
    // At least three ranges' worth of pages, every line in order, the
    // broken word joined.
    const ChildResult info = RunChild({FindExecutable(tools / "pdfinfo"), pdf},
                                      root.Path() + "pdfinfo.log", std::chrono::seconds(60));
    const std::size_t pagesAt = info.log.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info.log;
    EXPECT_GE(std::stoi(info.log.substr(pagesAt + 6)), 3 * kPdfPagesPerChild);
    std::size_t at = 0;
    for (int i = 0; i < 1500; i += 7) {
        at = whole.find("line " + std::to_string(i) + " of a wellknown text\r\n", at);
        ASSERT_NE(at, std::string::npos) << i;
    }
    EXPECT_NE(whole.find("日本語の行 1400"), std::string::npos);
}

// A stand-in pdftotext, or layout helper, that never ends: the time limit
// stops it and the open is refused; a wait hook that gives up abandons it,
// leaving the window untouched and nothing behind. One that crashes is a
// PDF that cannot be read.
TEST_F(ImportAdded, SlowOrCrashingPdfReadersAreStoppedOrAbandoned) {
    using Reader = std::string PdfOptions::*;
    for (const Reader reader :
         std::initializer_list<Reader>{&PdfOptions::executable, &PdfOptions::layoutHelper}) {
        const bool helper = reader == &PdfOptions::layoutHelper;
        SCOPED_TRACE(helper ? "layout helper" : "pdftotext");
        const std::string pidFile = root.Path() + "standin.pid";
        fs::remove(pidFile);
        const std::string script =
            root.Write("pdf-standin", "#!/bin/sh\necho $$ > '" + pidFile + "'\nexec sleep 600\n");
        ::chmod(script.c_str(), 0755);
        options.pdf.*reader = script;
        const std::string slow = Copy("pdf", "slow.pdf");
        const std::string abandoned = Copy("pdf", "abandoned.pdf");
        const char* previous = std::getenv("TMPDIR");
        const std::string savedTmp = previous ? previous : "";
        const std::string tmp = root.Path() + "tmp";
        fs::create_directories(tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        auto pidGone = [&] {
            const std::string pid = ReadBytes(pidFile);
            return !pid.empty() &&
                   !fs::exists("/proc/" + pid.substr(0, pid.find('\n')) + "/cmdline");
        };

        options.pdf.timeLimit = std::chrono::milliseconds(300);
        ExpectRefused(slow, "PDF の読み取りが時間内に終わりませんでした");
        EXPECT_TRUE(fs::is_empty(tmp));

        options.pdf.timeLimit = std::chrono::minutes(10);
        int waits = 0;
        const ChildWaitHook before = SetChildWaitHook([&] { return ++waits < 20; });
        root.Write("program/tmp00.txt", "leftover");
        FakeWindow window;
        OpenDocumentAt(window, abandoned, appDir, options);
        SetChildWaitHook(before);
        EXPECT_EQ(waits, 20);
        EXPECT_EQ(window.memo, "previous text");
        EXPECT_EQ(window.caption, "Form1");
        EXPECT_EQ(window.focusMoves, 0);
        EXPECT_FALSE(fs::exists(appDir + "tmp00.txt"));
        EXPECT_TRUE(fs::is_empty(tmp));
        for (int i = 0; i < 100 && !pidGone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(pidGone());

        // A crash (as Poppler on a hostile file), also when asked for the
        // page count, which a many-page PDF makes the reader ask first.
        root.Write("pdf-standin", "#!/bin/sh\nkill -SEGV $$\n");
        ExpectRefused(Copy("pdf", "crash.pdf"), "PDF が壊れているため読めません");
        EXPECT_TRUE(fs::is_empty(tmp));
        options.pdf.*reader = "";
        if (previous)
            ::setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
}

// The layout helper reads a PDF as pdftotext's boxes do: the same pages,
// blocks, lines and boxes from its records, so the same memo, in one run or
// in page ranges; and it refuses what pdftotext refuses. Where it is
// missing, pdftotext reads the PDF.
TEST_F(ImportAdded, TheLayoutHelperReadsWhatPdftotextReads) {
    // About 100 pages of the licence texts, then the made story and the
    // encrypted and blank ones.
    std::string licences;
    for (const char* name : {"GPL-3", "Apache-2.0", "MPL-2.0", "GFDL-1.3", "Artistic", "GPL-2",
                             "LGPL-2.1", "MPL-1.1", "GPL-1"})
        licences += ReadBytes(std::string("/usr/share/common-licenses/") + name);
    ASSERT_GT(licences.size(), 150000u);
    const std::string book = testing::MakeWithLibreOffice(root, "licences.txt", licences, "pdf");
    ASSERT_FALSE(book.empty());
    const std::string helper = YOMITOR_PDF_LAYOUT_HELPER;

    for (const std::string& pdf : {book, Made("pdf")}) {
        SCOPED_TRACE(pdf);
        const std::string boxes = root.Path() + "boxes.xhtml";
        const std::string records = root.Path() + "records.txt";
        ASSERT_EQ(
            RunChild({FindExecutable("pdftotext"), "-bbox-layout", "-enc", "UTF-8", pdf, boxes},
                     root.Path() + "pdftotext.log", std::chrono::minutes(2))
                .exitCode,
            0);
        const ChildResult run =
            RunChild({helper, pdf, records}, root.Path() + "helper.log", std::chrono::minutes(2));
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const std::string written = ReadBytes(records);
        EXPECT_TRUE(written.starts_with(kPdfWordRecordsHeader));
        const std::vector<PdfPage> fromBoxes = ParsePdfBoxes(ReadBytes(boxes));
        const std::vector<PdfPage> fromRecords = ParsePdfWordRecords(written);
        ASSERT_FALSE(fromBoxes.empty());
        ASSERT_EQ(fromRecords.size(), fromBoxes.size());
        for (std::size_t i = 0; i < fromBoxes.size(); ++i)
            EXPECT_TRUE(fromRecords[i] == fromBoxes[i]) << "page " << i + 1;

        options.pdf.childLimit = 1;
        options.pdf.layoutHelper = root.Path() + "no-helper";
        const std::string byPdftotext = Opened(pdf).memo;
        options.pdf.layoutHelper = helper;
        EXPECT_EQ(Opened(pdf).memo, byPdftotext);
        options.pdf.childLimit = 4;
        EXPECT_EQ(Opened(pdf).memo, byPdftotext);
        // With no pdftotext at all, the helper alone reads it.
        options.pdf.executable = root.Path() + "no-pdftotext";
        EXPECT_EQ(Opened(pdf).memo, byPdftotext);
        options.pdf = {};
    }
    ASSERT_NE(Opened(book).memo.find("GNU GENERAL PUBLIC LICENSE"), std::string::npos);

    options.pdf.layoutHelper = helper;
    const std::string pdf = ReadBytes(Made("pdf"));
    ExpectRefused(root.Write("docs/patched.pdf", pdf.substr(0, pdf.size() / 2) + "\n%%EOF\n"),
                  "PDF が壊れているため読めません");
    ExpectRefused(Copy("encrypted", "secret.pdf"), "PDF が暗号化されています");
    ExpectRefused(Copy("blank", "scan.pdf"), "PDF に文字がありません（画像だけの PDF です）");
    options.pdf = {};
}

// The same dispatch serves the command-line tool: the added kinds are known
// by exact extension only.
TEST_F(ImportAdded, OnlyExactExtensionsAreAddedKinds) {
    for (const AddedFormat& format : kAddedFormats) {
        EXPECT_TRUE(format.extension.starts_with('.'));
        EXPECT_FALSE(format.mimeType.empty());
    }
    EXPECT_EQ(AddedFormatToText(Made("pdf"), ".PDF", appDir), std::nullopt);
    EXPECT_EQ(AddedFormatToText(Made("pdf"), ".pdfx", appDir), std::nullopt);
    EXPECT_NE(AddedFormatToText(Made("pdf"), ".pdf", appDir), std::nullopt);
}

}  // namespace
}  // namespace yomitor::import
