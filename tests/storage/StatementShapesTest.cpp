// Tests of the lookup's queries asked in types: each stands for its designed
// statement byte for byte, and on generated dictionaries every word and
// stem gets through the bound statement exactly the rows of the designed
// statement as it stands (and of a respelling of it).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/Dialect.h"
#include "storage/StatementShapes.h"
#include "tests/storage/GeneratedDictionary.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;
using testing::RowsOf;

using testing::StatementTrace;

HeadwordQuery ExactQuery(const std::string& w) { return {HeadwordQueryKind::Exact, w}; }
HeadwordQuery PrefixQuery(const std::string& w) { return {HeadwordQueryKind::Prefix, w}; }
std::string Exact(const std::string& w) { return StatementText(ExactQuery(w)); }
std::string Prefix(const std::string& w) { return StatementText(PrefixQuery(w)); }

// The same statement respelled (spaces around "=", "LIKE" in capitals): the
// same question, the same rows.
std::string ExactAsItStands(const std::string& w) {
    return "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 = \"" + w + "\" ORDER BY fld1";
}
std::string PrefixAsItStands(const std::string& w) {
    return "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 LIKE \"" + w + "%\" ORDER BY fld1";
}

// The statement's translation run by SQLite alone, TOP 5 cut by hand: the
// first five rows and those whose headword equals the fifth's, letter case
// ignored.
std::vector<std::string> PlainSqlite(const std::string& path, const std::string& statement) {
    const TranslatedStatement translated = TranslateStatement(statement);
    EXPECT_TRUE(translated.topWalk.has_value());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, translated.topWalk->sql.c_str(), -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    std::string fifth;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int column) -> std::string {
            if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return "<null>";
            return "[" +
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                               static_cast<size_t>(sqlite3_column_bytes(stmt, column))) +
                   "]";
        };
        const std::string headword = text(0);
        if (rows.size() >= 5 && (headword.size() != fifth.size() ||
                                 sqlite3_strnicmp(headword.c_str(), fifth.c_str(),
                                                  static_cast<int>(fifth.size())) != 0))
            break;
        if (rows.size() == 4) fifth = headword;
        rows.push_back(headword + text(1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Words and stems: every prefix of the generated words, stems that end in
// 'z' (the range's upper end is then '{'), and stems found nowhere.
std::vector<std::string> Stems() {
    std::set<std::string> stems = {"z", "zz", "zo", "a", "y", "zzzz", "qq", "takez", "caf"};
    for (const std::string& word : testing::GeneratedWords())
        for (size_t n = 1; n <= word.size(); ++n) stems.insert(word.substr(0, n));
    return {stems.begin(), stems.end()};
}

TEST(StatementShapes, BoundQueriesGetTheStatementsRowsInItsOrder) {
    TempFolder folder;
    auto rows = testing::GenerateRows(3000, 3);
    // Neighbours of the letters in byte order, around the range's ends.
    for (const char* edge : {"z{", "{z", "Z", "zZ top", "a`", "A`", "_a", "a_", "Zz", "z", "Z~",
                             "a~b", "takeé", "zé", "café"})
        rows.push_back({std::string(edge), std::string("edge")});
    support::MakeDictionary(folder / "d", rows);
    Connection c;
    c.Open(ConnectionString(folder / "d"));
    size_t withTies = 0;
    for (const std::string& stem : Stems()) {
        const auto prefix = RowsOf(c, PrefixQuery(stem));
        EXPECT_EQ(prefix, RowsOf(c, Prefix(stem))) << stem;
        EXPECT_EQ(prefix, RowsOf(c, PrefixAsItStands(stem))) << stem;
        EXPECT_EQ(prefix, PlainSqlite(folder / "d", Prefix(stem))) << stem;
        const auto exact = RowsOf(c, ExactQuery(stem));
        EXPECT_EQ(exact, RowsOf(c, Exact(stem))) << stem;
        EXPECT_EQ(exact, RowsOf(c, ExactAsItStands(stem))) << stem;
        EXPECT_EQ(exact, PlainSqlite(folder / "d", Exact(stem))) << stem;
        withTies += prefix.size() > 5;
    }
    EXPECT_GT(withTies, 5u);
}

// The designed statements, byte for byte: the text the observer sees and
// the statement the query falls back to. A respelling fails here, and the
// query is answered as fast as before whatever the text.
TEST(StatementShapes, EachQueryStandsForItsDesignedStatement) {
    EXPECT_EQ(Exact("take"),
              "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"take\" ORDER BY fld1");
    EXPECT_EQ(Prefix("tak"),
              "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like \"tak%\" ORDER BY fld1");
    // The idiom statement is checked with the lookup's tests.
    for (const char* word : {"Take", "ta\"ke", "ta_", "take ", "t%"})
        for (HeadwordQueryKind kind :
             {HeadwordQueryKind::Exact, HeadwordQueryKind::Prefix, HeadwordQueryKind::Idioms})
            EXPECT_THROW(StatementText({kind, word}), std::invalid_argument) << word;
}

TEST(StatementShapes, ExactAndPrefixQueriesAreBound) {
    const auto exact = BindHeadwordQuery(ExactQuery("take"));
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->values, std::vector<std::string>{"take"});
    const auto prefix = BindHeadwordQuery(PrefixQuery("taz"));
    ASSERT_TRUE(prefix.has_value());
    EXPECT_EQ(prefix->values, (std::vector<std::string>{"taz", "ta{"}));
    EXPECT_TRUE(BindHeadwordQuery(ExactQuery("")).has_value());  // as QueryExact may send it
    EXPECT_FALSE(BindHeadwordQuery(PrefixQuery("")));  // every headword: left to the statement
    EXPECT_FALSE(BindHeadwordQuery({HeadwordQueryKind::Idioms, "take"}));  // the word index's
}

// The query takes the bound statement (a range, no Like), the statement sent
// as text runs as it stands: the fast path is chosen by the query's kind,
// never by recognising its text.
TEST(StatementShapes, TheQueryTakesTheBoundStatementTheTextRunsAsItStands) {
    TempFolder folder;
    support::MakeDictionary(folder / "d", testing::GenerateRows(500, 5));
    Connection c;
    c.Open(ConnectionString(folder / "d"));
    std::vector<std::string> observed;
    c.SetStatementObserver([&observed](const std::string& text) { observed.push_back(text); });
    StatementTrace trace(c.Handle());
    const auto typed = RowsOf(c, PrefixQuery("tak"));
    EXPECT_FALSE(trace.Ran("LIKE"));
    EXPECT_EQ(observed, std::vector<std::string>{Prefix("tak")});
    trace.Clear();
    EXPECT_EQ(RowsOf(c, Prefix("tak")), typed);
    EXPECT_TRUE(trace.Ran("LIKE"));
}

// A dictionary made by another program whose headwords compare with their
// letter case (the sqlite3 shell's plain TEXT): Like still ignores case,
// the bound range would not, so the statement runs as it stands.
TEST(StatementShapes, AHeadwordColumnThatComparesCaseIsLeftToTheStatement) {
    TempFolder folder;
    const std::string path = folder / "binary";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE tbl00(fld1 TEXT, fld2 TEXT);"
                               "CREATE INDEX MyIDX ON tbl00(fld1);"
                               "INSERT INTO tbl00 VALUES ('Take','1'),('take','2'),('TAKEN','3'),"
                               "('taken','4'),('tall','5'),('Tak','6'),('tAke off','7');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    Connection c;
    c.Open(ConnectionString(path));
    for (const char* stem : {"tak", "take", "t", "ta"}) {
        const auto rows = RowsOf(c, PrefixQuery(stem));
        EXPECT_EQ(rows, RowsOf(c, Prefix(stem))) << stem;
        EXPECT_EQ(RowsOf(c, ExactQuery(stem)), RowsOf(c, Exact(stem))) << stem;
    }
    // Every case, as Like finds them, in the column's own order.
    EXPECT_EQ(RowsOf(c, PrefixQuery("tak")).front(), "[TAKEN][3]");
}

TEST(StatementShapes, ATableMissingFailsAsTheStatementDoes) {
    TempFolder folder;
    Catalog().Create(ConnectionString(folder / "empty"));
    Connection c;
    c.Open(ConnectionString(folder / "empty"));
    for (const HeadwordQuery& query : {ExactQuery("take"), PrefixQuery("take")}) {
        Recordset rs;
        try {
            rs.Open(query, c);
            ADD_FAILURE() << "opened: " << StatementText(query);
        } catch (const ComponentError& error) {
            EXPECT_NE(std::string(error.what()).find("no such table"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace yomitor::storage
