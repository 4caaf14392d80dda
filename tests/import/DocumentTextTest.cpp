// Decoding a document's bytes into the system code page.
#include <gtest/gtest.h>

#include "files/CodePage.h"
#include "import/DocumentText.h"
#include "import/HtmlText.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

// The result can hold zero bytes, as UTF-16 does, because it carries its own length; the input
// ends at its first zero byte.
std::string From(const char* utf8, const char* charset) {
    return files::ConvertText(utf8, "UTF-8", charset);
}

TEST(ImportDocumentText, DecodesByMarkThenValidity) {
    // The circled digit is in CP932 but not in the JIS X 0208 set, so these cases need the CP932
    // table and not a stricter Shift_JIS one.
    const std::string kText = "日本語 text ①";
    struct Case {
        const char* name;
        const char* system;
        std::string bytes;
        // In the code page named by system, not always UTF-8: the same text is expected as CP932
        // bytes when the system is CP932.
        std::string expected;
    };
    // A mark decides first and is dropped, so a file holding nothing else gives empty text. Bytes
    // that fit no candidate come back unchanged.
    const Case kCases[] = {
        {"UTF-8 mark", "UTF-8", "\xEF\xBB\xBF" + kText, kText},
        {"UTF-16 LE mark", "UTF-8", "\xFF\xFE" + From(kText.c_str(), "UTF-16LE"), kText},
        {"UTF-16 BE mark", "UTF-8", "\xFE\xFF" + From(kText.c_str(), "UTF-16BE"), kText},
        {"UTF-8 on UTF-8", "UTF-8", kText, kText},
        {"Shift_JIS on UTF-8", "UTF-8", From(kText.c_str(), "CP932"), kText},
        {"Shift_JIS on Shift_JIS", "CP932", From(kText.c_str(), "CP932"),
         From(kText.c_str(), "CP932")},
        {"UTF-8 on Shift_JIS", "CP932", kText, From(kText.c_str(), "CP932")},
        {"UTF-8 mark on Shift_JIS", "CP932", "\xEF\xBB\xBF" + kText, From(kText.c_str(), "CP932")},
        {"UTF-16 on Shift_JIS", "CP932", "\xFF\xFE" + From(kText.c_str(), "UTF-16LE"),
         From(kText.c_str(), "CP932")},
        {"Latin-1 system keeps its bytes", "ISO-8859-1", "caf\xE9", "caf\xE9"},
        {"invalid in every code page", "UTF-8", "\x80\xFF\xFE\xFD", "\x80\xFF\xFE\xFD"},
        {"empty", "UTF-8", "", ""},
        {"mark only", "UTF-8", "\xEF\xBB\xBF", ""},
    };
    for (const Case& c : kCases) {
        // Set before decoding, since the result depends on it. The table above names its charsets
        // outright, so it can be built beforehand.
        support::CodePageScope codePage(c.system);
        EXPECT_EQ(DecodeDocumentText(c.bytes), c.expected) << c.name;
    }
}

// On a UTF-8 system, exactly the byte strings that iconv takes for UTF-8
// stay as they are; the others go on to Shift_JIS when that fits.
TEST(ImportDocumentText, Utf8ValidityAgreesWithIconv) {
    files::SetSystemCodePage("UTF-8");
    // The samples sit on both sides of UTF-8's limits: overlong forms, surrogates, code points
    // past U+10FFFF and sequences cut short, some after a run of ASCII. Literals are split where a
    // following letter such as "a" would be read as part of the hex escape.
    const std::string kSamples[] = {
        "plain ascii, longer than eight bytes",
        "\xC2\xA9",
        "\xC0\xAF",
        "\xC1\xBF",
        "\xE0\x80\xAF",
        "\xE0\xA0\x80",
        "\xED\x9F\xBF",
        "\xED\xA0\x80",
        "\xEF\xBF\xBF",
        "\xF0\x8F\xBF\xBF",
        "\xF0\x90\x80\x80",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xE3\x81",
        "abcdefgh\xE3\x81",
        "\x80",
        "\xE3\x81\x82"
        "abcdefghij",
        "\x82\xA0",
        "\x88\x9F\x82\xA0"
        "abc",
    };
    for (const std::string& bytes : kSamples) {
        // Bytes valid in neither encoding keep this starting value, and so do those valid in
        // UTF-8, even if CP932 would accept them too.
        std::string expected = bytes;
        if (!files::IsValidIn(bytes, "UTF-8") && files::IsValidIn(bytes, "CP932"))
            expected = files::ConvertText(bytes, "CP932", "UTF-8");
        EXPECT_EQ(DecodeDocumentText(bytes), expected) << ::testing::PrintToString(bytes);
    }
}

// English text in Windows-1252 reads as such, on a UTF-8 and on a Shift_JIS
// system, though "\x92s" alone would pass for Shift_JIS; Japanese text in
// Shift_JIS still reads as Japanese.
TEST(ImportDocumentText, Windows1252EnglishIsToldFromShiftJis) {
    const std::string kJapanese = "日本語のテキストです。「引用」とカタカナ、ABC。";
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;  // what it reads as, in UTF-8
    };
    // Validity alone can't settle these: 0x92 is a CP932 lead byte and "s" (0x73) a possible trail
    // byte, so the pair would pass as one character.
    const Case kCases[] = {
        {"quotes between letters", "it\x92s done, we\x92re late", "it’s done, we’re late"},
        {"quotes and dashes", "\x93Yes\x94 \x96 he said\x85", "“Yes” – he said…"},
        {"Latin letters", "caf\xE9 na\xEFve", "café naïve"},
        {"Shift_JIS Japanese", From(kJapanese.c_str(), "CP932"), kJapanese},
        {"Shift_JIS katakana word in English", "a " + From("カタカナ", "CP932") + " word",
         "a カタカナ word"},
    };
    for (const char* system : {"UTF-8", "CP932"}) {
        support::CodePageScope codePage(system);
        for (const Case& c : kCases) {
            // Worked out inside the scope because it depends on the system code page. CP932 has no
            // "é", so there the test asks only that decoding agrees with Utf8ToSystem.
            const std::string expected = files::Utf8ToSystem(c.utf8);
            EXPECT_EQ(DecodeDocumentText(c.bytes), expected) << c.name << " on " << system;
        }
    }
}

// One bad code unit costs one character, not the rest of the document (nor
// the rest of a page's tags).
TEST(ImportDocumentText, ALoneSurrogateCostsOneCharacter) {
    files::SetSystemCodePage("UTF-8");
    // The length 2 is needed because the surrogate's first byte is zero and would end a plain
    // literal. A space follows instead of a low surrogate, so the unit stands alone and becomes
    // U+FFFD.
    const std::string page = "\xFF\xFE" + From("<p>before ", "UTF-16LE") +
                             std::string("\x00\xD8", 2) + From(" after</p><b>tag</b>", "UTF-16LE");
    EXPECT_EQ(DecodeDocumentText(page), "<p>before \xEF\xBF\xBD after</p><b>tag</b>");
    support::TempFolder folder;
    // The tags after the bad unit are still recognised. The closing paragraph tag adds no break
    // here, hence "aftertag".
    EXPECT_EQ(HtmlToText(folder.Write("page.html", page)), "before \xEF\xBF\xBD aftertag");
}

TEST(ImportDocumentText, LineEndsBecomeCrLf) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A CR joins only an LF right after it: "\r\r\n" is a lone CR and then a pair, giving two line
    // ends. The rows that start with a correct "\r\n" check that a lone CR or LF further on is
    // still converted.
    const Case kCases[] = {
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\n\r\nb\r", "a\r\n\r\nb\r\n"},
        {"", ""},
        {"\r\r\n", "\r\n\r\n"},
        {"no end", "no end"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\r\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r", "a\r\nb\r\n"},
        {"a\r\n\rb", "a\r\n\r\nb"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
    };
    for (const Case& c : kCases) EXPECT_EQ(ToCrLf(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace yomitor::import
