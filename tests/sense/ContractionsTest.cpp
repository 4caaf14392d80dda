// Tests of the whole words of contractions' pieces: each clitic and first
// piece as the tokenizer cuts it, the click's own letters, and the tokens
// that are no such piece.
#include <gtest/gtest.h>

#include "sense/Contractions.h"

namespace yomitor::sense {
namespace {

TEST(SenseContractions, TheWholeWordOfAPiece) {
    struct Case {
        const char* token;
        const char* word;  // what the click takes
        const char* xpos;
        const char* next;
        const char* whole;
    };
    const Case cases[] = {
        // Clitics: the click takes the letters after the apostrophe.
        {"'s", "s", "VBZ", "a", "is"},
        {"\u2019s", "s", "VBZ", "a", "is"},
        {"'S", "s", "VBZ", "", "is"},
        {"'s", "s", "VBZ", "been", "has"},
        {"'s", "s", "VBZ", "got", "has"},
        {"'s", "s", "PRP", "go", "us"},
        {"'s", "s", "POS", "car", ""},
        {"'re", "re", "VBP", "", "are"},
        {"'m", "m", "VBP", "", "am"},
        {"'ve", "ve", "VBP", "", "have"},
        {"'ll", "ll", "MD", "", "will"},
        {"'d", "d", "MD", "", "would"},
        {"'d", "d", "VBD", "", "had"},
        {"n't", "t", "RB", "", "not"},
        // First pieces: the click takes the letters before the apostrophe,
        // or a fused word whole.
        {"wo", "won", "MD", "n't", "will"},
        {"ca", "can", "MD", "n't", "can"},
        {"did", "didn", "VBD", "n't", "did"},
        {"is", "isn", "VBZ", "n't", "is"},
        {"gon", "gonna", "VBG", "na", "going"},
        {"wan", "wanna", "VBP", "na", "want"},
        {"got", "gotta", "VBD", "ta", "got"},
        {"can", "cannot", "MD", "not", "can"},
        // No piece: a word the click takes as it is, or no word of letters.
        {"wan", "wan", "JJ", "smile", ""},
        {"won", "won", "VBD", "", ""},
        {"e-mail", "e", "NN", "", ""},
        {"U.S.", "u", "NNP", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordOfContraction(c.token, c.word, c.xpos, c.next), c.whole)
            << c.token << " of " << c.word;
    }
}

}  // namespace
}  // namespace yomitor::sense
