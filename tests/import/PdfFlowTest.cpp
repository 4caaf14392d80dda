// A PDF read as paragraphs, through the program's layout helper and the
// real pdftotext (the same text) on PDFs the test lays out itself: two columns in column order,
// running headers and page numbers left out, hard-wrapped lines joined, a sentence across a page
// break whole, a word broken at a line end joined.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PdfMaker.h"
#include "files/CodePage.h"
#include "import/ChildProcess.h"
#include "import/PdfFlow.h"
#include "import/PdfText.h"
#include "lookup/WordAtCaret.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

using support::TempFolder;
using testing::MakePdf;
using testing::Paragraph;
using testing::PdfPageLines;
using testing::WrapWords;

constexpr double kLinePitch = 12;  // size 10 with 2 points between lines

class ImportPdfFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FindExecutable("pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
        files::SetSystemCodePage("UTF-8");
    }
    // The text through the layout helper, which must be pdftotext's.
    std::string TextOf(const std::vector<PdfPageLines>& pages, PdfOptions options = {}) {
        const std::string path = folder.Path() + "made.pdf";
        support::WriteBytes(path, MakePdf(pages));
        options.layoutHelper = folder.Path() + "no-helper";
        const std::string byPdftotext = PdfToText(path, options);
        options.layoutHelper = YOMITOR_PDF_LAYOUT_HELPER;
        const std::string text = PdfToText(path, options);
        EXPECT_EQ(text, byPdftotext);
        return text;
    }
    TempFolder folder;
};

TEST_F(ImportPdfFlow, TwoColumnsAreReadColumnByColumn) {
    // A title across the page, then two columns of 36 characters (216
    // points), the right one starting at 324; a page number below.
    PdfPageLines page = {{72, 60, "Two Columns Under One Title", 14}};
    const std::vector<std::string> left = {Paragraph(1, 30), Paragraph(2, 22)};
    const std::vector<std::string> right = {Paragraph(3, 26), Paragraph(4, 18)};
    for (const auto& [x, paragraphs] : {std::pair{72.0, &left}, std::pair{324.0, &right}}) {
        double top = 100;
        for (const std::string& paragraph : *paragraphs) {
            for (const std::string& line : WrapWords(paragraph, 36)) {
                page.push_back({x, top, line});
                top += kLinePitch;
            }
            top += kLinePitch;  // a blank line between paragraphs
        }
    }
    page.push_back({300, 740, "1"});
    EXPECT_EQ(TextOf({page}), "Two Columns Under One Title\r\n\r\n" + left[0] + "\r\n\r\n" +
                                  left[1] + "\r\n\r\n" + right[0] + "\r\n\r\n" + right[1]);
}

// 24 pages of one column: a running header and a page number on each, the
// paragraphs flowing from page to page. The text is the paragraphs and
// nothing else, each whole, also where a page break cuts it; read by
// several pdftotext children or by one, the same.
TEST_F(ImportPdfFlow, ALongColumnReadsAsItsParagraphs) {
    const testing::LongColumnBook book = testing::MakeLongColumnBook();
    const std::vector<std::string>& paragraphs = book.paragraphs;
    const std::vector<PdfPageLines>& pages = book.pages;
    std::string expected;
    for (const std::string& paragraph : paragraphs)
        expected += (expected.empty() ? "" : "\r\n\r\n") + paragraph;

    const std::string text = TextOf(pages);
    EXPECT_EQ(text, expected);
    PdfOptions oneChild;
    oneChild.childLimit = 1;
    EXPECT_EQ(TextOf(pages, oneChild), text);
}

// A word hyphenated at a line end is joined as the memo joins it when
// clicked: a click on what was either half finds the whole word.
TEST_F(ImportPdfFlow, AWordBrokenAtALineEndIsJoined) {
    const PdfPageLines page = {{72, 100, "This paragraph shows, as its line ends, an exam-"},
                               {72, 112, "ple of a word broken."}};
    const std::string text = TextOf({page});
    EXPECT_EQ(text, "This paragraph shows, as its line ends, an example of a word broken.");
    for (const std::size_t offset : {0, 2, 4, 6}) {
        const auto at = static_cast<std::ptrdiff_t>(text.find("example") + offset);
        EXPECT_EQ(lookup::ExtractWordAt(text, at), "example") << offset;
    }
}

TEST(ImportPdfPageNumber, WhatCountsAsAPageNumber) {
    struct Case {
        const char* text;
        bool number;
    };
    const Case kCases[] = {
        {"7", true},          {"  12 ", true},        {"- 3 -", true},
        {"Page 4", true},     {"page 4 of 10", true}, {"4/10", true},
        {"[iv]", true},       {"xii", true},          {"p. 9", true},
        {"", false},          {"Chapter 2", false},   {"2.1 Scope", false},
        {"12 apples", false}, {"mix", false},         {"123456789", false},
        {"Page", false},
    };
    for (const Case& c : kCases) EXPECT_EQ(IsPdfPageNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace yomitor::import
