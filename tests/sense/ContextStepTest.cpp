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
                                 {"be", "[v]\r\nある"},
                                 {"s", "[suffix]\r\n(regular plurals of nouns)"},
                                 {"is", "is → be（三人称単数現在）\r\n[v]\r\nある"},
                                 {"won", "won → win（過去形・過去分詞）\r\n[v]\r\n勝つ"},
                                 {"will", "[aux]\r\n～だろう"},
                                 {"gon", "[suffix]\r\n角形"},
                                 {"go", "[v]\r\n行く"},
                                 {"address", "[n]\r\n住所\r\n[v]\r\n宛てる"}});
        support::MakeDictionary(choice_.englishEnglishPath,
                                {{"behalf", "n 1: as the agent of"},
                                 {"give up", "v 1: stop trying"},
                                 {"addressed", "adj 1: marked with a destination"}});
    }

    // What the popup shows for the word clicked in the sentence, tagged so;
    // the click at the word's first occurrence from `from` on.
    ContextResult Click(const std::string& sentence, const std::string& word,
                        std::vector<TaggedWord> tags, bool englishEnglish = false,
                        size_t from = 0) {
        const FixedAnalysis analysis(std::move(tags));
        DictionaryChoice choice = choice_;
        choice.englishEnglish = englishEnglish;
        const std::string designed = lookup::LookUpWord(
            word, choice.englishJapanesePath, choice.englishEnglishPath, englishEnglish, false);
        std::string lower = sentence;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find(word, from);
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

TEST_F(SenseContextStep, ThePieceOfAContractionShowsTheWholeWordFirst) {
    struct Case {
        const char* sentence;
        const char* word;  // what the click takes
        size_t from;       // where the click is looked for
        std::vector<TaggedWord> tags;
        const char* first;  // the result's first lines
    };
    const Case cases[] = {
        {"It's here.",
         "s",
         2,
         {{"It", "PRON", "PRP"}, {"'s", "AUX", "VBZ"}, {"here", "ADV", "RB"}},
         "is\r\nis → be（三人称単数現在）\r\n"},
        {"I won't go.",
         "won",
         0,
         {{"I", "PRON", "PRP"}, {"wo", "AUX", "MD"}, {"n't", "PART", "RB"}, {"go", "VERB", "VB"}},
         "will\r\n[aux]\r\n"},
        {"I'm gonna go.",
         "gonna",
         0,
         {{"I", "PRON", "PRP"},
          {"'m", "AUX", "VBP"},
          {"gon", "VERB", "VBG"},
          {"na", "PART", "TO"},
          {"go", "VERB", "VB"}},
         "go\r\n[v]\r\n行く\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const ContextResult shown = Click(c.sentence, c.word, c.tags, false, c.from);
        EXPECT_TRUE(shown.text.starts_with(c.first)) << c.sentence << "\n" << shown.text;
        // The clicked letters' own entries follow.
        EXPECT_NE(shown.text.find(std::string("\r\n\r\n") +
                                  (std::string(c.word) == "gonna" ? "gon" : c.word) + "\r\n"),
                  std::string::npos)
            << shown.text;
    }
    // A possessive is no contraction: the clicked letters as they are.
    const ContextResult possessive =
        Click("John's car.", "s", {{"John", "PROPN", "NNP"}, {"'s", "PART", "POS"}}, false, 4);
    EXPECT_TRUE(possessive.text.starts_with("s\r\n[suffix]")) << possessive.text;
}

TEST_F(SenseContextStep, ANearWordTheTagMakesTheBaseIsNoNearWord) {
    // The rules reach "address" for "addressed" only as a near word; used
    // as a participle it is the word's base, shown first without the
    // English-English entry put before near words.
    const std::vector<TaggedWord> tags = {
        {"It", "PRON", "PRP"}, {"was", "AUX", "VBD"}, {"addressed", "VERB", "VBN"}};
    const ContextResult shown = Click("It was addressed.", "addressed", tags);
    EXPECT_TRUE(shown.text.starts_with("address\r\n[v]\r\n宛てる\r\n")) << shown.text;
    EXPECT_EQ(shown.text.find("（英英辞典）"), std::string::npos) << shown.text;
    // Tagged as an adjective it stays a near word.
    const ContextResult adjective =
        Click("It was addressed.", "addressed",
              {{"It", "PRON", "PRP"}, {"was", "AUX", "VBD"}, {"addressed", "ADJ", "JJ"}});
    EXPECT_TRUE(adjective.text.starts_with("addressed\r\n（英英辞典）\r\n")) << adjective.text;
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
