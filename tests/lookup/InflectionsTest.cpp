// Tests of the inflection search: the candidate sequence of each suffix rule,
// the fallbacks, and the idiom statement, on real dictionary files.
#include <gtest/gtest.h>

#include "files/ComponentError.h"
#include "lookup/EntryQueries.h"
#include "lookup/Inflections.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::lookup {
namespace {

using support::DictionaryRow;
using support::MakeDictionary;
using support::RowsFor;
using support::TempFolder;

constexpr std::string_view kExactHead = "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"";
constexpr std::string_view kExactTail = "\" ORDER BY fld1";
constexpr std::string_view kPrefixHead = "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like \"";
constexpr std::string_view kPrefixTail = "%\" ORDER BY fld1";

// A statement as a short tag: "x" for the exact query of x, "x%" for the
// prefix query of x, "idioms" for the idiom statement; anything else as sent.
std::string Tag(const std::string& statement) {
    auto between = [&statement](std::string_view head, std::string_view tail) {
        return statement.substr(head.size(), statement.size() - head.size() - tail.size());
    };
    if (statement.starts_with(kExactHead) && statement.ends_with(kExactTail)) {
        return between(kExactHead, kExactTail);
    }
    if (statement.starts_with(kPrefixHead) && statement.ends_with(kPrefixTail)) {
        return between(kPrefixHead, kPrefixTail) + "%";
    }
    if (statement.starts_with("SELECT TOP 10 ")) return "idioms";
    return statement;
}

class LookupInflectionsTest : public ::testing::Test {
  protected:
    void Open(const std::vector<DictionaryRow>& rows) {
        const std::string path = folder_.Path() + "qmtDICEJ";
        MakeDictionary(path, rows);
        connection_.Open(storage::ConnectionString(path));
        connection_.SetStatementObserver(
            [this](const std::string& statement) { tags_.push_back(Tag(statement)); });
    }
    std::string Find(const std::string& word, bool withIdioms = false) {
        tags_.clear();
        std::string text = FindWithInflections(connection_, recordset_, word, withIdioms);
        EXPECT_FALSE(recordset_.IsOpen()) << word;
        return text;
    }

    TempFolder folder_;
    storage::Connection connection_;
    storage::Recordset recordset_;
    std::vector<std::string> tags_;
};

struct RuleCase {
    const char* word;
    std::vector<std::string> candidates;  // tried after the word itself, in order
};

const RuleCase kRuleCases[] = {
    {"stopped", {"stop"}},
    {"bigger", {"big"}},
    {"studied", {"study"}},
    {"happier", {"happy"}},
    {"flies", {"flie", "fly"}},
    {"knives", {"knive", "knive", "kniv", "knife", "knif"}},
    {"makes", {"make", "make", "mak"}},
    {"happily", {"happy"}},
    {"really", {"reall", "real"}},
    {"carefully", {"carefull", "careful", "care"}},
    {"simply", {"simple", "simpl", "simp"}},
    {"quickly", {"quickle", "quickl", "quick"}},
    {"surprisingly", {"surprise", "surpris", "surprie", "surpri"}},
    {"winningly", {"winne", "winn", "wine", "win"}},
    {"possibility", {"possible"}},
    {"activity", {"active", "activ"}},
    {"safety", {"safet", "safe"}},
    {"windy", {"wind"}},
    {"running", {"runo", "rune", "run"}},
    {"making", {"mako", "make", "mak"}},
    {"pianist", {"piano", "piane", "pian"}},
    {"players", {"player", "playo", "playe", "play"}},
    {"happiest", {"happy"}},
    {"beginnings", {"beginning", "begino", "begine", "begin"}},
    {"artists", {"artist", "arto", "arte", "art"}},
    {"happiness", {"happines", "happi", "happy"}},
    {"hopeless", {"hopeles", "hope"}},
    {"readable", {"read"}},
    {"agreements", {"agreement", "agree"}},
    {"payment", {"pay"}},
    {"comfortably", {"comfortable", "comfortabl", "comfortab"}},
    {"tallest", {"talo", "tale", "tal"}},
    {"thing", {"tho", "the", "th"}},
    {"bed", {"be", "b"}},
    {"sky", {"sk"}},
    {"ity", {}},
    // The empty letter before a short word counts as a vowel: no doubling.
    {"ing", {}},
    {"ers", {"er"}},
    {"abed", {"abe", "ab"}},
    {"cat", {}},
    {"cats", {"cat"}},
    {"go", {}},
};

// Every word is a headword here, so only its rule's candidates follow it:
// the fallbacks run only when nothing at all was found.
TEST_F(LookupInflectionsTest, CandidateSequenceOfEachRule) {
    std::vector<std::string> headwords;
    for (const auto& c : kRuleCases) headwords.push_back(c.word);
    Open(RowsFor(headwords));
    for (const auto& c : kRuleCases) {
        const std::string text = Find(c.word);
        std::vector<std::string> expected{c.word};
        expected.insert(expected.end(), c.candidates.begin(), c.candidates.end());
        EXPECT_EQ(tags_, expected) << c.word;
        EXPECT_TRUE(text.starts_with(std::string(c.word) + "\r\n" + c.word + " entry\r\n\r\n"))
            << c.word;
    }
}

// With the candidates as headwords, their entries follow the word's own in
// the order tried, twice when tried twice.
TEST_F(LookupInflectionsTest, EntriesOfEveryCandidateInOrderTried) {
    Open(RowsFor({"knives", "knive", "knife", "kniv", "thing", "the", "th"}));
    EXPECT_EQ(Find("knives"),
              "knives\r\nknives entry\r\n\r\n"
              "knive\r\nknive entry\r\n\r\n"
              "knive\r\nknive entry\r\n\r\n"
              "kniv\r\nkniv entry\r\n\r\n"
              "knife\r\nknife entry\r\n\r\n");
    EXPECT_EQ(Find("thing"),
              "thing\r\nthing entry\r\n\r\n"
              "the\r\nthe entry\r\n\r\n"
              "th\r\nth entry\r\n\r\n");
}

TEST_F(LookupInflectionsTest, CandidateFoundStopsTheFallbacks) {
    Open(RowsFor({"tale"}));
    EXPECT_EQ(Find("tallest"), "tale\r\ntale entry\r\n\r\n");
    EXPECT_EQ(tags_, (std::vector<std::string>{"tallest", "talo", "tale", "tal"}));
}

struct FallbackCase {
    std::vector<std::string> headwords;
    const char* word;
    std::vector<std::string> tags;
    std::string text;
};

TEST_F(LookupInflectionsTest, TruncationAndPrefixFallbacks) {
    const FallbackCase kCases[] = {
        {{}, "xyz", {"xyz", "xy", "x", "xy%", "x%"}, ""},
        {{"xylophone"}, "xyz", {"xyz", "xy", "x", "xy%"}, "xylophone\r\nxylophone entry\r\n\r\n"},
        {{},
         "tallest",
         {"tallest", "talo", "tale", "tal", "talles", "talle", "tall", "talles%", "talle%",
          "tall%"},
         ""},
        {{"tall"},
         "tallest",
         {"tallest", "talo", "tale", "tal", "talles", "talle", "tall"},
         "tall\r\ntall entry\r\n\r\n"},
        {{"tallow"},
         "tallest",
         {"tallest", "talo", "tale", "tal", "talles", "talle", "tall", "talles%", "talle%",
          "tall%"},
         "tallow\r\ntallow entry\r\n\r\n"},
        {{}, "go", {"go"}, ""},
        {{"g", "go"}, "g", {"g"}, "g\r\ng entry\r\n\r\n"},
        {{}, "", {""}, ""},
    };
    for (const auto& c : kCases) {
        TempFolder folder;
        const std::string path = folder.Path() + "dic";
        MakeDictionary(path, RowsFor(c.headwords));
        storage::Connection connection;
        connection.Open(storage::ConnectionString(path));
        std::vector<std::string> tags;
        connection.SetStatementObserver(
            [&tags](const std::string& statement) { tags.push_back(Tag(statement)); });
        storage::Recordset recordset;
        EXPECT_EQ(FindWithInflections(connection, recordset, c.word, true), c.text) << c.word;
        EXPECT_EQ(tags, c.tags) << c.word;
    }
}

TEST_F(LookupInflectionsTest, IdiomStatementOfTwelvePieces) {
    EXPECT_EQ(storage::StatementText({storage::HeadwordQueryKind::Idioms, "take"}),
              "SELECT TOP 10 tbl00.fld1, tbl00.fld2 FROM tbl00 LEFT JOIN ("
              "SELECT tbl00.fld1, tbl00.fld2 FROM tbl00 WHERE tbl00.fld1=\"take\""
              ") AS Q0 ON tbl00.fld1 = Q0.fld1 "
              "WHERE ((tbl00.fld1 Like \"take %\") OR (tbl00.fld1 Like \"% take %\") "
              "OR (tbl00.fld1 Like \"% take\")) "
              "AND (Q0.fld1 Is Null) "
              "ORDER BY tbl00.fld1");
}

TEST_F(LookupInflectionsTest, IdiomsHoldTheWordAsASeparateWord) {
    Open(RowsFor({"take", "take off", "give and take", "Take It Easy", "mistake", "takeover",
                  "take-off", "give-and-take", "retake it", "take,", "to take", "off",
                  "double take up", "TAKE"}));
    EXPECT_EQ(Find("take", true),
              "take\r\ntake entry\r\n\r\n"
              "TAKE\r\nTAKE entry\r\n\r\n"
              "double take up\r\ndouble take up entry\r\n\r\n"
              "give and take\r\ngive and take entry\r\n\r\n"
              "Take It Easy\r\nTake It Easy entry\r\n\r\n"
              "take off\r\ntake off entry\r\n\r\n"
              "to take\r\nto take entry\r\n\r\n");
    EXPECT_EQ(tags_, (std::vector<std::string>{"take", "idioms"}));
}

TEST_F(LookupInflectionsTest, IdiomsOnlyForHeadwordsOfFourLettersOrMore) {
    Open(RowsFor({"run", "run out", "tale", "a tale of", "taken", "tall", "tall tale"}));
    // 'run' is too short, 'tales' no headword, 'take' (idioms off) not asked.
    EXPECT_EQ(Find("run", true), "run\r\nrun entry\r\n\r\n");
    EXPECT_EQ(Find("tales", true), "tale\r\ntale entry\r\n\r\ntale\r\ntale entry\r\n\r\n");
    EXPECT_EQ(Find("tale", false), "tale\r\ntale entry\r\n\r\n");
    EXPECT_EQ(Find("tale", true),
              "tale\r\ntale entry\r\n\r\n"
              "a tale of\r\na tale of entry\r\n\r\n"
              "tall tale\r\ntall tale entry\r\n\r\n");
}

TEST_F(LookupInflectionsTest, AtMostTenIdiomsWithTies) {
    std::vector<std::string> headwords{"make"};
    for (char c = 'a'; c <= 'i'; ++c) headwords.push_back(std::string("make ") + c);
    headwords.push_back("make j");
    headwords.push_back("make j");
    headwords.push_back("make k");
    Open(RowsFor(headwords));
    const std::string text = Find("make", true);
    std::string expected = "make\r\nmake entry\r\n\r\n";
    for (char c = 'a'; c <= 'j'; ++c) {
        expected += std::string("make ") + c + "\r\nmake " + c + " entry\r\n\r\n";
    }
    expected += "make j\r\nmake j entry\r\n\r\n";
    EXPECT_EQ(text, expected);
}

TEST_F(LookupInflectionsTest, NullInACandidateRowFails) {
    Open({{"stopped", "ok"}, {"stop", std::nullopt}});
    EXPECT_THROW(Find("stopped"), ComponentError);
}

TEST(LookupIsVowel, VowelsAndTheEmptyText) {
    for (const char* vowel : {"a", "e", "i", "o", "u", ""}) EXPECT_TRUE(IsVowel(vowel)) << vowel;
    for (const char* other : {"y", "b", "z", "A", "E", "ae"}) EXPECT_FALSE(IsVowel(other)) << other;
}

}  // namespace
}  // namespace yomitor::lookup
