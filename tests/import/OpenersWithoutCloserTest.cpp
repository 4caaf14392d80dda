// Hostile documents of many openers and no closer ('&' without ';', '<'
// without '>', a comment or element that never ends): every document reader
// reads them in time that grows linearly, measured as the ratio of an input
// twice as long in one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ZipWriter.h"
#include "files/CodePage.h"
#include "import/EpubPackage.h"
#include "import/EpubText.h"
#include "import/HtmlText.h"
#include "import/PdfLayoutText.h"
#include "import/XmlTags.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TimeGrowth.h"

namespace yomitor::import {
namespace {

using support::DoublingRatio;
using support::kLinearDoublingLimit;
using support::TempFolder;

std::string Repeated(const std::string& piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size) text += piece;
    return text;
}

// A reader of text and the openers its scans look for.
struct Reader {
    const char* name;
    std::function<void(const std::string&)> read;
    std::vector<std::string> openers;
};

// 2 MB and 4 MB: both well past the processor's private caches, so that a
// linear routine pays about the same for each byte at both sizes.
constexpr std::size_t kSize = 2 << 20;

class ImportOpenersWithoutCloser : public ::testing::Test {
  protected:
    void SetUp() override { files::SetSystemCodePage("UTF-8"); }

    void ExpectLinear(const std::vector<Reader>& readers) {
        for (const Reader& reader : readers)
            for (const std::string& opener : reader.openers) {
                // A busy machine can slow one timing; a quadratic scan is
                // slow in every one, so the best of five attempts counts.
                double ratio = 1e9;
                for (int attempt = 0; attempt < 5 && ratio > kLinearDoublingLimit; ++attempt)
                    ratio = std::min(
                        ratio, DoublingRatio([&](std::size_t n) { return Repeated(opener, n); },
                                             reader.read, kSize));
                EXPECT_LE(ratio, kLinearDoublingLimit)
                    << reader.name << " on \"" << opener << "\" repeated: doubling took x" << ratio;
            }
    }

    TempFolder folder;
};

const std::vector<std::string> kTagOpeners = {"<",    "<!--",    "<![CDATA[", "<?", "<!x",
                                              "<a '", "<a b=\"", "</",        "<p>"};

TEST_F(ImportOpenersWithoutCloser, XmlAndPdfBoxParsersReadOnce) {
    ExpectLinear({
        {"DecodeXmlEntities",
         [](const std::string& t) { DecodeXmlEntities(t); },
         {"&", "&#", "&amp", "&#x1"}},
        {"DecodeXmlEntities keeping markup",
         [](const std::string& t) { DecodeXmlEntities(t, true); },
         {"&", "&lt"}},
        {"NextXmlTag",
         [](const std::string& t) {
             for (std::size_t at = 0; auto tag = NextXmlTag(t, at);) at = tag->end;
         },
         kTagOpeners},
        {"PdfLayoutToText",
         [](const std::string& t) { PdfLayoutToText(t); },
         {"<", "<word>", "<word xMin=\"", "<line>", "</flow", "<word>&"}},
        {"PackagePathOf",
         [](const std::string& t) { PackagePathOf(t); },
         {"<rootfile full-path=\"", "<rootfile "}},
        {"ReadSpine",
         [](const std::string& t) { ReadSpine(t, "a/b.opf"); },
         {"<item id=\"", "<itemref idref=\"", "<item href=\"%"}},
        {"EncryptedPaths",
         [](const std::string& t) { EncryptedPaths(t); },
         {"<CipherReference URI=\"", "<CipherReference "}},
        {"ChapterPage",
         [](const std::string& t) { ChapterPage(t); },
         {"&", "<body", "<pre>", "<p>", " "}},
        {"HtmlSourceToText",
         [](const std::string& t) { HtmlSourceToText(t); },
         {"<", ">", "<!--", "<script>", "<style ", "</", "&"}},
    });
}

// The same through the readers of files: a page on disk and a book whose
// chapter is nothing but openers, as the window opens them.
TEST_F(ImportOpenersWithoutCloser, HtmlPagesAndBooksReadOnce) {
    const std::string page = folder.Path() + "page.html";
    const std::string book = folder.Path() + "book.epub";
    ExpectLinear({
        {"HtmlToText",
         [&](const std::string& t) {
             support::WriteBytes(page, t);
             HtmlToText(page);
         },
         {"&", "<script>"}},
        {"EpubToText",
         [&](const std::string& t) {
             testing::WriteZip(book, testing::MakeEpub({"<p>x</p>" + t}));
             EpubToText(book);
         },
         {"&", "<", "<p "}},
    });
}

}  // namespace
}  // namespace yomitor::import
