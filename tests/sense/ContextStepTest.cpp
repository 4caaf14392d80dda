// Tests of the context step on real dictionary files made here: the phrase
// around the click asked of the dictionary and shown first, the base form
// the suffix rules miss, a name's reading and the English-English entry
// before a near word, the use line; without a sentence, the order without
// context.
#include <gtest/gtest.h>

#include <cctype>

#include "SenseFixtures.h"
#include "lookup/LookupDriver.h"
#include "sense/ContextStep.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::sense {
namespace {

using testing::FixedAnalysis;
using testing::TaggedWord;

class SenseContextStep : public ::testing::Test {
  protected:
    void SetUp() override {
        support::MakeDictionary(choice_.englishJapanesePath,
                                {{"gave", "gave → give（過去形）\r\n[v]\r\n与える"},
                                 {"give", "[v]\r\n与える"},
                                 {"give up", "[n]\r\n降参\r\n[v]\r\n諦める"},
                                 {"up", "[adv, prep] 上へ"},
                                 {"it", "[pron] それ"},
                                 {"called", "[n]\r\n所謂 [いわゆる]"},
                                 {"call", "[n]\r\n呼び出し\r\n[v]\r\n呼ぶ"},
                                 {"Starbucks", "[pn]\r\nスターバックス"},
                                 {"behave", "[v]\r\n振る舞う"},
                                 {"@Starbuck", "[pn]\r\nスターバック (人名)"},
                                 {"be", "[v]\r\nある"}});
        support::MakeDictionary(choice_.englishEnglishPath, {{"behalf", "n 1: as the agent of"},
                                                             {"give up", "v 1: stop trying"}});
    }

    // What the popup shows for the word clicked in the sentence, tagged so.
    ContextResult Click(const std::string& sentence, const std::string& word,
                        std::vector<TaggedWord> tags, bool englishEnglish = false) {
        const FixedAnalysis analysis(std::move(tags));
        DictionaryChoice choice = choice_;
        choice.englishEnglish = englishEnglish;
        const std::string designed = lookup::LookUpWord(
            word, choice.englishJapanesePath, choice.englishEnglishPath, englishEnglish, false);
        std::string lower = sentence;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find(word);
        return ContextStep(analysis).Order(designed, word, ClickedSentence{sentence, at}, choice);
    }

    support::TempFolder folder_;
    DictionaryChoice choice_{folder_ / "qmtDICEJ", folder_ / "qmtDICEE", false};
};

const std::vector<TaggedWord> kGaveItUp = {{"He", "PRON", "PRP"},
                                           {"gave", "VERB", "VBD"},
                                           {"it", "PRON", "PRP"},
                                           {"up", "ADP", "RP"},
                                           {".", "PUNCT", "."}};

TEST_F(SenseContextStep, APhraseAroundTheClickComesFirst) {
    for (const char* clicked : {"gave", "up"}) {
        const ContextResult shown = Click("He gave it up.", clicked, kGaveItUp);
        EXPECT_TRUE(shown.text.starts_with("give up\r\n[v]\r\n諦める\r\n[n]\r\n降参\r\n\r\n"))
            << shown.text;
        EXPECT_EQ(shown.useNote, "熟語として");
        // The word's own entries follow.
        EXPECT_NE(shown.text.find(std::string(clicked) + "\r\n"), std::string::npos) << shown.text;
    }
    const ContextResult english = Click("He gave it up.", "up", kGaveItUp, true);
    EXPECT_TRUE(english.text.starts_with("give up\r\nv 1: stop trying\r\n\r\n")) << english.text;
    EXPECT_EQ(english.useNote, "as a phrase");
}

TEST_F(SenseContextStep, WithoutASentenceNoPhraseIsAsked) {
    const std::string designed = lookup::LookUpWord("gave", choice_.englishJapanesePath,
                                                    choice_.englishEnglishPath, false, false);
    const FixedAnalysis analysis(kGaveItUp);
    const ContextResult shown =
        ContextStep(analysis).Order(designed, "gave", std::nullopt, choice_);
    EXPECT_TRUE(shown.text.starts_with("gave\r\ngave → give")) << shown.text;
    EXPECT_EQ(shown.text.find("give up"), std::string::npos);
}

TEST_F(SenseContextStep, TheBaseFormTheRulesMissIsAskedFor) {
    // The rules try "cal" for "called", never "call".
    const ContextResult shown =
        Click("They called me.", "called",
              {{"They", "PRON", "PRP"}, {"called", "VERB", "VBD"}, {"me", "PRON", "PRP"}});
    EXPECT_TRUE(shown.text.starts_with("call\r\n[v]\r\n呼ぶ\r\n[n]\r\n呼び出し\r\n\r\ncalled\r\n"))
        << shown.text;
    EXPECT_EQ(shown.useNote, "動詞として");
}

TEST_F(SenseContextStep, ANameOrTheEnglishEnglishEntryBeforeANearWord) {
    // "Starbuck": the dictionary has only "Starbucks" (a prefix match).
    const ContextResult name = Click("Starbuck spoke.", "starbuck",
                                     {{"Starbuck", "PROPN", "NNP"}, {"spoke", "VERB", "VBD"}});
    EXPECT_TRUE(name.text.starts_with("Starbuck\r\n[pn]\r\nスターバック (人名)\r\n\r\n"))
        << name.text;
    EXPECT_NE(name.text.find("Starbucks\r\n"), std::string::npos) << name.text;
    // Written in lower case it is no name.
    const ContextResult word =
        Click("a starbuck spoke.", "starbuck",
              {{"a", "DET", "DT"}, {"starbuck", "NOUN", "NN"}, {"spoke", "VERB", "VBD"}});
    EXPECT_EQ(word.text.find("スターバック (人名)"), std::string::npos) << word.text;
    // "behalf": only near words in English-Japanese, an entry in English-English.
    const ContextResult behalf =
        Click("On behalf of us.", "behalf",
              {{"On", "ADP", "IN"}, {"behalf", "NOUN", "NN"}, {"of", "ADP", "IN"}});
    EXPECT_TRUE(behalf.text.starts_with("behalf\r\n（英英辞典）\r\nn 1: as the agent of\r\n\r\n"))
        << behalf.text;
}

TEST_F(SenseContextStep, AResultThatIsNoRunOfEntriesIsShownAsItIs) {
    const FixedAnalysis analysis(kGaveItUp);
    const ContextResult shown = ContextStep(analysis).Order(
        "no entries here", "gave", ClickedSentence{"He gave it up.", 3}, choice_);
    EXPECT_EQ(shown.text, "no entries here");
    EXPECT_EQ(shown.useNote, "");
    // A user's entry with an empty line inside reads as a second entry
    // headed by a line of text: the result is not taken apart.
    const std::string user = "gave\r\n[v]\r\n与えた\r\n\r\n例: 彼はそれをあげた\r\nあげた\r\n\r\n";
    EXPECT_EQ(ContextStep(analysis)
                  .Order(user, "gave", ClickedSentence{"He gave it up.", 3}, choice_)
                  .text,
              user);
}

}  // namespace
}  // namespace yomitor::sense
