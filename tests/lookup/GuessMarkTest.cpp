// Tests of the guess mark's classifier: the first entry of a result text as
// the word itself, a rule's candidate, the word without a prefix, or a guess
// of the truncation and prefix-match fallbacks.
#include <gtest/gtest.h>

#include "lookup/GuessMark.h"

namespace yomitor::lookup {
namespace {

// A result text whose first block has the headword.
std::string ResultFirst(const std::string& headword) {
    return headword + "\r\nentry\r\n\r\nother\r\nentry\r\n\r\n";
}

TEST(LookupGuessMark, FirstEntryOrigins) {
    struct Case {
        const char* word;
        const char* firstHeadword;
        FirstEntryOrigin origin;
    };
    const Case kCases[] = {
        {"cat", "cat", FirstEntryOrigin::Word},
        {"london", "London", FirstEntryOrigin::Word},  // the queries ignore case
        {"took", "took", FirstEntryOrigin::Word},      // a form row is keyed by the word
        {"stopped", "stop", FirstEntryOrigin::Rule},
        {"flies", "fly", FirstEntryOrigin::Rule},
        {"knives", "knife", FirstEntryOrigin::Rule},
        {"happiness", "happy", FirstEntryOrigin::Rule},
        {"unhappy", "happy", FirstEntryOrigin::WithoutPrefix},
        {"unhappiness", "happy", FirstEntryOrigin::WithoutPrefix},
        {"redo", "do", FirstEntryOrigin::WithoutPrefix},
        {"dishonest", "honest", FirstEntryOrigin::WithoutPrefix},
        {"dave", "DA", FirstEntryOrigin::Guess},        // truncation
        {"stat", "S", FirstEntryOrigin::Guess},         // truncation
        {"tallest", "tall", FirstEntryOrigin::Guess},   // no candidate of the rules
        {"xyz", "xylophone", FirstEntryOrigin::Guess},  // prefix match
        {"unxyz", "xy", FirstEntryOrigin::Guess},       // the retry's own truncation
        {"took", "too", FirstEntryOrigin::Guess},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ClassifyFirstEntry(c.word, ResultFirst(c.firstHeadword)), c.origin)
            << c.word << " -> " << c.firstHeadword;
        EXPECT_EQ(IsGuess(c.word, ResultFirst(c.firstHeadword)),
                  c.origin == FirstEntryOrigin::Guess)
            << c.word;
    }
}

TEST(LookupGuessMark, APhraseShownFirstIsPassedOver) {
    // "gave it up": the phrase first, then the word's own entries.
    EXPECT_EQ(ClassifyFirstEntry("gave", "give up\r\nx\r\n\r\ngave\r\ny\r\n\r\n"),
              FirstEntryOrigin::Word);
    EXPECT_EQ(ClassifyFirstEntry("up", "give up\r\nx\r\n\r\nup\r\ny\r\n\r\n"),
              FirstEntryOrigin::Word);
    // A prefix match of several words is still a guess, and so is the near
    // word after it.
    EXPECT_TRUE(IsGuess("phillip", "Phillips curve\r\nx\r\n\r\nPhillips\r\ny\r\n\r\n"));
    EXPECT_TRUE(IsGuess("phillip", "Phillips curve\r\nx\r\n\r\n"));
}

TEST(LookupGuessMark, ABaseFormPutFirstIsNoGuessWhenTheWordFollows) {
    // The context step puts "call" (which the rules miss) before "called".
    EXPECT_EQ(ClassifyFirstEntry("called", "call\r\nx\r\n\r\ncalled\r\ny\r\n\r\n"),
              FirstEntryOrigin::Word);
    EXPECT_EQ(ClassifyFirstEntry("stopped", "stoppe\r\nx\r\n\r\nstop\r\ny\r\n\r\n"),
              FirstEntryOrigin::Rule);
    // Near words alone stay guesses.
    EXPECT_TRUE(IsGuess("dave", "DA\r\nx\r\n\r\nDAB\r\ny\r\n\r\n"));
}

TEST(LookupGuessMark, EmptyResultIsNoGuess) {
    EXPECT_EQ(ClassifyFirstEntry("cat", ""), FirstEntryOrigin::None);
    EXPECT_FALSE(IsGuess("cat", ""));
}

TEST(LookupGuessMark, OnlyTheFirstBlockCounts) {
    // The word's own entry first, a truncation-like headword after it.
    EXPECT_EQ(ClassifyFirstEntry("thing", "thing\r\nx\r\n\r\nth\r\ny\r\n\r\n"),
              FirstEntryOrigin::Word);
    EXPECT_EQ(FirstHeadword("thing\r\nx\r\n\r\n"), "thing");
}

}  // namespace
}  // namespace yomitor::lookup
