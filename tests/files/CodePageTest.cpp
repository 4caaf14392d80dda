// The system code page: detection, conversions and Shift_JIS lead bytes.
#include <gtest/gtest.h>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "tests/support/CodePageScope.h"

using namespace yomitor::files;
using yomitor::support::CodePageScope;

namespace {
const std::string kNihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
const std::string kNihongoSjis = "\x93\xFA\x96\x7B";
const std::string kSoUtf8 = "\xE3\x82\xBD";  // ソ, whose Shift_JIS trail byte is a backslash
const std::string kSoSjis = "\x83\x5C";
}  // namespace

TEST(CodePage, NamesMapToKinds) {
    struct Case {
        const char* name;
        CodePageKind kind;
        const char* iconv;
    };
    const Case cases[] = {{"UTF-8", CodePageKind::Utf8, "UTF-8"},
                          {"ANSI_X3.4-1968", CodePageKind::Utf8, "UTF-8"},  // the C locale
                          {"SHIFT_JIS", CodePageKind::ShiftJis, "CP932"},
                          {"cp932", CodePageKind::ShiftJis, "CP932"},
                          {"ISO-8859-1", CodePageKind::Other, "ISO-8859-1"}};
    for (const auto& c : cases) {
        CodePageScope scope(c.name);
        EXPECT_EQ(SystemCodePage().kind, c.kind) << c.name;
        EXPECT_EQ(SystemCodePage().iconvName, c.iconv) << c.name;
    }
}

TEST(CodePage, ShiftJisRoundTripsAndLeadBytes) {
    CodePageScope scope("CP932");
    EXPECT_EQ(Utf8ToSystem(kNihongoUtf8), kNihongoSjis);
    EXPECT_EQ(SystemToUtf8(kNihongoSjis), kNihongoUtf8);
    EXPECT_EQ(Utf8ToSystem(kSoUtf8), kSoSjis);
    EXPECT_TRUE(IsLeadByte(0x83));
    EXPECT_TRUE(IsLeadByte(0xE0));
    EXPECT_FALSE(IsLeadByte(0x5C));
    EXPECT_FALSE(IsLeadByte(0xA0));  // half-width katakana: single byte
    EXPECT_EQ(Utf8ToSystem("plain ascii"), "plain ascii");
}

TEST(CodePage, Utf8SystemHasNoLeadBytesAndPassesTextThrough) {
    CodePageScope scope("UTF-8");
    EXPECT_FALSE(IsLeadByte(0x83));
    EXPECT_EQ(Utf8ToSystem(kNihongoUtf8), kNihongoUtf8);
    EXPECT_EQ(SystemToUtf8("\xFF"), "\xFF");  // bytes kept as they are inside the program
}

TEST(CodePage, Utf8ValidityIsStrict) {
    EXPECT_TRUE(IsValidIn("\xF4\x8F\xBF\xBF", "UTF-8"));  // U+10FFFF, the last code point
    EXPECT_TRUE(IsValidIn("a\xE6\x97\xA5", "utf8"));
    for (const char* bytes : {"\xF4\x90\x80\x80", "\xF6\xBB\xBF\xB2", "\xF8\x88\x80\x80\x80",
                              "\xED\xA0\x80", "\xC0\xAF", "\xE6\x97"})
        EXPECT_FALSE(IsValidIn(bytes, "UTF-8")) << testing::PrintToString(std::string(bytes));
    // Each length at the edges of its ranges, alone and after a run of
    // ASCII long enough for the eight-byte step.
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"\xC2\x80", true},          {"\xDF\xBF", true},
        {"\xC1\xBF", false},         {"\xC2\x7F", false},
        {"\xC2\xC0", false},         {"\xE0\xA0\x80", true},
        {"\xE0\x9F\xBF", false},     {"\xED\x9F\xBF", true},
        {"\xEE\x80\x80", true},      {"\xEF\xBF\xBF", true},
        {"\xE1\x80\x7F", false},     {"\xF0\x90\x80\x80", true},
        {"\xF0\x8F\xBF\xBF", false}, {"\xF1\x80\x80\xC0", false},
        {"\xF5\x80\x80\x80", false}, {"\x80", false},
        {"\xE6\x97\xA5\xE6", false}, {"", true},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.bytes;
        EXPECT_EQ(IsValidUtf8(bytes), c.valid) << testing::PrintToString(bytes);
        EXPECT_EQ(IsValidUtf8("0123456789abcdef" + bytes + "tail"), c.valid)
            << testing::PrintToString(bytes);
    }
}

TEST(CodePage, InvalidBytesAreReplacedNotFatal) {
    EXPECT_EQ(ConvertText("a\x81", "CP932", "UTF-8"), "a\xEF\xBF\xBD");
    EXPECT_EQ(ConvertText(kNihongoUtf8 + "\xFF"
                                         "b",
                          "UTF-8", "CP932"),
              kNihongoSjis + "?b");
    EXPECT_TRUE(IsValidIn(kNihongoSjis, "CP932"));
    EXPECT_FALSE(IsValidIn("\xFF\xFF", "UTF-8"));
    EXPECT_THROW(ConvertText("x", "NO-SUCH-CHARSET", "UTF-8"), yomitor::ComponentError);
}

// One substitute per bad sequence, and every character after it whole: a
// lone surrogate is one UTF-16 code unit, a cut-off UTF-8 character is its
// longest start, a Shift_JIS pair the code page lacks is both its bytes,
// and a character the target lacks is one substitute however long it is.
TEST(CodePage, OneSubstitutePerBadSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        const char *from, *to;
        std::string expected;
    };
    const std::string kFffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"lone high surrogate, LE",
         std::string("a\0\x00\xD8"
                     "b\0c\0",
                     8),
         "UTF-16LE", "UTF-8", "a" + kFffd + "bc"},
        {"lone low surrogate, LE",
         std::string("a\0\x00\xDC"
                     "b\0",
                     6),
         "UTF-16LE", "UTF-8", "a" + kFffd + "b"},
        {"lone high surrogate, BE", std::string("\0a\xD8\x00\0b\0c", 8), "UTF-16BE", "UTF-8",
         "a" + kFffd + "bc"},
        {"odd last byte", std::string("a\0b", 3), "UTF-16LE", "UTF-8", "a" + kFffd},
        {"cut-off UTF-8 character",
         "a\xE2\x82"
         "b",
         "UTF-8", "CP932", "a?b"},
        {"two invalid bytes", "\xC0\x80x", "UTF-8", "CP932", "??x"},
        {"cut-off four-byte character", "\xF0\x9F\x98x", "UTF-8", "CP932", "?x"},
        {"IPA the target lacks",
         "a\xC9\x99"
         "b\xCB\x88"
         "c",
         "UTF-8", "CP932", "a?b?c"},
        {"emoji the target lacks",
         "a\xF0\x9F\x98\x80"
         "b",
         "UTF-8", "CP932", "a?b"},
        {"Shift_JIS pair it lacks", "\x85\x40x", "CP932", "UTF-8", kFffd + "x"},
        {"Shift_JIS lead before ASCII", "\x82 x\x82\xA0", "CP932", "UTF-8",
         kFffd + " x\xE3\x81\x82"},
        {"substitute in UTF-16",
         "a\xFF"
         "b",
         "UTF-8", "UTF-16LE",
         std::string("a\0\xFD\xFF"
                     "b\0",
                     6)},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertText(c.bytes, c.from, c.to), c.expected) << c.name;
}
