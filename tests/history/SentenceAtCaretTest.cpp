// The sentence around a click: where it begins and ends, line breaks,
// the reach, and Shift_JIS documents.
#include <gtest/gtest.h>

#include <string>

#include "files/CodePage.h"
#include "history/SentenceAtCaret.h"

namespace yomitor::history {
namespace {

// The caret on the first occurrence of `at` in the text, plus `offset`.
size_t CaretOn(const std::string& text, const std::string& at, size_t offset = 0) {
    const size_t found = text.find(at);
    EXPECT_NE(found, std::string::npos) << at;
    return found + offset;
}

class SystemCodePage : public ::testing::Test {
  protected:
    void TearDown() override { files::SetSystemCodePage("UTF-8"); }
};

TEST(SentenceAtCaret, FindsTheSentenceThatHoldsTheClickedWord) {
    struct Case {
        const char* name;
        std::string text;
        const char* at;  // the caret lies on its first occurrence
        size_t offset;
        const char* sentence;
    };
    const Case cases[] = {
        {"middle of a sentence", "First one. The cat sat on the mat. Last one.", "sat", 1,
         "The cat sat on the mat."},
        {"start of the document", "Cats purr softly. Dogs bark.", "Cats", 0, "Cats purr softly."},
        {"last sentence, no end mark", "One. Two three four", "three", 2, "Two three four"},
        {"caret right after the word, before its full stop", "Go now. See the cat. Then", "cat", 3,
         "See the cat."},
        {"across a line break", "He said the\r\nold man left. Next.", "old", 0,
         "He said the old man left."},
        {"a hyphen at a line end joins the word", "It was an inter-\r\nnational deal. Then",
         "inter", 1, "It was an international deal."},
        {"an empty line ends a heading", "A Title\r\n\r\nBody text here.", "Title", 0, "A Title"},
        {"after an empty line", "A Title\r\n  \r\nBody text here.", "Body", 0, "Body text here."},
        {"question and exclamation", "Why? Because it rains! Yes.", "rains", 0,
         "Because it rains!"},
        {"closing quotes belong to the sentence", "He said \"stop.\" Then she ran.", "stop", 0,
         "He said \"stop.\""},
        {"a full stop inside a number does not end it", "It costs 3.5 dollars. No.", "dollars", 0,
         "It costs 3.5 dollars."},
        {"Japanese full stop", "日本語の文です。The word here。次の文", "word", 0,
         "The word here。"},
        {"white space runs become one space", "Say  \t it\r\n\r\n", "it", 0, "Say it"},
        {"caret at the very end", "The end", "end", 3, "The end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SentenceAtCaret(c.text, CaretOn(c.text, c.at, c.offset)), c.sentence) << c.name;
}

// Where the clicked word begins in the sentence, so that a later step can
// tell the clicked occurrence from the others.
TEST(SentenceAtCaret, GivesTheClickedWordsOffsetInTheSentence) {
    struct Case {
        const char* name;
        std::string text;
        size_t caret;
        size_t offset;
    };
    const Case cases[] = {
        {"middle of a sentence", "First one. The cat sat.", 16, 4},
        {"the second of two occurrences", "The cat saw a cat.", 15, 14},
        {"caret right after the word", "See the cat.", 11, 8},
        {"after a run of white space", "Say  \t\r\n it now", 11, 4},
        {"second half of a word joined at a line end", "an inter-\r\nnational deal", 14, 3},
        {"first word, caret on its first letter", "Cats purr.", 0, 0},
    };
    for (const Case& c : cases) {
        const SentenceCut cut = CutSentenceAtCaret(c.text, c.caret);
        EXPECT_EQ(cut.sentence, SentenceAtCaret(c.text, c.caret)) << c.name;
        EXPECT_EQ(cut.wordOffset, c.offset) << c.name << ": " << cut.sentence;
    }
    EXPECT_EQ(CutSentenceAtCaret("   ", 1).wordOffset, std::string::npos);

    // Behind the cut mark of a long sentence.
    std::string text;
    for (int i = 0; i < 200; ++i) text += "word" + std::to_string(i) + " ";
    const SentenceCut cut = CutSentenceAtCaret(text, CaretOn(text, "word100", 2));
    ASSERT_TRUE(cut.sentence.starts_with("..."));
    EXPECT_EQ(cut.sentence.substr(cut.wordOffset, 8), "word100 ");
}

TEST(SentenceAtCaret, LinesCanBeSentencesOfTheirOwn) {
    const std::string entry = "take\r\n1. to get hold of\r\n2. to carry. Or move\r\n\r\n";
    EXPECT_EQ(SentenceAtCaret(entry, CaretOn(entry, "hold"), LineBreaks::EndSentences),
              "1. to get hold of");
    EXPECT_EQ(SentenceAtCaret(entry, CaretOn(entry, "move"), LineBreaks::EndSentences), "Or move");
    EXPECT_EQ(SentenceAtCaret(entry, CaretOn(entry, "take"), LineBreaks::EndSentences), "take");
    EXPECT_EQ(SentenceAtCaret(entry, CaretOn(entry, "hold")),
              "take 1. to get hold of 2. to carry.");
    // A year at a sentence's end still ends it.
    const std::string year = "It was 1984. Then it rained.";
    EXPECT_EQ(SentenceAtCaret(year, CaretOn(year, "rained")), "Then it rained.");
}

TEST(SentenceAtCaret, EmptyAndBlankTextsGiveNothing) {
    EXPECT_EQ(SentenceAtCaret("", 0), "");
    EXPECT_EQ(SentenceAtCaret("   \r\n\t", 3), "");
    EXPECT_EQ(SentenceAtCaret("abc", 99), "abc");  // past the end: taken as the end
}

TEST(SentenceAtCaret, ALongSentenceIsCutAtSpacesWithinTheReach) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "word" + std::to_string(i) + " ";
    const size_t caret = CaretOn(text, "word100");
    const std::string sentence = SentenceAtCaret(text, caret);
    ASSERT_TRUE(sentence.starts_with("...")) << sentence;
    ASSERT_TRUE(sentence.ends_with("...")) << sentence;
    EXPECT_NE(sentence.find("word100"), std::string::npos);
    EXPECT_LE(sentence.size(), 2 * kSentenceReach + 6);
    EXPECT_GE(sentence.size(), kSentenceReach);  // both sides are used, not only one
    // Every piece between the marks is a whole word of the text.
    const std::string inner = sentence.substr(3, sentence.size() - 6);
    size_t start = 0;
    while (start < inner.size()) {
        size_t space = inner.find(' ', start);
        if (space == std::string::npos) space = inner.size();
        const std::string piece = inner.substr(start, space - start);
        EXPECT_NE(text.find(" " + piece + " "), std::string::npos) << "half word " << piece;
        start = space + 1;
    }
}

TEST_F(SystemCodePage, ShiftJisDocumentsAreCutOnCharacters) {
    files::SetSystemCodePage("CP932");
    const auto sjis = [](const char* utf8) { return files::Utf8ToSystem(utf8); };
    // 。 is 0x81 0x42 and ！ 0x81 0x49 in Shift_JIS: their trail bytes are
    // letters, so a scan of single bytes would neither see the sentence end
    // nor leave the trail byte out of the word.
    const std::string text = sjis("前の文です。The cat slept well. 次！cat ran。終わり");
    EXPECT_EQ(SentenceAtCaret(text, CaretOn(text, "cat", 1)), sjis("The cat slept well."));
    EXPECT_EQ(SentenceAtCaret(text, CaretOn(text, "ran", 1)), sjis("cat ran。"));

    // The trail byte of "！" before "cat" is no letter of the word.
    const SentenceCut cut = CutSentenceAtCaret(text, CaretOn(text, "cat ran", 1));
    EXPECT_EQ(cut.sentence.substr(cut.wordOffset, 3), "cat");

    // A lead byte with no trail byte after it does not swallow the line break.
    const std::string broken = "The \x81\r\nword here.";
    EXPECT_EQ(SentenceAtCaret(broken, CaretOn(broken, "word")), "The \x81 word here.");

    // A long run of double-byte text: the reach's edge falls between the two
    // bytes of a character, and the cut must not.
    for (const size_t pad : {0u, 1u}) {
        std::string run;
        for (int i = 0; i < 200; ++i) run += sjis("語");
        const std::string longText = std::string(pad, 'x') + run + sjis("word here。");
        const std::string sentence = SentenceAtCaret(longText, CaretOn(longText, "word"));
        ASSERT_TRUE(sentence.starts_with("...")) << pad;
        EXPECT_TRUE(sentence.ends_with(sjis("word here。"))) << pad;
        EXPECT_TRUE(files::IsValidIn(sentence, "CP932")) << "split character, pad " << pad;
        EXPECT_EQ(files::SystemToUtf8(sentence).find("\uFFFD"), std::string::npos);
    }
}

TEST_F(SystemCodePage, Utf8CharactersAreNeverSplitAtTheReach) {
    // No space anywhere, so the cuts fall on the reach's edges themselves.
    std::string text;
    for (int i = 0; i < 200; ++i) text += "é";  // two bytes each
    text += "word";
    for (int i = 0; i < 150; ++i) text += "語";  // three bytes each
    for (const size_t shift : {0u, 1u, 2u}) {
        const std::string shifted = std::string(shift, '-') + text;
        const std::string sentence = SentenceAtCaret(shifted, CaretOn(shifted, "word"));
        EXPECT_TRUE(sentence.starts_with("...") && sentence.ends_with("...")) << shift;
        EXPECT_TRUE(files::IsValidUtf8(sentence)) << shift;
        EXPECT_NE(sentence.find("éword語"), std::string::npos) << shift;
    }
}

}  // namespace
}  // namespace yomitor::history
