// Tests of the FreeDict English-Japanese entry parser and its popup text.
#include <gtest/gtest.h>

#include "dictionaries/FreedictFormat.h"

namespace yomitor::dictionaries {
namespace {

// The pronunciation may stand between double slashes, single slashes or slashes with brackets, and
// the marks are stripped: "/[blast]/" gives "blast". Where two are given, as for "run", the first
// is taken. An entry without a pronunciation or part of speech gives an empty string there, not a
// failure.
TEST(DictbuildFreedictEntry, ExtractsHeadwordPronunciationAndPartOfSpeech) {
    struct Case {
        const char* text;
        const char* headword;
        const char* pronunciation;
        const char* pos;
    };
    const Case kCases[] = {
        {"run //ɹʊn// //ɹʌn// <v>\n走る\n", "run", "ɹʊn", "v"},
        {"bank //bæŋk// /[beɪŋk]/ <n>\n銀行\n", "bank", "bæŋk", "n"},
        {"Set //ˈsɛt// <pn>\nセト\n", "Set", "ˈsɛt", "pn"},
        {"120-cell /wˈɒn sˈɛl/ <n>\n正百二十胞体\n", "120-cell", "wˈɒn sˈɛl", "n"},
        {"above all /əbˌʌv ˈɔːl/\n何よりも\n", "above all", "əbˌʌv ˈɔːl", ""},
        {"a bad workman always blames his tools <proverb>\n弘法筆を選ばず\n",
         "a bad workman always blames his tools", "", "proverb"},
        {"blast /[blast]/ <suffix>\n細胞\n", "blast", "blast", "suffix"},
    };
    for (const auto& c : kCases) {
        auto entry = ParseFreedictEntry(c.text);
        ASSERT_TRUE(entry) << c.text;
        EXPECT_EQ(entry->headword, c.headword) << c.text;
        EXPECT_EQ(entry->pronunciation, c.pronunciation) << c.text;
        EXPECT_EQ(entry->partOfSpeech, c.pos) << c.text;
    }
}

// A number opens a sense only when Japanese text follows it. The "2." after 走る and the "3." alone
// on its line are leftovers, so they are dropped and the English after them joins the current
// sense. That gives three senses and not five.
TEST(DictbuildFreedictEntry, KeepsNumberedSensesAndDropsStraySubNumbers) {
    auto entry = ParseFreedictEntry(
        "run //ɹʌn// <v>\n1. 作動, 動く\nof a machine, to be operating normally\n2. 出馬\n"
        "to be a candidate\n3. 走る 2.\nto move quickly on two feet\n 3.\nto move quickly\n");
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->senses.size(), 3u);
    EXPECT_EQ(entry->senses[0].japanese, "作動, 動く");
    EXPECT_EQ(entry->senses[0].english,
              (std::vector<std::string>{"of a machine, to be operating normally"}));
    EXPECT_EQ(entry->senses[2].japanese, "走る");
    EXPECT_EQ(entry->senses[2].english,
              (std::vector<std::string>{"to move quickly on two feet", "to move quickly"}));
}

TEST(DictbuildFreedictEntry, UnnumberedEntryAndEntriesWithoutJapanese) {
    auto entry = ParseFreedictEntry(
        "able //ə.bl̩// <suffix>\nれる 2.\nable to be done\n 3.\nfit to be done\n");
    ASSERT_TRUE(entry);
    // Without a leading number the whole body is one sense, and its stray "2." and "3." do not
    // split it.
    ASSERT_EQ(entry->senses.size(), 1u);
    EXPECT_EQ(entry->senses[0].japanese, "れる");
    EXPECT_EQ(entry->senses[0].english.size(), 2u);

    // The line for the Japanese is blank here, and in the next case the headword is missing. An
    // entry needs both.
    EXPECT_FALSE(ParseFreedictEntry("ation //ˈeɪʃən// <suffix>\n \n-ation (suffix)\n"));
    EXPECT_FALSE(ParseFreedictEntry(" <n>\n猫\n"));
}

TEST(DictbuildFreedictFormat, OneHeadingPerPartOfSpeechAndShortSenses) {
    std::vector<FreedictEntry> entries = {
        *ParseFreedictEntry("study //ˈstʌdi// <n>\n1. 学習, 勉強\nmental effort\n2. 書斎\nroom\n"),
        *ParseFreedictEntry("study //ˈstʌdi// <v>\n勉強, 学ぶ\nto acquire knowledge\n"),
    };
    // The verb's heading leaves out the pronunciation because the noun's has just shown the same
    // one. Sense numbers appear where a part of speech has several senses, so the noun's two are
    // numbered and the verb's single one is not.
    EXPECT_EQ(FormatFreedictEntries(entries, 10, 10), (std::vector<std::string>{
                                                          "[n] /ˈstʌdi/",
                                                          "1. 学習, 勉強 (mental effort)",
                                                          "2. 書斎 (room)",
                                                          "[v]",
                                                          "勉強, 学ぶ (to acquire knowledge)",
                                                      }));
}

TEST(DictbuildFreedictFormat, CapsLinesJapaneseListsAndEnglish) {
    std::string text = "go <v>\n";
    for (int i = 1; i <= 12; ++i)
        text += std::to_string(i) + ". 行く\nsense " + std::to_string(i) + "\n";
    std::vector<FreedictEntry> entries = {*ParseFreedictEntry(text),
                                          *ParseFreedictEntry("go <n>\n碁\nboard game\n")};
    // Each part of speech keeps its heading and first sense: the verb's
    // twelve senses leave room for the noun's.
    auto lines = FormatFreedictEntries(entries, 8, 8);
    // Here the total of 8 lines decides. The noun needs two, its heading and one sense, which
    // leaves six for the verb: the heading and five of its twelve senses.
    EXPECT_EQ(lines, (std::vector<std::string>{"[v]", "1. 行く (sense 1)", "2. 行く (sense 2)",
                                               "3. 行く (sense 3)", "4. 行く (sense 4)",
                                               "5. 行く (sense 5)", "[n]", "碁 (board game)"}));
    // And no part more than its own cap.
    lines = FormatFreedictEntries(entries, 4, 16);
    // The first number caps each part of speech, heading included, so the verb gets its heading
    // and three senses. The result has six lines, well below the total of 16.
    EXPECT_EQ(lines, (std::vector<std::string>{"[v]", "1. 行く (sense 1)", "2. 行く (sense 2)",
                                               "3. 行く (sense 3)", "[n]", "碁 (board game)"}));

    auto many = *ParseFreedictEntry(
        "house <n>\n家, 家屋, お宅, 建物, 一戸建て, 住まい, 住宅, 宅\n"
        "a structure serving as an abode for one or more families living together\n");
    auto line = FormatFreedictEntries({many}, 8, 8).at(1);
    // The Japanese list is cut after six words: 住まい is the sixth and stays, 住宅 is the seventh and
    // goes. The English is shortened as well, and the dots before the closing parenthesis show it.
    EXPECT_EQ(line.find("住宅"), std::string::npos) << line;
    EXPECT_NE(line.find("住まい"), std::string::npos) << line;
    EXPECT_NE(line.find("...)"), std::string::npos) << line;
}

TEST(DictbuildFreedictFormat, LongPronunciationIsLeftOut) {
    auto entry =
        *ParseFreedictEntry("transistor radio /tɹanzˈɪstə ɹˈeɪdɪˌəʊ tɹanzˈɪstə/ <n>\nラジオ\n");
    // The heading stays without its pronunciation, which is dropped whole and not cut short. The
    // shorter one of "study" above is kept.
    EXPECT_EQ(FormatFreedictEntries({entry}, 8, 8).front(), "[n]");
}

}  // namespace
}  // namespace yomitor::dictionaries
