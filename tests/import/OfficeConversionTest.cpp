// Real conversions through LibreOffice: documents made by LibreOffice itself
// from text the test writes, opened through Button1Click's steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeWindow.h"
#include "LibreOfficeMaker.h"
#include "files/CodePage.h"
#include "import/ChildProcess.h"
#include "import/DocumentOpening.h"
#include "import/OfficeApplication.h"
#include "import/OfficeText.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

namespace fs = std::filesystem;
using support::TempFolder;
using testing::FakeWindow;

class ImportOffice : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FindExecutable("soffice").empty()) GTEST_SKIP() << "LibreOffice is not installed";
        files::SetSystemCodePage("UTF-8");
        appDir = root.Path() + "program/";
        fs::create_directories(appDir);
        fs::create_directories(root.Path() + "docs");
    }

    // Converts a file the test wrote into format ("doc", "rtf", "xls") with
    // LibreOffice, in a profile of the test's own; returns the new file.
    std::string Make(const std::string& name, const std::string& text, const std::string& format,
                     const std::string& inFilter) {
        const std::string made = testing::MakeWithLibreOffice(root, name, text, format, inFilter);
        EXPECT_FALSE(made.empty()) << support::ReadBytes(root.Path() + "maker.log");
        return made;
    }

    void Open(FakeWindow& window, const std::string& path) {
        window.answer = path;
        OpenDocument(window, appDir);
    }

    TempFolder root;
    std::string appDir;
};

using testing::kCsvFilter;
using testing::kTextFilter;

TEST_F(ImportOffice, WordDocumentShowsItsTextInTheSystemCodePage) {
    const std::string doc =
        Make("letter.txt", "Hello reader\n日本語の文です\nlast line\n", "doc", kTextFilter);
    FakeWindow window;
    Open(window, doc);
    EXPECT_EQ(window.caption, "letter.doc");
    EXPECT_NE(window.memo.find("Hello reader\r\n日本語の文です\r\nlast line"), std::string::npos)
        << window.memo;
    EXPECT_EQ(window.memo.find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_FALSE(fs::exists(appDir + "tmp00.txt"));

    // On a Shift_JIS system the same document arrives in Shift_JIS, and
    // OfficeToText leaves the scratch file for its caller to remove.
    std::string text;
    {
        support::CodePageScope shiftJis("CP932");
        text = OfficeToText(doc, false, appDir);
    }
    const std::string expected = files::ConvertText("日本語の文です\r\n", "UTF-8", "CP932");
    EXPECT_NE(text.find(expected), std::string::npos);
    EXPECT_TRUE(fs::exists(appDir + "tmp00.txt"));
}

TEST_F(ImportOffice, RtfGoesThroughWord) {
    const std::string rtf = Make("note.txt", "An RTF note\n英語を読む\n", "rtf", kTextFilter);
    FakeWindow window;
    Open(window, rtf);
    EXPECT_EQ(window.caption, "note.rtf");
    EXPECT_NE(window.memo.find("An RTF note\r\n英語を読む"), std::string::npos) << window.memo;
    EXPECT_EQ(window.memo.find("{\\rtf"), std::string::npos);  // converted, not raw
    EXPECT_FALSE(fs::exists(appDir + "tmp00.txt"));
}

// Word opens an HTML page or a text file saved under a ".doc" name by what
// it holds, and so does the conversion: the page's text, not its markup,
// and the text's lines as they were.
TEST_F(ImportOffice, DocHoldingHtmlOrTextShowsItsText) {
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"page.doc",
         "<html><body><p>Hello <b>bold</b> world</p><p>Second &amp; line</p></body></html>",
         "Hello bold world\r\nSecond & line\r\n"},
        {"note.doc", "just some text\r\nin a .doc file\r\n日本語\r\n",
         "just some text\r\nin a .doc file\r\n日本語\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow window;
        Open(window, root.Write("docs/" + std::string(c.name), c.bytes));
        EXPECT_EQ(window.caption, c.name);
        EXPECT_EQ(window.memo, c.shown);
        EXPECT_FALSE(fs::exists(appDir + "tmp00.txt"));
    }
}

TEST_F(ImportOffice, ExcelWorkbookShowsFirstSheetSpaceSeparated) {
    const std::string xls = Make("book.csv", "word,数量\napple,3\nりんご,12\n", "xls", kCsvFilter);
    FakeWindow window;
    Open(window, xls);
    EXPECT_EQ(window.caption, "book.xls");
    EXPECT_NE(window.memo.find("word 数量\r\napple 3\r\nりんご 12"), std::string::npos)
        << window.memo;
    EXPECT_FALSE(fs::exists(appDir + "tmp00.txt"));
}

}  // namespace
}  // namespace yomitor::import
