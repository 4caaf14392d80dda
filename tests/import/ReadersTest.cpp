// The plain parsers behind the added readers: the XML tag reader, the
// assembly of pdftotext's word boxes into lines, and an EPUB's container,
// spine, encryption list and relative paths.
#include <gtest/gtest.h>

#include <vector>

#include "import/EpubPackage.h"
#include "import/PdfFlow.h"
#include "import/PdfLayoutText.h"
#include "import/PdfText.h"
#include "import/XmlTags.h"

namespace yomitor::import {
namespace {

TEST(ImportXmlTags, TagsAttributesAndEntities) {
    const std::string xml =
        "<?xml version=\"1.0\"?><!-- <no> --><opf:item id='a' href=\"x&amp;y.html\" "
        "title=\"1 > 0\"/><![CDATA[<no/>]]></opf:item><broken";
    auto tag = NextXmlTag(xml, 0);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->name, "opf:item");
    EXPECT_EQ(LocalName(tag->name), "item");
    EXPECT_TRUE(tag->empty);
    EXPECT_FALSE(tag->closing);
    EXPECT_EQ(XmlAttribute(tag->attributes, "id"), "a");
    EXPECT_EQ(XmlAttribute(tag->attributes, "href"), "x&y.html");
    EXPECT_EQ(XmlAttribute(tag->attributes, "title"), "1 > 0");  // '>' in quotes ends no tag
    EXPECT_EQ(XmlAttribute(tag->attributes, "media-type"), std::nullopt);
    tag = NextXmlTag(xml, tag->end);
    ASSERT_TRUE(tag);
    EXPECT_TRUE(tag->closing);
    EXPECT_EQ(tag->name, "opf:item");
    EXPECT_FALSE(NextXmlTag(xml, tag->end));  // "<broken" never closes

    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case kCases[] = {
        {"a &amp; b &lt;&gt;&quot;&apos;", "a & b <>\"'"},
        {"&#65;&#x42;&#X43;&#12354;&#x1F600;", "ABCあ\xF0\x9F\x98\x80"},
        {"&nbsp; &#0; &#xD800; &#x110000; &#; &#12a; &unknown; & alone",
         "&nbsp; &#0; &#xD800; &#x110000; &#; &#12a; &unknown; & alone"},
        {"&#99999999999;", "&#99999999999;"},
        {"trailing &amp", "trailing &amp"},
    };
    for (const Case& c : kCases) EXPECT_EQ(DecodeXmlEntities(c.text), c.decoded) << c.text;
    EXPECT_EQ(DecodeXmlEntities("&#60;&lt;&#38;&amp;&#62;x", true), "&lt;&lt;&amp;&amp;&gt;x");
}

TEST(ImportPdfLayout, WordsLinesBlocksAndPages) {
    // Two pages; the first with two flows. Gaps: 6 between words (a space),
    // 0.5 (no space: a word split by a font change), height 13.
    auto word = [](double x0, double x1, const char* text, int y = 10) {
        return "<word xMin=\"" + std::to_string(x0) + "\" yMin=\"" + std::to_string(y) +
               "\" xMax=\"" + std::to_string(x1) + "\" yMax=\"" + std::to_string(y + 13) + "\">" +
               text + "</word>";
    };
    const std::string boxes =
        "<html><head><title>t</title></head><body><doc><page width=\"595\" height=\"842\">"
        "<flow><block><line>" +
        word(10, 30, "Tom") + word(36, 50, "&amp;") + word(56, 80, "Jer") + word(80.5, 90, "ry") +
        "</line><line>" + word(10, 60, "hyphen-", 25) + "</line><line>" + word(10, 40, "ated", 40) +
        "</line></block></flow><flow><block><line>" + word(10, 90, "日本語の文です。", 70) +
        "</line></block></flow></page><page><flow><block><line>" + word(10, 40, "&lt;p&gt;") +
        "</line></block></flow></page><page></page></doc></body></html>";
    const std::vector<PdfPage> pages = ParsePdfBoxes(boxes);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].width, 595);
    EXPECT_EQ(pages[0].height, 842);
    ASSERT_EQ(pages[0].blocks.size(), 2u);
    const PdfBlock& first = pages[0].blocks[0];
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[0].text, "Tom & Jerry");
    EXPECT_EQ(first.lines[0].characters, 11u);
    EXPECT_EQ(first.lines[0].firstWordWidth, 20);
    EXPECT_EQ(first.lines[1].text, "hyphen-");
    // Boxes pdftotext did not give are what their words fill.
    EXPECT_EQ(first.lines[0].box.xMax, 90);
    EXPECT_EQ(first.box.yMin, 10);
    EXPECT_EQ(first.box.yMax, 53);
    EXPECT_EQ(pages[0].blocks[1].lines[0].text, "日本語の文です。");
    EXPECT_EQ(pages[1].blocks[0].lines[0].text, "<p>");
    EXPECT_TRUE(pages[2].blocks.empty());
    // Lines far shorter than the page keep their ends; the broken word joins.
    EXPECT_EQ(PdfLayoutToText(boxes),
              "Tom & Jerry\r\nhyphenated\r\n\r\n日本語の文です。\r\n\r\n<p>");

    for (const char* broken :
         {"", "<doc><page></page></doc>", "<line><word xMin=\"1\">cut", "<line><word xMin=\"1\"",
          "<line><word/></line><", "<line><word xMin=\"1\"></word></line>"}) {
        EXPECT_EQ(PdfLayoutToText(broken), "") << broken;  // no read past the end, no empty line
        for (const PdfPage& page : ParsePdfBoxes(broken)) EXPECT_TRUE(page.blocks.empty());
    }

    // The same boxes read in page ranges, as several pdftotext children
    // write them: the pages of the whole, one after another.
    const std::size_t secondPage = boxes.find("<page><flow>");
    const std::string head = "<html><body><doc>";
    std::vector<PdfPage> joined =
        ParsePdfBoxes(boxes.substr(0, secondPage) + "</doc></body></html>");
    for (const std::string& part : {head + "<page></page></doc>", head + boxes.substr(secondPage)})
        for (PdfPage& page : ParsePdfBoxes(part)) joined.push_back(std::move(page));
    EXPECT_EQ(PdfPagesToText(joined), PdfLayoutToText(boxes));
}

// Pages split among children: consecutive ranges covering every page,
// sizes differing by at most one, none under the minimum; one child (no
// split) for short documents, an unknown count, or a limit of one.
TEST(ImportPdfLayout, PageRangesForChildren) {
    struct Case {
        int pages;
        unsigned children;
        std::vector<PdfPageRange> ranges;
    };
    const Case kCases[] = {
        {0, 8, {}},
        {-3, 8, {}},
        {11, 8, {}},
        {96, 1, {}},
        {12, 8, {{1, 6}, {7, 12}}},
        {17, 8, {{1, 9}, {10, 17}}},
        {96, 8, {{1, 12}, {13, 24}, {25, 36}, {37, 48}, {49, 60}, {61, 72}, {73, 84}, {85, 96}}},
        {20, 3, {{1, 7}, {8, 14}, {15, 20}}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(PdfPageRanges(c.pages, c.children), c.ranges) << c.pages << " " << c.children;
    for (int pages : {13, 100, 1001, 99999}) {
        const std::vector<PdfPageRange> ranges = PdfPageRanges(pages, 8);
        ASSERT_FALSE(ranges.empty());
        EXPECT_LE(ranges.size(), 8u);
        int next = 1;
        for (const PdfPageRange& range : ranges) {
            EXPECT_EQ(range.first, next);
            EXPECT_GE(range.last - range.first + 1, kPdfPagesPerChild);
            const int shortBy = (ranges[0].last - ranges[0].first) - (range.last - range.first);
            EXPECT_TRUE(shortBy == 0 || shortBy == 1) << pages;
            next = range.last + 1;
        }
        EXPECT_EQ(next, pages + 1);
    }
}

TEST(ImportEpubPackage, ContainerSpineEncryptionAndPaths) {
    EXPECT_EQ(
        PackagePathOf("<container><rootfiles><rootfile full-path=\"a/pdf.pdf\" "
                      "media-type=\"application/pdf\"/><rootfile full-path=\"b/c.opf\" "
                      "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"),
        "b/c.opf");
    EXPECT_EQ(PackagePathOf("<rootfile full-path=\"only.opf\"/>"), "only.opf");
    EXPECT_EQ(PackagePathOf("<container/>"), "");

    const auto spine = ReadSpine(
        "<package><manifest><item id=\"n\" href=\"nav.xhtml\" "
        "media-type=\"application/xhtml+xml\"/>"
        "<item href=\"../Text/ch%201.xhtml#top\" id=\"c1\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"img\" href=\"./img/p.svg\" media-type=\"image/svg+xml\"/></manifest>"
        "<spine toc=\"ncx\"><itemref idref=\"c1\"/><itemref idref=\"img\"/><itemref idref=\"x\"/>"
        "</spine></package>",
        "OEBPS/content.opf");
    ASSERT_EQ(spine.size(), 3u);
    EXPECT_EQ(spine[0].path, "Text/ch 1.xhtml");
    EXPECT_EQ(spine[0].mediaType, "application/xhtml+xml");
    EXPECT_EQ(spine[1].path, "OEBPS/img/p.svg");
    EXPECT_EQ(spine[2].id, "x");
    EXPECT_EQ(spine[2].path, "");

    EXPECT_EQ(EncryptedPaths("<encryption><CipherReference URI=\"OEBPS/a%20b.xhtml\"/>"
                             "<enc:CipherReference URI=\"/fonts/f.otf\"/></encryption>"),
              (std::vector<std::string>{"OEBPS/a b.xhtml", "fonts/f.otf"}));

    struct Case {
        const char* base;
        const char* href;
        const char* path;
    };
    const Case kCases[] = {
        {"content.opf", "a.xhtml", "a.xhtml"},
        {"OPS/pkg.opf", "../../../a.xhtml", "a.xhtml"},  // never above the root
        {"OPS/pkg.opf", "/abs/a.xhtml", "abs/a.xhtml"},
        {"OPS/pkg.opf", "x//./y/../z.xhtml#f", "OPS/x/z.xhtml"},
        {"OPS/pkg.opf", "%E6%97%A5.xhtml", "OPS/日.xhtml"},
        {"OPS/pkg.opf", "bad%zz%4", "OPS/bad%zz%4"},
    };
    for (const Case& c : kCases) EXPECT_EQ(ResolveHref(c.base, c.href), c.path) << c.href;
}

}  // namespace
}  // namespace yomitor::import
