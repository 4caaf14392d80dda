// Decoding a document's bytes into the system code page.
#include "import/DocumentText.h"

#include <gtest/gtest.h>

#include "files/CodePage.h"

namespace yomitor::import {
namespace {

std::string From(const char* utf8, const char* charset) { return files::ConvertText(utf8, "UTF-8", charset); }

TEST(ImportDocumentText, DecodesByMarkThenValidity) {
    const std::string kText = "日本語 text ①";
    struct Case {
        const char* name;
        const char* system;
        std::string bytes;
        std::string expected;
    };
    const Case kCases[] = {
        {"UTF-8 mark", "UTF-8", "\xEF\xBB\xBF" + kText, kText},
        {"UTF-16 LE mark", "UTF-8", "\xFF\xFE" + From(kText.c_str(), "UTF-16LE"), kText},
        {"UTF-16 BE mark", "UTF-8", "\xFE\xFF" + From(kText.c_str(), "UTF-16BE"), kText},
        {"UTF-8 on UTF-8", "UTF-8", kText, kText},
        {"Shift_JIS on UTF-8", "UTF-8", From(kText.c_str(), "CP932"), kText},
        {"Shift_JIS on Shift_JIS", "CP932", From(kText.c_str(), "CP932"), From(kText.c_str(), "CP932")},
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
        files::SetSystemCodePage(c.system);
        EXPECT_EQ(DecodeDocumentText(c.bytes), c.expected) << c.name;
    }
    files::SetSystemCodePage("UTF-8");
}

TEST(ImportDocumentText, LineEndsBecomeCrLf) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case kCases[] = {
        {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"a\n\r\nb\r", "a\r\n\r\nb\r\n"},
        {"", ""},           {"\r\r\n", "\r\n\r\n"}, {"no end", "no end"},
    };
    for (const Case& c : kCases) EXPECT_EQ(ToCrLf(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace yomitor::import
