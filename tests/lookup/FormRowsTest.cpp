// Tests of the form row's first line: written as the dictionary sources hold
// it, read back from either system code page, and ordinary first lines never
// taken for one.
#include <gtest/gtest.h>

#include "files/CodePage.h"
#include "lookup/FormRows.h"

namespace yomitor::lookup {
namespace {

TEST(LookupFormRowLine, WrittenWithTheArrowAndTheDictionarysParentheses) {
    EXPECT_EQ(FormatFormRowLine("took", "take", "過去形", true), "took → take（過去形）");
    EXPECT_EQ(FormatFormRowLine("took", "take", "past tense", false), "took → take (past tense)");
}

TEST(LookupFormRowLine, ReadsBackFormBaseAndKind) {
    struct Case {
        std::string line;
        const char* form;
        const char* base;
        const char* kind;
    };
    const Case kCases[] = {
        {FormatFormRowLine("took", "take", "過去形", true), "took", "take", "過去形"},
        {FormatFormRowLine("passed", "pass", "過去形・過去分詞", true), "passed", "pass",
         "過去形・過去分詞"},
        {FormatFormRowLine("children", "child", "plural", false), "children", "child", "plural"},
        {"better → good (comparative)\r", "better", "good", "comparative"},
        // A kind with parentheses of its own stays whole.
        {"axes → axis (plural (of axis))", "axes", "axis", "plural (of axis)"},
        // Shift_JIS, as the history holds it on a Japanese system.
        {files::ConvertText("took → take（過去形）", "UTF-8", "CP932"), "took", "take", nullptr},
    };
    for (const Case& c : kCases) {
        auto parsed = ParseFormRowLine(c.line);
        ASSERT_TRUE(parsed) << c.line;
        EXPECT_EQ(parsed->form, c.form) << c.line;
        EXPECT_EQ(parsed->base, c.base) << c.line;
        if (c.kind != nullptr) {
            EXPECT_EQ(parsed->kind, c.kind) << c.line;
        }
    }
    auto sjis = ParseFormRowLine(files::ConvertText("took → take（過去形）", "UTF-8", "CP932"));
    ASSERT_TRUE(sjis);
    EXPECT_EQ(files::ConvertText(sjis->kind, "CP932", "UTF-8"), "過去形");
}

TEST(LookupFormRowLine, OrdinaryFirstLinesAreNoFormLines) {
    for (const char* line : {
             "[n] /ɹʌn/",
             "take",
             "",
             "took → take",                // no kind
             "took→take（過去形）",        // no spaces round the arrow
             "took → （過去形）",          // no base
             " → take（過去形）",          // no form
             "took → take（過去形）more",  // text after the kind
             "took → take（）",            // empty kind
             "took → take（過去形",        // unclosed
             "to-ok → take (past)",        // not letters
             "took -> take (past)",        // not the arrow
             "n 1: move fast → run (verb)",
         }) {
        EXPECT_FALSE(ParseFormRowLine(line)) << line;
    }
}

}  // namespace
}  // namespace yomitor::lookup
