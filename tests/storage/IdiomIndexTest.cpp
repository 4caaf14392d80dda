// Tests of the word index behind the idiom query: on generated
// dictionaries every word gets from the index exactly the rows the
// designed statement itself returns, an index the rows or the schema have moved away
// from is not used, and the rebuild makes one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/ConnectionPool.h"
#include "storage/Database.h"
#include "storage/DictionaryRebuild.h"
#include "storage/IdiomIndex.h"
#include "storage/StatementCache.h"
#include "tests/storage/GeneratedDictionary.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;
using testing::GeneratedWords;
using testing::RowsOf;
using testing::StatementTrace;

// The words asked: every word of the generated headwords, words that occur
// only inside others or joined by punctuation, and words that never occur.
std::vector<std::string> AskedWords() {
    std::vector<std::string> words = GeneratedWords();
    for (const char* more : {"o", "clock", "caf", "tak", "takes", "zebra", "offtake", "a"})
        words.push_back(more);
    return words;
}

HeadwordQuery Idioms(const std::string& word) { return {HeadwordQueryKind::Idioms, word}; }

// Two files made from the same rows: one with the word index, one without.
class IdiomIndexTest : public ::testing::Test {
  protected:
    void Make(size_t rows, unsigned seed) {
        const auto generated = testing::GenerateRows(rows, seed);
        support::MakeDictionary(Indexed(), generated);
        support::MakeDictionary(Plain(), generated);
        Connection c;
        c.Open(ConnectionString(Indexed()));
        ASSERT_TRUE(BuildIdiomIndex(c));
    }
    std::string Indexed() const { return folder / "indexed"; }
    std::string Plain() const { return folder / "plain"; }

    // Both files answer every asked word alike; returns how many words the
    // index answered (it is not used when it is out of date).
    size_t ExpectSameAnswers() {
        Connection indexed, plain;
        indexed.Open(ConnectionString(Indexed()));
        plain.Open(ConnectionString(Plain()));
        size_t answered = 0;
        for (const std::string& word : AskedWords()) {
            EXPECT_EQ(RowsOf(indexed, Idioms(word)), RowsOf(plain, StatementText(Idioms(word))))
                << word;
            answered += ReadIdiomRows(indexed.Handle(), indexed.Statements(), word).has_value();
        }
        return answered;
    }

    TempFolder folder;
};

TEST_F(IdiomIndexTest, EveryWordGetsTheStatementsRowsInItsOrder) {
    Make(4000, 7);
    Connection indexed, plain;
    indexed.Open(ConnectionString(Indexed()));
    plain.Open(ConnectionString(Plain()));
    StatementTrace trace(indexed.Handle());
    size_t withTies = 0, withNull = 0;
    for (const std::string& word : AskedWords()) {
        const std::vector<std::string> expected = RowsOf(plain, StatementText(Idioms(word)));
        EXPECT_EQ(RowsOf(indexed, Idioms(word)), expected) << word;
        withTies += expected.size() > 10;
        for (const std::string& row : expected) withNull += row.ends_with("<null>");
    }
    // The data exercise what they are made for, and the index answered.
    EXPECT_GT(withTies, 3u);
    EXPECT_GT(withNull, 0u);
    EXPECT_FALSE(trace.Ran("LIKE"));
}

TEST_F(IdiomIndexTest, SmallCasesAgreeRowByRow) {
    // Fewer rows than TOP 10 for most words, and the fixed rows' spellings.
    for (unsigned seed : {1u, 2u, 3u}) {
        Make(40, seed);
        EXPECT_EQ(ExpectSameAnswers(), AskedWords().size());
        std::filesystem::remove(Indexed());
        std::filesystem::remove(Plain());
    }
}

TEST_F(IdiomIndexTest, AChangeAfterTheBuildTurnsTheIndexOff) {
    struct Change {
        const char* what;
        const char* statement;  // the dialect's, run on both files alike
    };
    const Change kChanges[] = {
        {"a matching row added", "INSERT INTO tbl00 (fld1, fld2) VALUES (\"aaa take\", \"new\")"},
        {"a headword changed", "UPDATE tbl00 SET fld1 = \"take zone\" WHERE fld1 = \"zone\""},
        {"rows deleted", "DELETE FROM tbl00 WHERE fld1 Like \"take %\""},
        {"the headword index dropped", "DROP INDEX MyIDX ON tbl00"},
    };
    for (const Change& change : kChanges) {
        Make(600, 11);
        for (const std::string& path : {Indexed(), Plain()}) {
            Connection c;
            c.Open(ConnectionString(path));
            c.Execute(change.statement);
        }
        EXPECT_EQ(ExpectSameAnswers(), 0u) << change.what;
        {
            Connection c;
            c.Open(ConnectionString(Indexed()));
            ASSERT_TRUE(BuildIdiomIndex(c)) << change.what;
        }
        EXPECT_EQ(ExpectSameAnswers(), AskedWords().size()) << change.what << ", built again";
        std::filesystem::remove(Indexed());
        std::filesystem::remove(Plain());
    }
}

TEST_F(IdiomIndexTest, VacuumTurnsTheIndexOff) {
    Make(300, 5);
    for (const std::string& path : {Indexed(), Plain()}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_EQ(ExpectSameAnswers(), 0u);
}

TEST_F(IdiomIndexTest, AFileWithoutTheTableGetsNoIndex) {
    Catalog().Create(ConnectionString(folder / "empty"));
    Connection c;
    c.Open(ConnectionString(folder / "empty"));
    EXPECT_FALSE(BuildIdiomIndex(c));
    Recordset rs;
    rs.Open("SELECT name FROM sqlite_master", c);
    EXPECT_TRUE(rs.Eof()) << "left behind: " << rs.Fields("name").Value().value_or("");
}

TEST_F(IdiomIndexTest, TheRebuildMakesTheIndex) {
    std::filesystem::create_directories(folder / "qmtDICDATA");
    folder.Write("qmtDICDATA/qmtDICEJ.txt",
                 "fld1,fld2\r\ntake,取る\r\ntake off,離陸する\r\ngive and take,やりとり\r\n");
    RebuildDictionaries(folder.Path());
    Connection c;
    c.Open(ConnectionString(folder / "qmtDICEJ"));
    const auto rows = ReadIdiomRows(c.Handle(), c.Statements(), "take");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->rows.size(), 2u);
    EXPECT_EQ(*rows->rows[0][0], "give and take");
    EXPECT_EQ(*rows->rows[1][0], "take off");
    // The source-less dictionary is empty and indexed too.
    Connection ee;
    ee.Open(ConnectionString(folder / "qmtDICEE"));
    EXPECT_TRUE(ReadIdiomRows(ee.Handle(), ee.Statements(), "take").has_value());
}

// The idiom statement sent as text is the statement as it stands: only the
// query reaches the index. A file without the index answers the query by
// the statement.
TEST_F(IdiomIndexTest, OnlyTheQueryReachesTheIndex) {
    Make(300, 3);
    Connection indexed, plain;
    indexed.Open(ConnectionString(Indexed()));
    plain.Open(ConnectionString(Plain()));
    StatementTrace trace(indexed.Handle());
    const std::vector<std::string> expected = RowsOf(indexed, StatementText(Idioms("take")));
    EXPECT_TRUE(trace.Ran("LIKE"));
    trace.Clear();
    EXPECT_EQ(RowsOf(indexed, Idioms("take")), expected);
    EXPECT_FALSE(trace.Ran("LIKE"));
    StatementTrace plainTrace(plain.Handle());
    EXPECT_EQ(RowsOf(plain, Idioms("take")), expected);
    EXPECT_TRUE(plainTrace.Ran("LIKE"));
}

}  // namespace
}  // namespace yomitor::storage
