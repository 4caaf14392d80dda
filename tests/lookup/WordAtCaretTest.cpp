// Tests of the word at the caret: window cut, lower-casing, hyphenated line
// breaks and the byte-wise letter rule.
#include <gtest/gtest.h>

#include <string>

#include "lookup/WordAtCaret.h"

namespace yomitor::lookup {
namespace {

struct Case {
    std::string text;
    std::ptrdiff_t caret;
    std::string word;
    const char* what;
};

void ExpectWords(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractWordAt(c.text, c.caret), c.word) << c.what << ": caret " << c.caret;
    }
}

TEST(LookupWordAtCaret, CaretAroundWords) {
    ExpectWords({
        {"the cat", 4, "cat", "right before the first letter"},
        {"the cat", 3, "the", "right after the last letter"},
        {"the cat", 5, "cat", "inside the word"},
        {"the cat", 0, "the", "position 0 before a word"},
        {"the cat", 7, "cat", "very end of the text"},
        {"a  b", 2, "", "between two spaces"},
        {"", 0, "", "empty text"},
        {"  ", 1, "", "spaces only"},
        {"x", 0, "x", "one letter, caret before"},
        {"x", 1, "x", "one letter, caret after"},
        {"hello, world.", 6, "", "between comma and space"},
        {"hello, world.", 12, "world", "before the full stop"},
    });
}

TEST(LookupWordAtCaret, LowerCasing) {
    ExpectWords({
        {"The end", 1, "the", "capital first letter"},
        {"NASA said", 2, "nasa", "all capitals"},
        {"McDonald", 4, "mcdonald", "mixed case"},
        {"[Z]", 1, "z", "Z is a letter, the brackets are not"},
        {"@`{", 1, "", "bytes next to A-Z and a-z are no letters"},
    });
}

TEST(LookupWordAtCaret, NonLettersEndWords) {
    ExpectWords({
        {"abc123", 1, "abc", "digits after"},
        {"abc123", 4, "", "between two digits"},
        {"abc123", 3, "abc", "right after the letters"},
        {"don't", 1, "don", "before the apostrophe"},
        {"don't", 4, "t", "after the apostrophe"},
        {"well-known", 2, "well", "hyphen inside a line, left side"},
        {"well-known", 6, "known", "hyphen inside a line, right side"},
        {"one\r\ntwo", 3, "one", "CR after the word"},
        {"one\r\ntwo", 5, "two", "LF before the word"},
        {"tab\tstop", 4, "stop", "tab"},
        {std::string("a\x7f"
                     "b",
                     3),
         1, "a", "DEL"},
    });
}

TEST(LookupWordAtCaret, HyphenatedLineBreak) {
    const std::string text = "the inter-\r\nnational day";
    ExpectWords({
        {text, 6, "international", "caret on 'inter'"},
        // The three removed bytes were among the 15 cut after the caret.
        {text, 4, "internationa", "caret before 'inter'"},
        {"co-\r\nop is", 1, "coop", "caret on 'co'"},
        // The split index is not moved for the three removed bytes.
        {"co-\r\nop is", 5, "is", "caret right before 'op'"},
        {"co-\r\nop is", 6, "is", "caret inside 'op'"},
        {"co-\r\nop is", 7, "is", "caret right after 'op'"},
        {"co-\r\nop", 6, "", "split beyond the joined window's end"},
        {"co-\r\nop", 5, "", "split at the joined window's end"},
        {"a--\r\n\r\nb", 1, "a", "bytes that meet by a removal are not removed"},
        {"well-\nknown", 2, "well", "a hyphen before a bare LF joins nothing"},
    });
}

TEST(LookupWordAtCaret, WindowCut) {
    const std::string twenty = "abcdefghijklmnopqrst";
    ExpectWords({
        {twenty, 2, "abcdefghijklmnopq", "2 before and 15 after the caret"},
        {twenty, 20, "fghijklmnopqrst", "15 before the caret at the end"},
        {twenty, 10, twenty, "the whole word fits"},
        {"x " + twenty, 18, "bcdefghijklmnopqrst", "left edge cuts inside the word"},
    });
    const std::string longWord(200, 'q');
    EXPECT_EQ(ExtractWordAt(longWord, 100), std::string(30, 'q'));
}

TEST(LookupWordAtCaret, DoubleByteNeighbours) {
    // Shift_JIS: 0x83 0x41 is katakana A, whose trail byte is 'A'; 0x82 0xA0
    // is hiragana a, whose trail byte is no letter.
    const std::string katakanaA = "\x83\x41";
    const std::string hiraganaA = "\x82\xa0";
    ExpectWords({
        {katakanaA + "pple", 3, "apple", "trail byte in A-Z lends a letter"},
        {std::string("\x83\x61") + "x", 2, "ax", "trail byte in a-z lends a letter"},
        {hiraganaA + "pple", 3, "pple", "trail byte above 0x7f lends nothing"},
        {"word" + katakanaA, 2, "word", "a double-byte character after a word adds nothing"},
        {katakanaA, 2, "a", "the caret right after the character"},
        {katakanaA, 1, "a", "the caret between lead and trail byte"},
    });
}

TEST(LookupWordAtCaret, CaretOutsideTheText) {
    ExpectWords({
        {"cat", -5, "cat", "negative caret taken as 0"},
        {"cat", 99, "cat", "caret past the end taken as the end"},
        {"", 3, "", "empty text, caret past the end"},
    });
}

TEST(LookupCaretWindow, CutsAndLowerCases) {
    const std::string text = "0123456789ABCDEFGHIJ0123456789abcdefghij";
    const CaretWindowCut cut = CaretWindow(text, 20);
    EXPECT_EQ(cut.window, "56789abcdefghij0123456789abcde");
    EXPECT_EQ(cut.splitIndex, 15);

    const CaretWindowCut start = CaretWindow(
        "AB\xc1"
        "C",
        0);
    EXPECT_EQ(start.window,
              "ab\xc1"
              "c");
    EXPECT_EQ(start.splitIndex, 0);

    const CaretWindowCut end = CaretWindow("Hi", 2);
    EXPECT_EQ(end.window, "hi");
    EXPECT_EQ(end.splitIndex, 2);
}

TEST(LookupIsWordLetter, OnlyAToZ) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(IsWordLetter(static_cast<unsigned char>(byte)), byte >= 'a' && byte <= 'z')
            << byte;
    }
}

}  // namespace
}  // namespace yomitor::lookup
