// Tests of the recordset's faster paths against the plain ones they stand in
// for: TOP n with ties read by walking the ordered rows (checked against the
// ranked statement run straight through SQLite), Find over a static cursor
// in one statement, opening a table by name, and the journal mode on open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/Dialect.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;
using Rows = std::vector<std::vector<std::string>>;

std::string Show(const FieldValue& v) { return v ? "'" + *v + "'" : "<null>"; }

// Every row of a recordset, fields in order, read with the given cursor.
Rows ReadAll(Connection& c, const std::string& statement, const std::vector<std::string>& fields,
             int cursor) {
    Recordset rs;
    rs.Open(statement, c, cursor, cursor == adOpenStatic ? adLockOptimistic : adLockReadOnly);
    Rows rows;
    if (rs.Bof() && rs.Eof()) return rows;
    rs.MoveFirst();
    while (!rs.Eof()) {
        std::vector<std::string> row;
        for (const auto& f : fields) row.push_back(Show(rs.Fields(f).Value()));
        rows.push_back(row);
        rs.MoveNext();
    }
    return rows;
}

// The rows of the ranked translation, run by SQLite itself: the reference
// for what TOP n with ties returns. The hidden rank column is left out.
Rows Ranked(Connection& c, const std::string& statement, size_t fieldCount) {
    const TranslatedStatement t = TranslateStatement(statement);
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(c.Handle(), t.sql[0].c_str(), -1, &raw, nullptr), SQLITE_OK)
        << t.sql[0];
    Rows rows;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (size_t i = 0; i < fieldCount; ++i) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(raw, static_cast<int>(i)));
            row.push_back(text ? "'" + std::string(text) + "'" : "<null>");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(raw);
    return rows;
}

class CursorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Catalog().Create(ConnectionString(Db()));
        connection.Open(ConnectionString(Db()));
    }
    std::string Db() const { return folder / "test.db"; }

    // A dictionary table; fld3 is a Date column (texts compare by their bytes
    // there) and n a number. Rows come in insertion order, so ties keep it.
    void Table(const std::vector<std::vector<FieldValue>>& rows) {
        connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo, fld3 Date, n Double)");
        connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
        for (const auto& r : rows)
            connection.Execute("INSERT INTO tbl00 (fld1, fld2, fld3, n) VALUES (?, ?, ?, ?)", r);
    }
    void History(const std::vector<std::string>& words) {
        connection.Execute("CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)");
        connection.Execute("ALTER TABLE tbl00 ADD PRIMARY KEY(fld0)");
        int ms = 0;
        for (const auto& w : words) {
            DateTime t{2024, 5, 6, 7, 8, 9, ms++};
            connection.Execute("INSERT INTO tbl00 (fld0, fld1, fld2) VALUES (?, ?, ?)",
                               {w, "r:" + w, t.ToText()});
        }
    }

    TempFolder folder;
    Connection connection;
};

// ------------------------------------------------------------ TOP n with ties

TEST_F(CursorTest, TopWalkReturnsExactlyTheRankedRows) {
    // Ties at many places: case variants (NOCASE), a Date column whose texts
    // differ only in case (binary: no tie), numbers stored as 1 and 1.0,
    // and Nulls, which tie with each other.
    Table({{"apple", "1", "x", "1"},
           {"Apple", "2", "X", "1.0"},
           {"APPLE", "3", "x", "2"},
           {"apply", "4", "y", "2"},
           {"apricot", "5", "Y", "3"},
           {"banana", "6", std::nullopt, "3"},
           {"band", "7", std::nullopt, std::nullopt},
           {"band", "8", "z", std::nullopt},
           {std::nullopt, "9", "z", "4"},
           {std::nullopt, "10", "Z", "5"},
           {"cherry", "11", "a", "5"},
           {"cherry pie", "12", "b", "6"},
           {"date", "13", "c", "7"}});
    struct Shape {
        const char* statement;            // %n stands for the count
        std::vector<std::string> fields;  // the select list's columns, in order
    };
    const std::vector<std::string> text = {"fld1", "fld2"};
    const Shape shapes[] = {
        {"SELECT TOP %n fld1, fld2 FROM tbl00 ORDER BY fld1", text},
        {"SELECT TOP %n fld1, fld2 FROM tbl00 WHERE fld1 Like \"ap%\" ORDER BY fld1", text},
        {"SELECT TOP %n fld1, fld2 FROM tbl00 WHERE fld1=\"apple\" ORDER BY fld1", text},
        {"SELECT TOP %n fld1, fld2 FROM tbl00 ORDER BY fld1 DESC", text},
        {"SELECT TOP %n fld1, fld2 FROM tbl00 ORDER BY fld1, fld3", text},
        {"SELECT TOP %n fld1, fld2 FROM tbl00 ORDER BY fld3 DESC, fld1", text},
        {"SELECT TOP %n fld2, fld3 FROM tbl00 ORDER BY fld3", {"fld2", "fld3"}},
        {"SELECT TOP %n fld2, n FROM tbl00 ORDER BY n", {"fld2", "n"}},
        {"SELECT TOP %n tbl00.fld1, tbl00.fld2 FROM tbl00 ORDER BY tbl00.fld1", text},
        {"SELECT TOP %n * FROM tbl00 ORDER BY [fld1]", {"fld1", "fld2", "fld3", "n"}},
        {"SELECT TOP %n Q0.fld1, Q0.fld2 FROM (SELECT fld1, fld2 FROM tbl00 WHERE fld1 Like "
         "\"%a%\") AS Q0 "
         "ORDER BY Q0.fld1",
         text},
        // Not a column name: the ranked form stands alone.
        {"SELECT TOP %n fld1, fld2 FROM tbl00 ORDER BY fld1 & fld3", text},
    };
    for (const Shape& shape : shapes) {
        for (int n = 0; n <= 14; ++n) {
            std::string statement = shape.statement;
            statement.replace(statement.find("%n"), 2, std::to_string(n));
            const Rows expected = Ranked(connection, statement, shape.fields.size());
            EXPECT_EQ(ReadAll(connection, statement, shape.fields, adOpenForwardOnly), expected)
                << statement;
            EXPECT_EQ(ReadAll(connection, statement, shape.fields, adOpenStatic), expected)
                << statement;
        }
    }
}

TEST_F(CursorTest, TopOfColumnNamesIsTranslatedForTheWalk) {
    struct Case {
        const char* statement;
        int keys;  // 0: no walk form
    };
    const Case cases[] = {
        {"SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"run\" ORDER BY fld1", 1},
        {"SELECT TOP 10 tbl00.fld1 FROM tbl00 ORDER BY tbl00.fld1 DESC, [fld2] ASC", 2},
        {"SELECT ALL TOP 1 fld1 FROM tbl00 ORDER BY fld1", 1},
        {"SELECT TOP 5 fld1 FROM tbl00", 0},                       // no ORDER BY: a plain LIMIT
        {"SELECT TOP 5 fld1 FROM tbl00 ORDER BY fld1 & fld2", 0},  // an expression
        {"SELECT TOP 5 fld1 FROM tbl00 ORDER BY 1", 0},
        {"SELECT fld1 FROM tbl00 ORDER BY fld1", 0},
        {"SELECT DISTINCT fld1 FROM tbl00 ORDER BY fld1", 0},
    };
    for (const Case& c : cases) {
        const TranslatedStatement t = TranslateStatement(c.statement);
        ASSERT_EQ(t.topWalk.has_value(), c.keys > 0) << c.statement;
        if (!t.topWalk) continue;
        EXPECT_EQ(t.topWalk->keyCount, c.keys) << c.statement;
        EXPECT_EQ(t.topWalk->sql.find("RANK"), std::string::npos) << t.topWalk->sql;
    }
    EXPECT_EQ(
        TranslateStatement("SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"run\" ORDER BY fld1")
            .topWalk->count,
        5);
}

TEST_F(CursorTest, IdiomStatementStopsAtTenAndItsTies) {
    // Twelve idioms of "take" sorted: the 10th ("take j") ties with a second
    // "Take J" row; the 11th and 12th differ and are left out. The word itself
    // is never an idiom.
    std::vector<std::vector<FieldValue>> rows = {{"take", "e", "d", "1"}};
    for (char c = 'a'; c <= 'l'; ++c) rows.push_back({std::string("take ") + c, "e", "d", "1"});
    rows.push_back({"Take J", "e2", "d", "1"});
    rows.push_back({"mistake", "e", "d", "1"});
    Table(rows);
    const std::string statement = StatementText({HeadwordQueryKind::Idioms, "take"});
    ASSERT_TRUE(TranslateStatement(statement).topWalk);
    const Rows got = ReadAll(connection, statement, {"fld1", "fld2"}, adOpenForwardOnly);
    EXPECT_EQ(got, Ranked(connection, statement, 2));
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(got.front()[0], "'take a'");
    EXPECT_EQ(got[9][0].substr(0, 5), "'take");
    EXPECT_EQ(got[10][0].size(), std::string("'take j'").size());
}

TEST_F(CursorTest, TopWalkRunsAgainFromMoveFirstAndHoldsNoLockAfterItsCut) {
    Table({{"a", "1", "d", "1"},
           {"b", "2", "d", "1"},
           {"b", "3", "d", "1"},
           {"c", "4", "d", "1"},
           {"d", "5", "d", "1"}});
    Recordset rs;
    rs.Open("SELECT TOP 2 fld1, fld2 FROM tbl00 ORDER BY fld1", connection);
    std::vector<std::string> first, second;
    while (!rs.Eof()) {
        first.push_back(*rs.Fields("fld2").Value());
        rs.MoveNext();
    }
    EXPECT_THROW(rs.MoveNext(), ComponentError);
    EXPECT_THROW(rs.Fields("fld1").Value(), ComponentError);
    // The recordset stays open past its cut; another connection can still write.
    Connection other;
    other.Open(ConnectionString(Db()));
    other.Execute("DELETE FROM tbl00 WHERE fld1=\"d\"");
    other.Close();
    rs.MoveFirst();
    while (!rs.Eof()) {
        second.push_back(*rs.Fields("fld2").Value());
        rs.MoveNext();
    }
    EXPECT_EQ(first, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(second, first);
}

// ------------------------------------------------------------ Find on a static cursor

TEST_F(CursorTest, FindGoesForwardFromTheCurrentRowInTheCursorsOrder) {
    // Not keyed: "run" has three rows, in the cursor's order (by fld3) at
    // positions 1, 3 and 4.
    Table({{"walk", "w", "2024-01-01", "1"},
           {"run", "r1", "2024-01-02", "1"},
           {"RUN", "r3", "2024-01-04", "1"},
           {"jump", "j", "2024-01-03", "1"},
           {"Run", "r4", "2024-01-05", "1"}});
    Recordset rs;
    rs.Open("SELECT fld1, fld2 FROM tbl00 ORDER BY fld3", connection, adOpenStatic,
            adLockOptimistic);
    rs.Find("fld1 = 'run'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("fld2").Value(), "r1");
    rs.Find("fld1 = 'run'");  // the current row matches: it stays
    EXPECT_EQ(rs.Fields("fld2").Value(), "r1");
    rs.MoveNext();
    rs.Find("FLD1 = 'rUn'");
    EXPECT_EQ(rs.Fields("fld2").Value(), "r3");
    rs.Delete();
    rs.Find("fld1 = 'run'");  // a deleted row is never found
    EXPECT_EQ(rs.Fields("fld2").Value(), "r4");
    rs.MoveNext();
    rs.Find("fld1 = 'run'");
    EXPECT_TRUE(rs.Eof());
    // A row added through the cursor is found at its place, the end.
    rs.AddNew();
    rs.Fields("fld1").SetValue("run");
    rs.Fields("fld2").SetValue("r5");
    rs.Update();
    rs.MoveFirst();
    rs.Find("fld1 = 'jump'");
    rs.Find("fld1 = 'run'");
    EXPECT_EQ(rs.Fields("fld2").Value(), "r4");
    rs.MoveNext();
    rs.Find("fld1 = 'run'");
    EXPECT_EQ(rs.Fields("fld2").Value(), "r5");
    // Null never matches; an empty text matches only the empty text.
    rs.MoveFirst();
    rs.Find("fld1 = ''");
    EXPECT_TRUE(rs.Eof());
}

TEST_F(CursorTest, FindNamesColumnsAsTheCursorShowsThem) {
    History({"alpha", "beta", "it's"});
    struct Case {
        const char* statement;
        const char* criterion;
        const char* column;
        const char* found;
    };
    const Case cases[] = {
        {"SELECT fld0 AS w, fld1 FROM tbl00 ORDER BY fld2", "w = 'BETA'", "w", "beta"},
        {"SELECT * FROM tbl00 ORDER BY fld2", "[fld0] = 'it''s'", "fld0", "it's"},
        {"SELECT fld1 & \"!\" AS x FROM tbl00 ORDER BY fld2", "x = 'r:alpha!'", "x", "r:alpha!"},
        {"SELECT fld0 FROM tbl00 WHERE fld0 <> \"alpha\" ORDER BY fld2 DESC", "fld0 = 'alpha'",
         "fld0", nullptr},
        {"tbl00", "fld1 = 'r:beta'", "fld0", "beta"},
    };
    for (const Case& c : cases) {
        Recordset rs;
        rs.Open(c.statement, connection, adOpenStatic, adLockOptimistic);
        rs.Find(c.criterion);
        if (!c.found) {
            EXPECT_TRUE(rs.Eof()) << c.statement;
            continue;
        }
        ASSERT_FALSE(rs.Eof()) << c.statement;
        EXPECT_EQ(rs.Fields(c.column).Value(), c.found) << c.statement;
    }
}

TEST_F(CursorTest, DeleteAfterFindThenMovesLeaveFromTheDeletedRow) {
    History({"a", "b", "c", "d"});
    struct Case {
        const char* word;
        bool forward;
        const char* shown;  // nullptr: BOF or EOF
    };
    const Case cases[] = {
        {"b", true, "c"}, {"b", false, "a"}, {"d", true, nullptr}, {"a", false, nullptr}};
    for (const Case& c : cases) {
        Recordset rs;
        rs.Open("SELECT fld0, fld1 FROM tbl00 ORDER BY fld2", connection, adOpenStatic,
                adLockOptimistic);
        rs.MoveFirst();
        rs.Find(std::string("fld0 = '") + c.word + "'");
        ASSERT_FALSE(rs.Eof()) << c.word;
        rs.Delete();
        if (c.forward)
            rs.MoveNext();
        else
            rs.MovePrevious();
        if (c.shown) {
            ASSERT_FALSE(rs.Bof() || rs.Eof()) << c.word;
            EXPECT_EQ(rs.Fields("fld0").Value(), c.shown) << c.word;
            EXPECT_EQ(rs.Fields("fld1").Value(), std::string("r:") + c.shown) << c.word;
        } else {
            EXPECT_TRUE(c.forward ? rs.Eof() : rs.Bof()) << c.word;
        }
        rs.MoveFirst();
        rs.Find(std::string("fld0 = '") + c.word + "'");
        EXPECT_TRUE(rs.Eof()) << c.word;
        rs.Close();
        connection.Execute(
            "INSERT INTO tbl00 (fld0, fld1, fld2) VALUES (?, ?, ?)",
            {c.word, std::string("r:") + c.word,
             std::string("2024-05-06 07:08:09.00") + std::to_string(c.word[0] - 'a')});
    }
}

// ------------------------------------------------------------ opening

TEST_F(CursorTest, TablesAndViewsOpenByNameInAnyCase) {
    History({"a"});
    connection.Execute("CREATE TABLE other(x String)");
    sqlite3_exec(connection.Handle(), "CREATE VIEW words AS SELECT fld0 FROM tbl00", nullptr,
                 nullptr, nullptr);
    for (const char* name : {"tbl00", "TBL00", "[tbl00]", "words", "Other"}) {
        Recordset rs;
        EXPECT_NO_THROW(rs.Open(name, connection)) << name;
    }
    for (const char* name : {"nosuch", "sqlite_master", "[sqlite_schema]"}) {
        Recordset rs;
        EXPECT_THROW(rs.Open(name, connection), ComponentError) << name;
    }
    // A table made by another connection after this one read the schema.
    Connection other;
    other.Open(ConnectionString(Db()));
    other.Execute("CREATE TABLE later(y String)");
    other.Close();
    Recordset rs;
    EXPECT_NO_THROW(rs.Open("later", connection));
}

TEST(CursorOpenTest, AFileLeftInWalModeIsOpenedInRollbackMode) {
    TempFolder folder;
    const std::string path = folder / "wal.db";
    Catalog().Create(ConnectionString(path));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE t(x TEXT)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    {
        Connection c;
        c.Open(ConnectionString(path));
        c.Execute("INSERT INTO t (x) VALUES (\"a\")");
        c.Close();
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    const std::string header = folder.Read("wal.db").substr(18, 2);
    EXPECT_EQ(header, std::string("\x01\x01", 2)) << "still in WAL mode";
}

}  // namespace
}  // namespace yomitor::storage
