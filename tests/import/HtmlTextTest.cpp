// The regular-expression layer and HtmlToText, with a differential check
// against a plain scan of the same rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "SimpleHtmlScan.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/TextFiles.h"
#include "import/HtmlNonText.h"
#include "import/HtmlText.h"
#include "import/RegExp.h"
#include "tests/support/TempFolder.h"

using yomitor::import::testing::SimpleHtmlToText;

namespace yomitor::import {
namespace {

using support::TempFolder;

TEST(ImportRegExp, ExecuteFindsNonOverlappingMatchesLeftToRight) {
    RegExp regExp;
    regExp.SetPattern(">[^<>]+<");
    regExp.SetGlobal(true);
    const MatchCollection matches = regExp.Execute("x<p>ab</p><i>c<>d</i>tail");
    // "</p><i>" holds no run; the "<" that ends ">c<" is used up, so the
    // seam "<>" starts no match of its own but its ">" begins ">d<".
    ASSERT_EQ(matches.Count(), 3u);
    EXPECT_EQ(matches.Item(0).Value(), ">ab<");
    EXPECT_EQ(matches.Item(0).FirstIndex(), 3u);
    EXPECT_EQ(matches.Item(1).Value(), ">c<");
    EXPECT_EQ(matches.Item(2).Value(), ">d<");
    EXPECT_THROW(matches.Item(3), ComponentError);

    regExp.SetGlobal(false);
    EXPECT_EQ(regExp.Execute("x<p>ab</p><i>c</i>").Count(), 1u);
}

TEST(ImportRegExp, IgnoreCaseFoldsAsciiOnlyAndBytesStayBytes) {
    RegExp regExp;
    regExp.SetGlobal(true);
    regExp.SetPattern("&nbsp;");
    EXPECT_EQ(regExp.Replace("a&NBSP;b", " "), "a&NBSP;b");
    regExp.SetIgnoreCase(true);
    EXPECT_EQ(regExp.Replace("a&NBSP;b&NbSp;c&nbsp;", " "), "a b c ");
    // No UTF mode: [^<>] takes each byte of a multi-byte character, and an
    // invalid UTF-8 byte is no error.
    regExp.SetPattern(">[^<>]+<");
    const std::string page = ">\xE6\x97\xA5\xFF\x80<";
    ASSERT_EQ(regExp.Execute(page).Count(), 1u);
    EXPECT_EQ(regExp.Execute(page).Item(0).Length(), page.size());
    // Ä (0xC4) and ä (0xE4) in Latin-1 are not folded.
    regExp.SetPattern("\xC4");
    EXPECT_EQ(regExp.Replace("\xE4\xC4", "A"),
              "\xE4"
              "A");
}

TEST(ImportRegExp, ReplaceHandlesSpecialsEmptyMatchesAndNonGlobal) {
    struct Case {
        const char* pattern;
        bool global;
        const char* text;
        const char* replacement;
        const char* expected;
    };
    const Case kCases[] = {
        {"<>", true, "a<>b<><>c", "", "abc"},
        {"b", false, "abcb", "X", "aXcb"},
        {"(b)(c)", true, "abcbc", "[$2$1]", "a[cb][cb]"},
        {"b", true, "abc", "$&$&", "abbc"},
        {"b", true, "abc", "$$", "a$c"},
        {"b", true, "abc", "$7$", "a$7$c"},  // no such group: written as it stands
        {"x*", true, "ab", "-", "-a-b-"},    // empty matches move on by one byte
        {"", true, "", "-", "-"},
        // Replacements longer than some matches, after shorter ones.
        {"bc|a", true, "bcxabc", "12", "12x1212"},
        {"a?", true, "baab", "", "bb"},
        {"a?", true, "baab", "--", "--b------b--"},
        // Patterns that look behind their start.
        {"(?<=x)a", true, "xaya", "", "xya"},
        {"\\ba", true, "a ba a", "", " ba "},
        {"a", true,
         "\xE3\x81\x82"
         "a",
         "<", "\xE3\x81\x82<"},
    };
    for (const Case& c : kCases) {
        RegExp regExp;
        regExp.SetPattern(c.pattern);
        regExp.SetGlobal(c.global);
        EXPECT_EQ(regExp.Replace(c.text, c.replacement), c.expected)
            << c.pattern << " on " << c.text;
        // The form that may work in place gives the same text.
        EXPECT_EQ(regExp.Replace(std::string(c.text), c.replacement), c.expected)
            << "in place: " << c.pattern << " on " << c.text;
    }
}

TEST(ImportRegExp, BadPatternRaisesComponentError) {
    RegExp regExp;
    regExp.SetPattern("([a-");
    EXPECT_THROW(regExp.Execute("abc"), ComponentError);
    EXPECT_THROW(regExp.Replace("abc", ""), ComponentError);
}

TEST(ImportHtmlToText, EdgeCases) {
    struct Case {
        const char* name;
        std::string page;
        std::string text;
    };
    const Case kCases[] = {
        {"no separator between runs", "<p>Hello</p><p>World</p>", "HelloWorld"},
        {"line end between paragraphs stays", "<p>Hello</p>\r\n<p>World</p>", "Hello\r\nWorld"},
        {"escaped entity decoded once", "<b>a &amp;lt; b</b>", "a &lt; b"},
        {"nbsp in any case", "<p>a&NBSP;b&Nbsp;c&nbsp;d</p>", "a b c d"},
        {"entities in order", "<p>&lt;&gt;&amp;&quot;&#65;</p>", "<>&&quot;&#65;"},
        {"text outside the first > and last < dropped", "before<p>in</p>after", "in"},
        {"no tag at all", "just text, no tags", ""},
        {"unescaped > cuts the run", "<p>x > y</p>", "y"},
        {"empty element contributes nothing", "<p></p><b></b>", ""},
        {"trimmed of control bytes only", "<p>\t\r\n \x01 word \x1F\x20</p>", "word"},
        {"bytes >= 0x80 are not trimmed", "<p>\xE3\x81\x82</p>", "\xE3\x81\x82"},
        {"script text is dropped", "<p>a</p><script>var a=1;</script><p>b</p>", "ab"},
        {"empty page", "", ""},
        {"nothing but tags", "<html><body></body></html>", ""},
    };
    TempFolder folder;
    for (const Case& c : kCases) {
        const std::string path = folder.Write("page.html", c.page);
        EXPECT_EQ(HtmlToText(path), c.text) << c.name;
        EXPECT_EQ(SimpleHtmlToText(c.page), c.text) << "simple scan: " << c.name;
    }
    EXPECT_EQ(HtmlToText(folder.Path() + "missing.html"), "");
    EXPECT_EQ(HtmlToText(folder.Path()), "");  // a folder reads as nothing
}

TEST(ImportHtmlToText, DecodesThePageBeforeExtraction) {
    files::SetSystemCodePage("UTF-8");
    TempFolder folder;
    // UTF-16 LE with its mark: without decoding, NUL bytes would sit in the runs.
    const std::string utf16 = files::ConvertText("<p>日本 &amp; x</p>", "UTF-8", "UTF-16LE");
    EXPECT_EQ(HtmlToText(folder.Write("u16.htm", "\xFF\xFE" + utf16)), "日本 & x");
    // Shift_JIS bytes on a UTF-8 system.
    const std::string sjis = files::ConvertText("<p>日本語</p>", "UTF-8", "CP932");
    EXPECT_EQ(HtmlToText(folder.Write("sjis.htm", sjis)), "日本語");
}

// Pages of random tags, entities, runs, high bytes and line ends: the regex
// route and the plain scan must agree byte for byte.
TEST(ImportHtmlToText, AgreesWithPlainScanOnGeneratedPages) {
    std::mt19937 random(20240611);
    const std::string pieces[] = {
        "<p>",          "</p>",     "<",    ">",     "<>",       "><",       "&nbsp;",
        "&NbSp;",       "&lt;",     "&GT;", "&amp;", "&amp;lt;", "&",        ";",
        "\r\n",         "\n",       " ",    "\t",    "word",     "x",        "\x81\x5C",
        "\xE3\x81\x82", "\xFF",     "&nb",  "sp;",   "<style>",  "</STYLE>", "<script type=\"x\">",
        "</script",     "<styles>", "<!--", "-->",   "--",       "<scripts", "/"};
    for (int page = 0; page < 400; ++page) {
        std::string source;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            if (random() % 5 == 0) {
                source += static_cast<char>(random() % 256);
            } else {
                source += pieces[random() % std::size(pieces)];
            }
        }
        ASSERT_EQ(HtmlSourceToText(source), SimpleHtmlToText(source))
            << "page " << page << ": " << source;
    }
}

TEST(ImportHtmlNonText, DropsStyleScriptAndCommentsOnly) {
    struct Case {
        const char* name;
        const char* page;
        const char* dropped;  // what DropNonTextParts leaves
    };
    const Case kCases[] = {
        {"style contents", "<style>p{color:red}</style><p>x</p>", "<style></style><p>x</p>"},
        {"script with attributes, any case", "<SCRIPT type=\"a\">if(a<b)f()</ScRiPt >x",
         "<SCRIPT type=\"a\"></ScRiPt >x"},
        {"a comment holding tags", "a<!-- <p>hidden</p> -->b", "ab"},
        {"comment with > inside", "<p>a<!-- x > y --></p>", "<p>a</p>"},
        {"unterminated comment runs to the end", "<p>a</p><!-- rest <p>b</p>", "<p>a</p>"},
        {"unterminated style runs to the end", "<p>a</p><style>p{}<p>b</p>", "<p>a</p><style>"},
        {"style tag that never closes: nothing to drop", "x<style", "x<style"},
        {"names that only begin alike stay", "<styles>a</styles><scripts>b</scripts>",
         "<styles>a</styles><scripts>b</scripts>"},
        {"</style inside a script does not end it", "<script>'</style>'</script>z",
         "<script></script>z"},
        {"self-closing script", "<script src=a.js/><p>t</p>", "<script src=a.js/>"},
        {"several blocks", "<style>a</style>1<!--c-->2<script>b</script>3",
         "<style></style>12<script></script>3"},
        {"Shift_JIS trail bytes are never markup", "<p>\x83\x3C\x81\x5C</p>",
         "<p>\x83\x3C\x81\x5C</p>"},
        {"nothing to drop", "<p>plain</p>", "<p>plain</p>"},
        {"empty", "", ""},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(DropNonTextParts(c.page), c.dropped) << c.name;
        EXPECT_EQ(testing::SimpleDropNonText(c.page), c.dropped) << "simple scan: " << c.name;
    }
    // The designed patterns still run after the step, in their order.
    EXPECT_EQ(HtmlSourceToText("<style>x</style><b>a &amp;lt; b</b><!--&nbsp;-->&nbsp;<i>c</i>"),
              "a &lt; b c");
}

// Real pages of installed documentation: their CSS and scripts are gone,
// their text stays, and the plain scan agrees.
TEST(ImportHtmlNonText, RealPagesFromUsrShareDocLoseTheirStyleAndScript) {
    namespace fs = std::filesystem;
    std::error_code error;
    int checked = 0;
    for (auto it = fs::recursive_directory_iterator("/usr/share/doc", error);
         !error && it != fs::recursive_directory_iterator() && checked < 12; it.increment(error)) {
        if (it->path().extension() != ".html" || !it->is_regular_file(error)) continue;
        const std::string page = files::ReadTextFile(it->path().string());
        const std::size_t open = page.find("<style");
        const std::size_t close = page.find("</style>");
        const std::size_t title = page.find("<title>");
        const std::size_t titleEnd = page.find("</title>");
        if (open == std::string::npos || close == std::string::npos || close < open ||
            title == std::string::npos || titleEnd == std::string::npos || titleEnd < title + 8)
            continue;
        // A rule of the page's CSS: the first line of the block with a brace.
        const std::string css = page.substr(open, close - open);
        const std::size_t brace = css.find('{');
        if (brace == std::string::npos) continue;
        const std::size_t lineStart = css.rfind('\n', brace) + 1;
        const std::string rule = css.substr(lineStart, css.find('\n', brace) - lineStart);
        if (rule.size() < 8 || page.find("<!--" + rule) != std::string::npos) continue;
        const std::string text = HtmlSourceToText(page);
        const std::string name = it->path().string();
        EXPECT_EQ(text.find(rule), std::string::npos) << name << " still shows " << rule;
        if (page.find("&lt;!--") == std::string::npos) {  // a page may show one as text
            EXPECT_EQ(text.find("<!--"), std::string::npos) << name;
        }
        std::string titleText = page.substr(title + 7, titleEnd - title - 7);
        titleText.erase(0, titleText.find_first_not_of(" \t\r\n"));
        titleText.erase(titleText.find_last_not_of(" \t\r\n") + 1);
        EXPECT_NE(text.find(titleText), std::string::npos) << name << " lost its title";
        EXPECT_EQ(text, testing::SimpleHtmlToText(page)) << name;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no HTML page with a style block under /usr/share/doc";
}

TEST(ImportHtmlToText, LargePageWithoutTagIsEmpty) {
    TempFolder folder;
    const std::string path = folder.Write("big.html", std::string(20u << 20, 'a'));
    EXPECT_EQ(HtmlToText(path), "");
    // One ">" in front and no "<" after: no run, and no backtracking blow-up.
    const std::string open = folder.Write("open.html", ">" + std::string(4u << 20, 'a'));
    EXPECT_EQ(HtmlToText(open), "");
}

}  // namespace
}  // namespace yomitor::import
