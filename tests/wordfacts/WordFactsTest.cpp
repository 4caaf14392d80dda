// The facts of a word beside its result: which headword the band is of,
// where the IPA comes from in which order, and espeak-ng's IPA for a word
// no table has (the real program, and a stand-in that counts its runs).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "import/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "wordfacts/EntryFacts.h"
#include "wordfacts/WordFacts.h"

namespace yomitor::wordfacts {
namespace {

// Entry blocks as the dictionaries give them: headword CR LF, text, CR LF CR LF.
std::string Result(std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::string result;
    for (const auto& [headword, body] : entries)
        result += std::string(headword) + "\r\n" + body + "\r\n\r\n";
    return result;
}

const std::string kTookResult =
    Result({{"took", "took → take（過去形）\r\n[v] /teɪk/\r\n1. 取る"}, {"tooks", "1. x"}});
const std::string kRunResult =
    Result({{"run", "[v] /ɹʌn/\r\n1. 走る\r\nEDICT:\r\n[n] 走り"}, {"run up", "1. 駆け上がる"}});

TEST(EntryFacts, TheBandIsOfTheFirstHeadwordOrItsBase) {
    EXPECT_EQ(FrequencyHeadword(kTookResult), "take");
    EXPECT_EQ(FrequencyHeadword(kRunResult), "run");
    EXPECT_EQ(FrequencyHeadword(Result({{"Tell", "1. x"}})), "tell");
    EXPECT_EQ(FrequencyHeadword(Result({{"give up", "1. あきらめる"}})), "");
    EXPECT_EQ(FrequencyHeadword(""), "");
}

TEST(EntryFacts, FreedictsPronunciationIsTakenOnlyFromTheWordsOwnEntry) {
    EXPECT_EQ(FreedictIpa(kRunResult, "run"), "ɹʌn");
    EXPECT_EQ(FreedictIpa(kRunResult, "RUN"), "ɹʌn");
    EXPECT_FALSE(FreedictIpa(kRunResult, "running"));  // the base's sound is not the form's
    EXPECT_FALSE(FreedictIpa(kTookResult, "took"));    // a form row holds its base's entry
    EXPECT_FALSE(FreedictIpa(Result({{"cat", "[n] 猫\r\nEDICT:\r\n[n] ねこ"}}), "cat"));
    EXPECT_EQ(FreedictIpa(Result({{"cat", "1. x"}, {"cat", "[n] /kæt/ 猫"}}), "cat"), "kæt");
}

// A stand-in for espeak-ng that answers "STAND-IN" for each clause and
// counts its runs in a file beside it.
std::string WriteStandIn(const std::string& folder) {
    const std::string path = folder + "espeak-ng";
    std::ofstream(path) << "#!/bin/sh\necho run >> '" << folder << "runs'\n"
                        << "printf '%s' \"$5\" | sed 's/.*/ STAND-IN/'\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

int Runs(const std::string& folder) {
    std::ifstream in(folder + "runs");
    int runs = 0;
    for (std::string line; std::getline(in, line);) ++runs;
    return runs;
}

SortedTable Table(const char* bytes) {
    auto table = SortedTable::FromBytes(bytes);
    EXPECT_TRUE(table);
    return std::move(*table);
}

TEST(WordFactsSource, TakesTheIpaFromHeteronymsFreedictCmudictThenEspeak) {
    support::TempFolder folder;
    const std::string standIn = WriteStandIn(folder.Path());
    WordFactsSource source(
        FrequencyTable::FromTable(Table("#bands\t5.0\t4.2\t3.3\t2.5\n#floor\t2.0\n"
                                        "read\t55\nrun\t56\ntake\t59\ntook\t55\n")),
        PronunciationTable(Table("read\t\tr eh1 d\nrun\t\tr ah1 n\nrunning\t\tr ah1.n ih0 ng\n"
                                 "took\t\tt uh1 k\n")),
        std::make_unique<SynthesizerPronouncer>(standIn));

    WordFacts took = source.FactsOf("took", kTookResult, "VBD");
    EXPECT_EQ(took.bandWord, "take");
    EXPECT_EQ(took.stars, "★★★★★");
    EXPECT_EQ(took.frequencyNote, "take: Zipf 5.9（上位 1,000 語）");
    EXPECT_EQ(took.ipa, "tʊk");
    EXPECT_EQ(took.ipaSource, IpaSource::Cmudict);

    WordFacts run = source.FactsOf("run", kRunResult, "VB");
    EXPECT_EQ(run.ipa, "ɹʌn");
    EXPECT_EQ(run.ipaSource, IpaSource::Freedict);
    EXPECT_EQ(source.FactsOf("running", kRunResult, "VBG").ipa, "ˈrʌnɪŋ");

    WordFacts read = source.FactsOf("read", Result({{"read", "[v] /ɹid/\r\n1. 読む"}}), "VBD");
    EXPECT_EQ(read.ipa, "rɛd");
    EXPECT_EQ(read.ipaSource, IpaSource::Heteronym);

    EXPECT_EQ(Runs(folder.Path()), 0);
    WordFacts rare = source.FactsOf("zyzzyva", Result({{"zyzzyva", "1. ゾウムシ"}}), "NN");
    EXPECT_EQ(rare.ipa, "STAND-IN");
    EXPECT_EQ(rare.ipaSource, IpaSource::Espeak);
    EXPECT_EQ(rare.stars, "☆");
    EXPECT_EQ(rare.frequencyNote, "zyzzyva: Zipf 2.0 未満（まれな語）");
    source.FactsOf("zyzzyva", {}, "");
    EXPECT_EQ(Runs(folder.Path()), 1);  // asked once a run of the program
}

TEST(WordFactsSource, WithoutTablesOrEspeakThereAreNoFacts) {
    support::TempFolder folder;
    WordFactsSource source(folder.Path(),
                           std::make_unique<SynthesizerPronouncer>("/nonexistent/espeak-ng"));
    const WordFacts facts = source.FactsOf("take", Result({{"take", "1. 取る"}}), "VB");
    EXPECT_EQ(facts, WordFacts{});
    EXPECT_EQ(SlashedIpa(""), "");
    EXPECT_EQ(SlashedIpa("teɪk"), "/teɪk/");
}

TEST(WordFactsSource, ReadsTheTablesBesideTheProgram) {
    WordFactsSource source(YOMITOR_VOICE_FOLDER "/", nullptr);
    const WordFacts facts = source.FactsOf("take", Result({{"take", "1. 取る"}}), "VB");
    EXPECT_EQ(facts.stars, "★★★★★");
    EXPECT_EQ(facts.ipa, "teɪk");
    EXPECT_EQ(facts.ipaSource, IpaSource::Cmudict);
}

TEST(SynthesizerPronouncer, TheRealProgramGivesIpaInOurStyle) {
    SynthesizerPronouncer espeak;
    auto ipa = espeak.Ipa("read");
    ASSERT_TRUE(ipa) << "espeak-ng is not installed (scripts/install-deps)";
    EXPECT_EQ(*ipa, "rˈiːd");
    auto words =
        SynthesizerIpaOfWords(import::FindExecutable("espeak-ng"), {"hello", "world", "a"});
    ASSERT_TRUE(words);
    ASSERT_EQ(words->size(), 3u);
    EXPECT_EQ((*words)[0], "həlˈoʊ");
    EXPECT_FALSE(espeak.Ipa("Not-a-word"));
    EXPECT_EQ(TidySynthesizerIpa("  ɹˈɐᵻ \n"), "rˈəɪ");
}

}  // namespace
}  // namespace yomitor::wordfacts
