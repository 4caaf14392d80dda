// The facts the session puts beside each entry on view: the band of the
// result's headword (a form row's base), the IPA of the clicked word in the
// use its sentence gives it (through the shipped tagger), the same for an
// entry walked to in the history (no sentence: every pronunciation of a
// heteronym) and for an entry put on view directly.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ReadingSession.h"
#include "app/SenseContext.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::app {
namespace {

class NoBoxes : public history::HistoryWindow {
  public:
    void ShowMessage(const std::string&, const std::string&) override {}
    void ReportError(const std::string&) override {}
};

class SessionWordFactsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        support::MakeDictionary(dir.Path() + "qmtDICEJ",
                                {{"read", "[v] /ɹid/\r\n1. 読む"},
                                 {"take", "[v] /teɪk/\r\n1. 取る"},
                                 {"took", "took → take（過去形）\r\n[v] /teɪk/\r\n1. 取る"}});
        support::MakeDictionary(dir.Path() + "qmtDICEE", {{"take", "to get hold of"}});
        dir.Write("word-frequency.tsv",
                  "#bands\t5.0\t4.2\t3.3\t2.5\n#floor\t2.0\nread\t55\ntake\t59\ntook\t36\n");
        dir.Write("cmudict-pronunciations.tsv", "read\t\tr eh1 d\ntook\t\tt uh1 k\n");
        std::filesystem::create_symlink(YOMITOR_TAGGER_MODEL_FILE,
                                        dir.Path() + "english-ewt.model");
        // espeak-ng is not asked here: the tables hold every word.
        session.SetWordFacts(std::make_shared<wordfacts::WordFactsSource>(
            dir.Path(),
            std::make_unique<wordfacts::SynthesizerPronouncer>("/nonexistent/espeak-ng")));
    }
    PopupEntry Click(const std::string& text, size_t caret, bool keep = false) {
        const ClickedText click{text, caret, history::LineBreaks::InsideSentences, "story.txt"};
        auto entry = session.LookUp(ReadingSession::WordAt(click), ReadingSession::ContextOf(click),
                                    {false, false, keep});
        EXPECT_TRUE(entry) << text;
        return entry ? *entry : PopupEntry{};
    }

    support::TempFolder dir;
    NoBoxes boxes;
    ReadingSession session{dir.Path(), boxes,
                           MakeSenseContextStep(dir.Path(), ShippedAnalysis(dir.Path()))};
};

TEST_F(SessionWordFactsTest, AClickShowsTheBandOfTheHeadwordAndTheSoundOfTheWordInItsUse) {
    const PopupEntry past = Click("I read it yesterday.", 3);
    EXPECT_EQ(past.facts.stars, "★★★★★");
    EXPECT_EQ(past.facts.ipa, "rɛd");
    EXPECT_EQ(past.facts.ipaSource, wordfacts::IpaSource::Heteronym);
    EXPECT_EQ(session.EntryOnView().facts, past.facts);

    EXPECT_EQ(Click("Please read it.", 8).facts.ipa, "riːd");

    const PopupEntry took = Click("He took the bus.", 4);
    EXPECT_EQ(took.facts.bandWord, "take");  // the form row's base, not "took" (3.6)
    EXPECT_EQ(took.facts.stars, "★★★★★");
    EXPECT_EQ(took.facts.ipa, "tʊk");  // the word's own sound, not its base's
    EXPECT_EQ(took.facts.ipaSource, wordfacts::IpaSource::Cmudict);

    const PopupEntry take = Click("Take it.", 1);
    EXPECT_EQ(take.facts.ipa, "teɪk");
    EXPECT_EQ(take.facts.ipaSource, wordfacts::IpaSource::Freedict);
}

TEST_F(SessionWordFactsTest, AnEntryFromTheHistoryOrPutOnViewHasItsFactsToo) {
    Click("I read it yesterday.", 3, true);
    Click("He took the bus.", 4, true);
    const auto back =
        session.WalkHistory(history::HistoryMove::ShowOlder, "took", {false, false, true});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entry.word, "read");
    EXPECT_EQ(back->entry.facts.ipa, "riːd, rɛd");  // no sentence: both
    EXPECT_EQ(back->entry.facts.stars, "★★★★★");

    PopupEntry typed = session.EntryOnView();
    typed.word = "took";
    typed.text = "took\r\ntook → take（過去形）\r\n1. 取る\r\n\r\n";
    session.PutOnView(typed);
    EXPECT_EQ(session.EntryOnView().facts.bandWord, "take");
    EXPECT_EQ(session.EntryOnView().facts.ipa, "tʊk");

    session.SetWordFacts(nullptr);
    session.PutOnView(typed);
    EXPECT_EQ(session.EntryOnView().facts, wordfacts::WordFacts{});
}

}  // namespace
}  // namespace yomitor::app
