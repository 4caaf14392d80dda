// The tokenizer's cuts on a table of lines: each case lists the tokens it
// must give, joined by "|".
#include <gtest/gtest.h>

#include <string>

#include "sense/Tokenizer.h"
#include "tests/support/CodePageScope.h"

namespace yomitor::sense {
namespace {

std::string Cut(std::string_view line) {
    std::string out;
    for (const Token& t : Tokenize(line)) {
        if (!out.empty()) out += '|';
        out += line.substr(t.begin, t.end - t.begin);
    }
    return out;
}

struct Case {
    const char* line;
    const char* tokens;
};

TEST(Tokenizer, CutsAsTheTrainingDataDoes) {
    const Case kCases[] = {
        // Punctuation apart; runs of marks one token.
        {"I saw the saw.", "I|saw|the|saw|."},
        {"Well, (really) \"no\"!", "Well|,|(|really|)|\"|no|\"|!"},
        {"Wait... what?!", "Wait|...|what|?!"},
        {"Yes!!! I know -- sort of", "Yes|!!!|I|know|--|sort|of"},
        {"fine :) thanks", "fine|:)|thanks"},
        // Clitics off their host, also with the typeset apostrophe.
        {"I don't know", "I|do|n't|know"},
        {"I can't and won't", "I|ca|n't|and|wo|n't"},
        {"I'm sure you're right, we'll see", "I|'m|sure|you|'re|right|,|we|'ll|see"},
        {"Bush's plan", "Bush|'s|plan"},
        {"I\xE2\x80\x99m here, don\xE2\x80\x99t go", "I|\xE2\x80\x99m|here|,|do|n\xE2\x80\x99t|go"},
        {"the parents' house", "the|parents|'|house"},
        {"I cannot go, I dont know, gonna see", "I|can|not|go|,|I|do|nt|know|,|gon|na|see"},
        {"the 80's and o'clock and O'Brien", "the|80's|and|o'clock|and|O'Brien"},
        {"'s alone", "'s|alone"},
        // Quotes around a word.
        {"a 'normal' day", "a|'|normal|'|day"},
        {"\xE2\x80\x9CHello,\xE2\x80\x9D she said", "\xE2\x80\x9C|Hello|,|\xE2\x80\x9D|she|said"},
        // Hyphens: apart, except after a prefix or a single letter.
        {"a well-known fact", "a|well|-|known|fact"},
        {"an e-mail about non-profit re-read plans", "an|e-mail|about|non-profit|re-read|plans"},
        {"in the mid-1980s", "in|the|mid-1980s"},
        {"from 1969-1970", "from|1969|-|1970"},
        {"call 713-853-3989 or 345-9945", "call|713-853-3989|or|345-9945"},
        // Abbreviations keep their period, except the line's last.
        {"Dr. Smith met Mr. Jones in the U.S. on Dec. 15",
         "Dr.|Smith|met|Mr.|Jones|in|the|U.S.|on|Dec.|15"},
        {"George W. Bush, e.g. here", "George|W.|Bush|,|e.g.|here"},
        {"apples, pears, etc.", "apples|,|pears|,|etc|."},
        {"He lives in the U.S.", "He|lives|in|the|U.S|."},
        {"He left. She stayed.", "He|left|.|She|stayed|."},
        // Numbers keep inner separators, lose currency and units.
        {"It costs $1,500.50 or 3.5%", "It|costs|$|1,500.50|or|3.5|%"},
        {"at 7:30pm on 9/11", "at|7:30|pm|on|9/11"},
        {"in the 1970s and 66k", "in|the|1970s|and|66|k"},
        {"#1 and +44", "#|1|and|+44"},
        // Slashes and ampersands.
        {"and/or AT&T and B & B", "and|/|or|AT&T|and|B|&|B"},
        // Addresses whole, without the sentence's punctuation.
        {"See http://example.org/a-b.html, or www.example.com.",
         "See|http://example.org/a-b.html|,|or|www.example.com|."},
        {"Mail me at someone@example.com!", "Mail|me|at|someone@example.com|!"},
        {"(www.juancole.com)", "(|www.juancole.com|)"},
        // A file name after a space keeps its dot.
        {"the .doc file", "the|.doc|file"},
        // White space of every kind; nothing but white space.
        {"  two\twords\r\n", "two|words"},
        {"one\xC2\xA0two", "one|two"},
        {"", ""},
        {" \t ", ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(Cut(c.line), c.tokens) << c.line;
}

TEST(Tokenizer, TokensAreInOrderNonEmptyAndFreeOfWhiteSpace) {
    const std::string line = "  He said: \"I'll e-mail Dr. O'Neil (re: 3.5%)...\"  ";
    size_t last = 0;
    for (const Token& t : Tokenize(line)) {
        EXPECT_LT(t.begin, t.end);
        EXPECT_LE(last, t.begin);
        EXPECT_LE(t.end, line.size());
        for (size_t i = t.begin; i < t.end; ++i) EXPECT_NE(line[i], ' ');
        last = t.end;
    }
}

TEST(Tokenizer, ReadsShiftJisTrailBytesAsPartOfTheirCharacter) {
    const support::CodePageScope shiftJis("CP932");
    // "表" is 0x95 0x5C in Shift_JIS: its trail byte is ASCII '\', which
    // must not be cut off as punctuation; "ソ" (0x83 0x5C) likewise.
    const std::string line = "a \x95\x5C\x83\x5C b, c";
    EXPECT_EQ(Cut(line), "a|\x95\x5C\x83\x5C|b|,|c");
    // A lead byte at the very end, or before a byte that cannot follow it,
    // stays one letter of its own.
    EXPECT_EQ(Cut("word \x95"), "word|\x95");
    EXPECT_EQ(Cut("a\x95 b"), "a\x95|b");
}

TEST(Tokenizer, ReadsOtherBytesOfASingleByteCodePageAsLetters) {
    const support::CodePageScope latin1("ISO-8859-1");
    // "café," in ISO 8859-1: 0xE9 takes no byte along, the comma stands apart.
    EXPECT_EQ(Cut("caf\xE9, ok"), "caf\xE9|,|ok");
}

TEST(Tokenizer, KeepsWordsOfOtherScriptsWhole) {
    EXPECT_EQ(Cut("caf\xC3\xA9 na\xC3\xAFve"), "caf\xC3\xA9|na\xC3\xAFve");
    EXPECT_EQ(Cut("\xE6\x97\xA5\xE6\x9C\xAC\xE3\x80\x82"), "\xE6\x97\xA5\xE6\x9C\xAC|\xE3\x80\x82");
}

}  // namespace
}  // namespace yomitor::sense
