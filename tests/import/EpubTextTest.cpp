// EPUB books made to order with libzip: the reading order of the spine,
// the chapter page preparation, and the books that must be refused (no
// EPUB, damaged, protected, too large when unpacked).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ZipWriter.h"
#include "files/CodePage.h"
#include "import/ChildWait.h"
#include "import/DocumentOpening.h"
#include "import/DocumentRefusal.h"
#include "import/EpubPackage.h"
#include "import/EpubText.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

using support::TempFolder;
using testing::MakeEpub;
using testing::WriteZip;
using testing::ZipEntries;

// The refusal's reason, or "(opened)" when the book opened.
std::string RefusalOf(const std::string& path) {
    try {
        EpubToText(path);
        return "(opened)";
    } catch (const DocumentRefused& refusal) {
        const std::string message = refusal.what();
        const std::size_t open = message.find("（");
        const std::size_t close = message.rfind("）: ");
        return message.substr(open + 3, close - open - 3);
    }
}

ZipEntries With(ZipEntries entries, const std::string& name, const std::string& bytes) {
    for (auto& entry : entries)
        if (entry.first == name) {
            entry.second = bytes;
            return entries;
        }
    entries.push_back({name, bytes});
    return entries;
}

ZipEntries Without(ZipEntries entries, const std::string& name) {
    std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
    return entries;
}

class ImportEpub : public ::testing::Test {
  protected:
    void SetUp() override { files::SetSystemCodePage("UTF-8"); }
    std::string Book(const std::string& name, const ZipEntries& entries) {
        const std::string path = folder.Path() + name;
        WriteZip(path, entries);
        return path;
    }
    TempFolder folder;
};

TEST_F(ImportEpub, ChaptersInSpineOrderSeparatedByBlankLines) {
    ZipEntries book =
        MakeEpub({"<h1>Chapter One</h1><p>It was a dark night.</p>",
                  "<p>夜は暗かった。</p><p>Don&#8217;t &amp; won&#x2019;t &lt;b&gt;</p>",
                  "<div><img src=\"cover.png\"/></div>"});
    // The spine reads c2 before c1, and c2 again; the manifest order does
    // not count, and a chapter listed twice is shown once.
    book = With(
        book, "OEBPS/content.opf",
        "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\">"
        "<manifest><item id=\"c1\" href=\"text/c1.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"c2\" href=\"text/c2.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"c3\" href=\"text/c3.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/></manifest>"
        "<spine><itemref idref=\"c2\"/><itemref idref=\"c1\" linear=\"no\"/>"
        "<itemref idref=\"c3\"/><itemref idref=\"c2\"/></spine></package>");
    const std::string text = EpubToText(Book("book.epub", book));
    EXPECT_EQ(text,
              "夜は暗かった。\r\n\r\nDon’t & won’t <b>\r\n\r\n"
              "Chapter One\r\n\r\nIt was a dark night.");
}

// A chapter reads as paragraphs: the source's line breaks and indentation
// are no part of the text, paragraphs are separated by one blank line, and
// no line holds white space only.
TEST_F(ImportEpub, ChapterTextReadsAsParagraphs) {
    struct Case {
        const char* name;
        const char* body;
        const char* text;
    };
    const Case kCases[] = {
        {"source lines and indentation",
         "\n  <div>\n    <p>\n      It was a\n      dark\tnight.\n    </p>\n"
         "    <p>Then   it rained.</p>\n  </div>\n",
         "It was a dark night.\r\n\r\nThen it rained."},
        {"heading and paragraph", "<h1>Chapter One</h1><p>Text</p>", "Chapter One\r\n\r\nText"},
        {"list items one a line",
         "<p>Items:</p>\n<ul>\n  <li>one</li>\n  <li>two\n    <ul><li>two a</li></ul></li>\n</ul>"
         "<p>After</p>",
         "Items:\r\n\r\none\r\ntwo\r\ntwo a\r\n\r\nAfter"},
        {"line breaks", "<p>line one<br/>\n   line two</p>", "line one\r\nline two"},
        {"preformatted text keeps its spaces", "<p>Code:</p>\n<pre>  a = 1\n\tb</pre>\n<p>x</p>",
         "Code:\r\n\r\n  a = 1\r\n b\r\n\r\nx"},
        {"table cells", "<table><tr><td>a</td><td>b</td></tr>\n<tr><td>c</td></tr></table>",
         "a b\r\nc"},
        {"inline elements run on", "<p>a <b>bold</b>\n<i>word</i></p>", "a bold word"},
        {"empty paragraphs leave no lines",
         "<p>a</p>\n\n<p>&nbsp;</p><p> </p><div>\n</div>\n\n\n<p>b</p>", "a\r\n\r\nb"},
        {"references", "<p>Don&#8217;t &amp; &lt;b&gt;</p>", "Don’t & <b>"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(EpubToText(Book("c.epub", MakeEpub({c.body}))), c.text) << c.name;
}

TEST_F(ImportEpub, ChapterPageTakesTheBodyAndDecodesIt) {
    EXPECT_EQ(ChapterPage("<html><head><title>T</title></head><body><b>a</b></body></html>"),
              "<body><b>a</b></body></html>");
    EXPECT_EQ(ChapterPage("<body>&#60;&#x3E;&#38;&quot;&#12354;</body>"),
              "<body>&lt;&gt;&amp;\"あ</body>");
    EXPECT_EQ(ChapterPage("\xEF\xBB\xBF<body>a</body>"), "<body>a</body>");
    // UTF-16 with its mark becomes the system code page too.
    const std::string utf16 = files::ConvertText("<body>日本</body>", "UTF-8", "UTF-16LE");
    EXPECT_EQ(ChapterPage("\xFF\xFE" + utf16), "<body>日本</body>");
    support::CodePageScope shiftJis("CP932");
    EXPECT_EQ(ChapterPage("<body>日本</body>"),
              files::ConvertText("<body>日本</body>", "UTF-8", "CP932"));
}

TEST_F(ImportEpub, BooksThatCannotBeReadAreRefused) {
    const ZipEntries good = MakeEpub({"<p>text</p>"});
    const std::string encryption =
        "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
        "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
        "<enc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/>"
        "<enc:CipherData><enc:CipherReference URI=\"OEBPS/text/c1.xhtml\"/></enc:CipherData>"
        "</enc:EncryptedData></encryption>";
    const std::string fonts =
        "<encryption><EncryptedData><EncryptionMethod "
        "Algorithm=\"http://www.idpf.org/2008/embedding\"/><CipherData><CipherReference "
        "URI=\"OEBPS/fonts/a.otf\"/></CipherData></EncryptedData></encryption>";
    struct Case {
        const char* name;
        ZipEntries entries;
        const char* reason;
    };
    const Case kCases[] = {
        {"a good book", good, "(opened)"},
        {"a zip that is no EPUB",
         {{"readme.txt", "hello"}},
         "EPUB ではありません（META-INF/container.xml がありません）"},
        {"another kind of zip", With(good, "mimetype", "application/vnd.oasis.opendocument.text"),
         "EPUB ではありません"},
        {"a spine item missing", Without(good, "OEBPS/text/c1.xhtml"),
         "EPUB が壊れています（spine の項目 c1 がありません）"},
        {"a spine id the manifest lacks",
         With(good, "OEBPS/content.opf",
              "<package><manifest/><spine><itemref idref=\"ghost\"/></spine></package>"),
         "EPUB が壊れています（spine の項目 ghost がありません）"},
        {"an empty spine",
         With(good, "OEBPS/content.opf", "<package><manifest/><spine/></package>"),
         "EPUB が壊れています（spine が空です）"},
        {"no package document", Without(good, "OEBPS/content.opf"),
         "EPUB が壊れています（パッケージ文書がありません）"},
        {"a container naming nothing", With(good, "META-INF/container.xml", "<container/>"),
         "EPUB が壊れています（パッケージ文書がありません）"},
        {"rights.xml (Adobe DRM)", With(good, "META-INF/rights.xml", "<rights/>"),
         "EPUB が DRM で保護されています"},
        {"an encrypted chapter", With(good, "META-INF/encryption.xml", encryption),
         "EPUB が DRM で保護されています"},
        {"obfuscated fonts only", With(good, "META-INF/encryption.xml", fonts), "(opened)"},
        {"chapters without text", MakeEpub({"<p> </p>", "<img src=\"a.png\"/>"}),
         "EPUB に本文がありません"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(RefusalOf(Book("b.epub", c.entries)), c.reason) << c.name;
}

// Zeros compress about a thousandfold: a chapter that unpacks past the
// document size limit is refused, however small the file.
TEST_F(ImportEpub, AZipBombIsRefused) {
    const std::string bomb(static_cast<std::size_t>(kMaxDocumentBytes) + 1, '\0');
    const std::string path = Book("bomb.epub", With(MakeEpub({"x"}), "OEBPS/text/c1.xhtml", bomb));
    EXPECT_LT(std::filesystem::file_size(path), 2u << 20);
    EXPECT_EQ(RefusalOf(path), "EPUB を展開すると 256 MB を超えます");
}

// A spine is counted item by item, a chapter listed again counted again:
// one empty chapter listed past the bound is refused without reading it
// that many times.
TEST_F(ImportEpub, ASpineOfTooManyItemsIsRefused) {
    auto spineOf = [](std::size_t items) {
        std::string opf =
            "<package><manifest><item id=\"c1\" href=\"text/c1.xhtml\" "
            "media-type=\"application/xhtml+xml\"/></manifest><spine>";
        for (std::size_t i = 0; i < items; ++i) opf += "<itemref idref=\"c1\"/>";
        return opf + "</spine></package>";
    };
    const ZipEntries book = MakeEpub({"<p>Once.</p>"});
    EXPECT_EQ(EpubToText(Book("at.epub", With(book, "OEBPS/content.opf", spineOf(kMaxSpineItems)))),
              "Once.");
    EXPECT_EQ(
        RefusalOf(Book("past.epub", With(book, "OEBPS/content.opf", spineOf(kMaxSpineItems + 1)))),
        "EPUB の spine の項目が多すぎます（10000 まで）");
    EXPECT_EQ(RefusalOf(Book("far.epub", With(book, "OEBPS/content.opf", spineOf(1 << 20)))),
              "EPUB の spine の項目が多すぎます（10000 まで）");
}

// Reading a book runs the wait hook between chapters, as waiting for a
// conversion does: the window paints, and a close gives the book up.
TEST_F(ImportEpub, ReadingRunsTheWaitHookAndStopsWhenItGivesUp) {
    const std::string path = Book("long.epub", MakeEpub({"<p>a</p>", "<p>b</p>", "<p>c</p>"}));
    int calls = 0;
    const ChildWaitHook previous = SetChildWaitHook([&] {
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(11));  // past the hook's interval
        return true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(11));
    EXPECT_EQ(EpubToText(path), "a\r\n\r\nb\r\n\r\nc");
    EXPECT_GE(calls, 3);
    SetChildWaitHook([&] { return false; });
    std::this_thread::sleep_for(std::chrono::milliseconds(11));
    EXPECT_THROW(EpubToText(path), ConversionAbandoned);
    SetChildWaitHook(previous);
}

}  // namespace
}  // namespace yomitor::import
