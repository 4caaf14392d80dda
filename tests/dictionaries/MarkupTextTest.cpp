// Tests of the markup reader behind StarDict's 'h', 'x' and 'g' entries:
// what a reader of the popup should see, and text that is not well formed.
#include <gtest/gtest.h>

#include "dictionaries/MarkupText.h"

namespace yomitor::dictionaries {
namespace {

TEST(DictbuildMarkupText, ShowsWhatADictionaryProgramShows) {
    struct Case {
        Markup kind;
        const char* markup;
        const char* text;
    };
    // Newlines and tabs fold into one space in Html, but a newline stays a line break in Xdxf and
    // Pango. Unclosed markup goes two ways: "open <b" stays as typed, while an unclosed comment or
    // script takes the rest of the text with it.
    const Case kCases[] = {
        {Markup::Html, "a\n  b\t c", "a b c"},
        {Markup::Html, "<ol><li>one</li><li>two</li></ol>", "one\ntwo\n"},
        {Markup::Html, "x<br>y<BR/>z", "x\ny\nz"},
        {Markup::Html, "<!-- note -->seen<script>if (a<b) x()</script> too", "seen too"},
        {Markup::Html, "open <b", "open <b"},
        {Markup::Html, "<!-- never closed", ""},
        {Markup::Html, "<SCRIPT>never closed", ""},
        {Markup::Xdxf, "line one\nline two", "line one\nline two"},
        {Markup::Xdxf, "<tr>ˈkæt</tr> <abr>n</abr>", "[ˈkæt] n"},
        {Markup::Pango, "<span size=\"large\">big</span>\n&lt;tag&gt;", "big\n<tag>"},
    };
    for (const auto& c : kCases) EXPECT_EQ(MarkupToPlainText(c.markup, c.kind), c.text) << c.markup;
}

TEST(DictbuildMarkupText, DecodesEntitiesThatNameCharacters) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Names come without '&' and ';'. An empty result means no character: 0, the surrogate D800
    // and 110000, one past the last code point 10FFFF, give it, and so does a number too large for
    // 32 bits, which must not wrap round to a valid one.
    const Case kCases[] = {
        {"amp", "&"},     {"nbsp", " "}, {"#65", "A"},    {"#x41", "A"},         {"#X263a", "☺"},
        {"#x1F600", "😀"}, {"#0", ""},    {"#xD800", ""},  {"#x110000", ""},      {"#", ""},
        {"#x", ""},       {"#12a", ""},  {"unknown", ""}, {"#999999999999", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(DecodeEntity(c.name), c.text) << c.name;
}

}  // namespace
}  // namespace yomitor::dictionaries
