// EPUB books made to order with libzip: the reading order of the spine,
// the chapter page preparation, and the books that must be refused (no
// EPUB, damaged, protected, too large when unpacked).
#include <gtest/gtest.h>

#include "ZipWriter.h"
#include "files/CodePage.h"
#include "import/DocumentOpening.h"
#include "import/DocumentRefusal.h"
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
    // The spine reads c2 before c1; the manifest order does not count.
    book = With(
        book, "OEBPS/content.opf",
        "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\">"
        "<manifest><item id=\"c1\" href=\"text/c1.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"c2\" href=\"text/c2.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"c3\" href=\"text/c3.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/></manifest>"
        "<spine><itemref idref=\"c2\"/><itemref idref=\"c1\" linear=\"no\"/>"
        "<itemref idref=\"c3\"/></spine></package>");
    const std::string text = EpubToText(Book("book.epub", book));
    EXPECT_EQ(text,
              "夜は暗かった。\r\nDon’t & won’t <b>\r\n\r\n"
              "Chapter One\r\nIt was a dark night.");
}

TEST_F(ImportEpub, ChapterPageTakesTheBodyAndEndsBlocksWithLines) {
    struct Case {
        const char* name;
        const char* xhtml;
        const char* page;
    };
    const Case kCases[] = {
        {"head left out", "<html><head><title>T</title></head><body><p>a</p></body></html>",
         "<body><p>a</p>\n</body></html>"},
        {"no body: all of it", "<p>a</p>b", "<p>a</p>\nb"},
        {"a line end already there is kept", "<body><p>a</p>\n<p>b</p></body>",
         "<body><p>a</p>\n<p>b</p>\n</body>"},
        {"line breaks and headings", "<body>x<br/>y<h2 class=\"t\">h</h2>z</body>",
         "<body>x<br/>\ny<h2 class=\"t\">h</h2>\nz</body>"},
        {"inline elements run on", "<body><span>a</span><b>b</b></body>",
         "<body><span>a</span><b>b</b></body>"},
        {"references decoded, markup ones kept", "<body>&#60;&#x3E;&#38;&quot;&#12354;</body>",
         "<body>&lt;&gt;&amp;\"あ</body>"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBF<body>a</body>", "<body>a</body>"},
    };
    for (const Case& c : kCases) EXPECT_EQ(ChapterPage(c.xhtml), c.page) << c.name;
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

}  // namespace
}  // namespace yomitor::import
