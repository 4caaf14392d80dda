// Tests of the database component and its dialect on real SQLite files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/Dialect.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;

// Lists the bare names of a folder's entries. Relies on a path converting to std::string by
// itself, as it does where native paths are char-based.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // The iterator gives entries in no specified order, so they are sorted before a test compares
    // them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads one column of every row, forward-only, Null as "<null>".
std::vector<std::string> Column(Connection& c, const std::string& statement,
                                const std::string& column) {
    // Opened with the default cursor and lock, so the rows are read once from first to last.
    Recordset rs;
    rs.Open(statement, c);
    std::vector<std::string> out;
    // An empty result sets both flags at once. Return here, because the loop needs a first row to
    // stand on.
    if (rs.Bof() && rs.Eof()) return out;
    rs.MoveFirst();
    while (!rs.Eof()) {
        // A stored text "<null>" would look the same as Null here, so test data must not use it.
        out.push_back(rs.Fields(column).Value().value_or("<null>"));
        rs.MoveNext();
    }
    rs.Close();
    return out;
}

// Gives a test its own folder with a fresh, open database that has no tables yet. Both table
// helpers create tbl00, so a test can call just one of them, and once.
class DatabaseTest : public ::testing::Test {
  protected:
    // Create has to come first: Open refuses a missing file rather than making one.
    void SetUp() override {
        Catalog().Create(ConnectionString(Db()));
        connection.Open(ConnectionString(Db()));
    }
    std::string Db() const { return folder / "test.db"; }

    // A dictionary table with these headwords (entry text "e:" + headword).
    void Dictionary(const std::vector<std::string>& headwords) {
        // String columns compare without case, so "run" and "RUN" are equal both in a WHERE and in
        // the index below.
        connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
        connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
        for (const auto& h : headwords)
            connection.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (?, ?)", {h, "e:" + h});
    }
    // The history table of the search history.
    void History(const std::vector<std::string>& words) {
        // Builds the table with fld0 as its key, fld1 as "r:" plus the word, and fld2 as a rising
        // time stamp. Two words that differ only in case would break the key and throw.
        connection.Execute("CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)");
        connection.Execute("ALTER TABLE tbl00 ADD PRIMARY KEY(fld0)");
        int ms = 0;
        for (const auto& w : words) {
            // The stamps are one millisecond apart, so ORDER BY fld2 returns the words in the
            // order given: "a", "b", "c" get .000, .001 and .002. Nothing carries into the
            // seconds, so keep the list under 1000 words.
            DateTime t{2024, 5, 6, 7, 8, 9, ms++};
            connection.Execute("INSERT INTO tbl00 (fld0, fld1, fld2) VALUES (?, ?, ?)",
                               {w, "r:" + w, t.ToText()});
        }
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file. Keep this order.
    TempFolder folder;
    Connection connection;
};

// ------------------------------------------------------------ opening files

TEST(ConnectionStringTest, DataSourceRoundTrips) {
    // The second path holds a semicolon, the character that also separates the parts of a
    // connection string, so it must survive the split.
    for (const std::string path : {"/tmp/a b/qmtDICEJ", "/x;y/shdic", "relative"})
        EXPECT_EQ(DataSourceOf(ConnectionString(path)), path);
    EXPECT_EQ(DataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/plain/path"),
              "/plain/path");
    // A string with no Data Source part gives the empty text and no exception.
    EXPECT_EQ(DataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0"), "");
}

// Walks through the ways a path can fail to be a database, from no file at all to a correct header
// with a broken body. After each failure the connection must still count as closed.
TEST(ConnectionOpenTest, RefusesWhatIsNotADatabase) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "dir");
    folder.Write("empty", "");
    folder.Write("text", "fld1,fld2\nrun,to move fast\n");
    // The explicit length 16 keeps the NUL that ends the header; built from the plain literal, the
    // string would stop at 15 characters.
    folder.Write("header", std::string("SQLite format 2\0", 16) + std::string(4096, 'x'));
    // The right header with garbage behind it: caught when the schema is read.
    folder.Write("garbage", std::string("SQLite format 3\0", 16) + std::string(8192, '\x7f'));
    for (const std::string name : {"missing", "dir", "empty", "text", "header", "garbage"}) {
        Connection c;
        EXPECT_THROW(c.Open(ConnectionString(folder / name)), ComponentError) << name;
        EXPECT_FALSE(c.IsOpen()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "missing")) << "Open must never create a file";
    // SQLite by itself takes a zero-length file for a new database, so this checks that the
    // refused Open wrote nothing into it.
    EXPECT_EQ(folder.Read("empty"), "");
}

// Create must leave a file that Open accepts straight away, and must fail without touching a file
// that is already there.
TEST(CatalogTest, CreateMakesAFileAtOnceAndRefusesAnExistingOne) {
    TempFolder folder;
    Catalog().Create(ConnectionString(folder / "new"));
    // SQLite normally puts off writing until there is something to store. A file of zero bytes
    // would then be refused by Open.
    EXPECT_GT(std::filesystem::file_size(folder / "new"), 0u);
    Connection c;
    c.Open(ConnectionString(folder / "new"));
    c.Close();
    folder.Write("taken", "keep me");
    EXPECT_THROW(Catalog().Create(ConnectionString(folder / "taken")), ComponentError);
    EXPECT_EQ(folder.Read("taken"), "keep me");
    // Missing parent folders are not created; the call fails instead.
    EXPECT_THROW(Catalog().Create(ConnectionString(folder / "no/such/folder/db")), ComponentError);
    // The file is made under a scratch name and renamed: nothing else is left.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new", "taken"}));
}

// Writes through both routes, a transaction with Execute and an editable recordset, since either
// could leave one of SQLite's side files behind.
TEST_F(DatabaseTest, NoJournalIsLeftBesideTheFile) {
    Dictionary({"run", "walk"});
    connection.BeginTrans();
    connection.Execute("DELETE FROM tbl00 WHERE fld1=\"run\"");
    connection.CommitTrans();
    Recordset rs;
    rs.Open("tbl00", connection, adOpenStatic, adLockOptimistic);
    rs.AddNew();
    rs.Fields("fld1").SetValue("jump");
    rs.Update();
    rs.Close();
    // The folder is listed only after closing, so the check is about what remains once the
    // database is no longer in use.
    connection.Close();
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"test.db"});
}

// The Recordset object outlives the connection's Close, but it must report itself closed, and a
// move must throw rather than step a statement that is gone.
TEST_F(DatabaseTest, ClosingTheConnectionClosesItsRecordsets) {
    Dictionary({"run"});
    Recordset rs;
    rs.Open("SELECT fld1 FROM tbl00", connection);
    connection.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(rs.MoveNext(), ComponentError);
}

// ------------------------------------------------------------ the lookup's statements

TEST_F(DatabaseTest, TopKeepsEveryRowTiedWithTheLast) {
    // Seven rows equal "run" without regard to case, and "rung" is not one of them. TOP 5 stops at
    // a fifth row that ties with the sixth and seventh, so all seven come back.
    Dictionary({"run", "Run", "run", "RUN", "run", "run", "run", "rung", "happen", "happening",
                "happier", "happily", "happy", "Happy", "happy", "happys", "hap"});
    EXPECT_EQ(Column(connection,
                     "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"run\" ORDER BY fld1", "fld1")
                  .size(),
              7u);
    const auto prefix = Column(
        connection, "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like \"happ%\" ORDER BY fld1",
        "fld1");
    // Eight headwords match happ%. In order, the fifth is the first of three spellings of "happy",
    // so the result is 4 + 3 = 7 rows and "happys" falls outside.
    ASSERT_EQ(prefix.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(prefix.begin(), prefix.begin() + 4),
              (std::vector<std::string>{"happen", "happening", "happier", "happily"}));
    // The order among the tied "happy" and "Happy" is not fixed, so only the length is checked:
    // five letters, where "happys" would have six.
    for (size_t i = 4; i < 7; ++i)
        EXPECT_EQ(files::SystemToUtf8(prefix[i]).size(), 5u) << prefix[i];
    // Without a tie at the n-th there are exactly n rows.
    EXPECT_EQ(Column(connection,
                     "SELECT TOP 3 fld1 FROM tbl00 WHERE fld1 Like \"happ%\" ORDER BY fld1", "fld1")
                  .size(),
              3u);
    // The hidden rank column is not a field.
    Recordset rs;
    // The ties are found with the help of an extra column in the translated statement. Asking for
    // it by name must fail like any unknown field.
    rs.Open("SELECT TOP 1 fld1 FROM tbl00 ORDER BY fld1", connection);
    EXPECT_THROW(rs.Fields(kRankColumn).Value(), ComponentError);
}

TEST_F(DatabaseTest, TextComparisonIgnoresCaseAndLikeWildcardsAreOnlyPercent) {
    // The data sets traps: "r_n" and "run" differ just where an underscore wildcard would match
    // both, and "ru" is a prefix of "run".
    Dictionary({"London", "NASA", "r_n", "run", "ru"});
    struct Case {
        const char* where;
        std::vector<std::string> headwords;
    };
    // Expected lists follow the caseless sort order. Letters compare as lower case, and the
    // underscore comes before "u", so "r_n" precedes "ru" and "run".
    const Case cases[] = {
        {"fld1=\"london\"", {"London"}},
        {"fld1=\"nasa\"", {"NASA"}},
        {"fld1 Like \"LON%\"", {"London"}},
        {"fld1 Like \"ru\"", {"ru"}},    // no % written: no wildcard
        {"fld1 Like \"r_n\"", {"r_n"}},  // _ is a letter, not a wildcard
        {"fld1 Like \"r%n\"", {"r_n", "run"}},
        {"fld1 Like \"%\"", {"London", "NASA", "r_n", "ru", "run"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Column(connection,
                         std::string("SELECT fld1 FROM tbl00 WHERE ") + c.where + " ORDER BY fld1",
                         "fld1"),
                  c.headwords)
            << c.where;
}

TEST_F(DatabaseTest, IdiomStatementListsMultiWordHeadwordsButNotTheWordItself) {
    // The expected rows hold "take" as a whole word set off by spaces. Left out are both spellings
    // of the word alone, "retake" and "mistake", "take-off" with its hyphen, and "overtake it",
    // where the word is only the tail of another.
    Dictionary({"take", "Take", "take off", "give and take", "take it easy", "retake", "take-off",
                "overtake it", "mistake"});
    // The statement text is built from the typed query, so this test also covers what
    // StatementText writes.
    const std::string statement = StatementText({HeadwordQueryKind::Idioms, "take"});
    EXPECT_EQ(Column(connection, statement, "fld1"),
              (std::vector<std::string>{"give and take", "take it easy", "take off"}));
    // Run again for the entry column, to show that each entry stays with its own headword in the
    // same order.
    EXPECT_EQ(Column(connection, statement, "fld2"),
              (std::vector<std::string>{"e:give and take", "e:take it easy", "e:take off"}));
}

// Follows the empty text and Null through writing, a forward-only read, a static cursor and an Is
// Null condition.
TEST_F(DatabaseTest, NullStaysDistinctFromTheEmptyText) {
    History({});
    Recordset add;
    add.Open("tbl00", connection, adOpenStatic, adLockOptimistic);
    add.AddNew();
    add.Fields("fld0").SetValue("a");
    // An empty text is a value: it must come back as "" and must not match Is Null.
    add.Fields("fld1").SetValue("");
    add.Update();
    add.AddNew();
    add.Fields("fld0").SetValue("b");
    // A default FieldValue holds nothing and stores Null.
    add.Fields("fld1").SetValue(FieldValue());
    add.Update();
    add.Close();
    EXPECT_EQ(Column(connection, "SELECT fld1 FROM tbl00 ORDER BY fld0", "fld1"),
              (std::vector<std::string>{"", "<null>"}));
    Recordset rs;
    rs.Open("SELECT fld0, fld1, fld2 FROM tbl00 ORDER BY fld0", connection, adOpenStatic,
            adLockOptimistic);
    EXPECT_EQ(rs.Fields("fld1").Value(), FieldValue(""));
    EXPECT_EQ(rs.Fields("FLD2").Value(), std::nullopt);  // names ignore case; never set: Null
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("fld1").Value(), std::nullopt);
    // Only "b" matches; row "a" has the empty text in fld1.
    EXPECT_EQ(Column(connection, "SELECT fld0 FROM tbl00 WHERE fld1 Is Null", "fld0"),
              std::vector<std::string>{"b"});
}

// ------------------------------------------------------------ the static cursor

TEST_F(DatabaseTest, StaticCursorMovesBothWaysWithBofAndEof) {
    // Ordering by fld2 gives the order of this list, so the moves below can be followed by name.
    History({"first", "second", "third"});
    Recordset rs;
    rs.Open("SELECT fld0, fld1 FROM tbl00 ORDER BY fld2", connection, adOpenStatic,
            adLockOptimistic);
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("fld0").Value(), "first");
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("fld0").Value(), "third");
    EXPECT_EQ(rs.Fields("fld1").Value(), "r:third");
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields("fld0").Value(), "second");
    // From "second" the first step reaches "first" and the next one passes it, to a position
    // before the rows where no row is current.
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    // A further step back throws, and so does reading a field, since BOF has no row under it.
    EXPECT_THROW(rs.MovePrevious(), ComponentError);
    EXPECT_THROW(rs.Fields("fld0").Value(), ComponentError);
    // MoveFirst gets the cursor back from BOF. Three steps over three rows then end at EOF.
    rs.MoveFirst();
    rs.MoveNext();
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.MoveNext(), ComponentError);

    Recordset empty;
    empty.Open("SELECT fld0 FROM tbl00 WHERE fld0=\"none\"", connection, adOpenStatic,
               adLockOptimistic);
    // With no rows both flags are set together, and MoveFirst has nowhere to go and throws.
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_THROW(empty.MoveFirst(), ComponentError);
}

TEST_F(DatabaseTest, FindComparesWithoutCaseAndTakesDoubledQuotes) {
    History({"plain", "it's", "rock'n'roll", "Quote\"d"});
    Recordset rs;
    rs.Open("SELECT fld0, fld1 FROM tbl00 ORDER BY fld2", connection, adOpenStatic,
            adLockOptimistic);
    struct Case {
        const char* criterion;
        const char* found;  // nullptr: EOF
    };
    // A criterion matches the whole value, so 'it' does not find "it's". A doubled single quote
    // stands for one, and a double quote inside the literal is an ordinary character.
    const Case cases[] = {
        {"fld0 = 'it''s'", "it's"},
        {"fld0 = 'IT''S'", "it's"},
        {"fld0='rock''n''roll'", "rock'n'roll"},
        {"fld0 = 'quote\"d'", "Quote\"d"},
        {"fld0 = 'it'", nullptr},
        {"fld0 = ''", nullptr},
    };
    for (const Case& c : cases) {
        // Find begins at the current row and a miss leaves the cursor at EOF, so each case goes
        // back to the first row.
        rs.MoveFirst();
        rs.Find(c.criterion);
        if (c.found) {
            ASSERT_FALSE(rs.Eof()) << c.criterion;
            EXPECT_EQ(rs.Fields("fld0").Value(), c.found) << c.criterion;
        } else {
            EXPECT_TRUE(rs.Eof()) << c.criterion;
        }
    }
    // Find starts at the current row and goes forward only.
    rs.MoveLast();
    rs.Find("fld0 = 'plain'");
    EXPECT_TRUE(rs.Eof());
    // Back on a real row, so that the exceptions below come from the criterion and not from the
    // cursor position.
    rs.MoveFirst();
    // In turn: a value without quotes, a quote inside the text that is not doubled, an unknown
    // column, and no column at all.
    for (const char* bad : {"fld0 = it", "fld0 = 'it's'", "nosuch = 'x'", "'x'"})
        EXPECT_THROW(rs.Find(bad), ComponentError) << bad;
}

// Deletes the middle row of three and then steps once each way, to show that the deleted row's
// place still counts for the next move.
TEST_F(DatabaseTest, DeleteLeavesTheNextMoveFromTheDeletedRow) {
    struct Case {
        bool forward;
        const char* shown;
    };
    History({"a", "b", "c"});
    for (const Case& c : {Case{true, "c"}, Case{false, "a"}}) {
        Recordset rs;
        rs.Open("SELECT fld0, fld1 FROM tbl00 ORDER BY fld2", connection, adOpenStatic,
                adLockOptimistic);
        rs.Find("fld0 = 'b'");
        rs.Delete();
        // After the delete no row is current until the cursor moves, so reading a field throws.
        EXPECT_THROW(rs.Fields("fld0").Value(), ComponentError);
        if (c.forward)
            rs.MoveNext();
        else
            rs.MovePrevious();
        // From the gap left by "b", one step forward shows "c" and one step back shows "a";
        // neither neighbour is skipped.
        ASSERT_FALSE(rs.Bof() || rs.Eof());
        EXPECT_EQ(rs.Fields("fld0").Value(), c.shown);
        rs.Close();
        EXPECT_EQ(Column(connection, "SELECT fld0 FROM tbl00 ORDER BY fld2", "fld0"),
                  (std::vector<std::string>{"a", "c"}));
        // Puts "b" back with its first time stamp, .001, which sorts it between "a" at .000 and
        // "c" at .002. The second pass needs it there.
        connection.Execute(
            "INSERT INTO tbl00 (fld0, fld1, fld2) VALUES (\"b\", \"r:b\", \"2024-05-06 "
            "07:08:09.001\")");
    }
    // Deleting the only row leaves both BOF and EOF.
    connection.Execute("DELETE FROM tbl00 WHERE fld0 <> \"a\"");
    Recordset rs;
    rs.Open("tbl00", connection, adOpenStatic, adLockOptimistic);
    rs.Delete();
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    // No row is left to be current, so a second Delete throws.
    EXPECT_THROW(rs.Delete(), ComponentError);
}

TEST_F(DatabaseTest, AddNewStoresTextsAndDatesThatSortInTimeOrder) {
    History({});
    const DateTime earlier{2024, 1, 2, 3, 4, 5, 998};
    const DateTime later{2024, 1, 2, 3, 4, 5, 999};
    Recordset rs;
    rs.Open("tbl00", connection, adOpenStatic, adLockOptimistic);
    // The later time is stored first, so the sorted result below can only come from the dates and
    // not from the order of insertion.
    for (auto [word, time] : {std::pair{"late", later}, std::pair{"early", earlier}}) {
        rs.AddNew();
        rs.Fields("fld0").SetValue(word);
        rs.Fields("fld1").SetValue(std::string("line 1\r\nline 2"));
        rs.Fields("fld2").SetValue(time);
        rs.Update();
        EXPECT_EQ(rs.Fields("fld0").Value(), word);  // the new row is the current one
    }
    rs.Close();
    // Dates are kept as text of fixed width with the largest unit first, so comparing text
    // compares time, down to the last millisecond digit.
    EXPECT_EQ(Column(connection, "SELECT fld0 FROM tbl00 ORDER BY fld2", "fld0"),
              (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(Column(connection, "SELECT fld2 FROM tbl00 ORDER BY fld2", "fld2")[0],
              "2024-01-02 03:04:05.998");
    EXPECT_EQ(Column(connection, "SELECT fld1 FROM tbl00", "fld1")[0], "line 1\r\nline 2");

    // Without cursor and lock arguments a recordset is read-only and forward-only, so adding,
    // setting a field and stepping back must all throw.
    Recordset readOnly;
    readOnly.Open("tbl00", connection);
    EXPECT_THROW(readOnly.AddNew(), ComponentError);
    EXPECT_THROW(readOnly.Fields("fld0").SetValue("x"), ComponentError);
    EXPECT_THROW(readOnly.MovePrevious(), ComponentError);
}

TEST_F(DatabaseTest, PrimaryKeyRefusesASecondRowDifferingOnlyInCase) {
    History({"Word"});
    EXPECT_THROW(connection.Execute("INSERT INTO tbl00 (fld0, fld1) VALUES (\"word\", \"x\")"),
                 ComponentError);
    // SQLite itself accepts Null in a primary key that is not an integer, so this refusal is a
    // rule of its own.
    EXPECT_THROW(connection.Execute("INSERT INTO tbl00 (fld1) VALUES (\"no key\")"),
                 ComponentError);
    Recordset rs;
    rs.Open("tbl00", connection, adOpenStatic, adLockOptimistic);
    rs.AddNew();
    rs.Fields("fld0").SetValue("WORD");
    // The key is checked when Update writes the row; AddNew and SetValue accept "WORD" without
    // complaint. Close then has to cope with the row still pending.
    EXPECT_THROW(rs.Update(), ComponentError);
    rs.Close();
    // The table already has a primary key, and a second one is refused.
    EXPECT_THROW(connection.Execute("ALTER TABLE tbl00 ADD PRIMARY KEY(fld0)"), ComponentError);
    EXPECT_EQ(Column(connection, "SELECT fld0 FROM tbl00", "fld0"),
              std::vector<std::string>{"Word"});
    // An existing table already holding duplicates cannot take the key.
    connection.Execute("CREATE TABLE t2(a String)");
    connection.Execute("INSERT INTO t2 (a) VALUES (\"x\")");
    connection.Execute("INSERT INTO t2 (a) VALUES (\"X\")");
    EXPECT_THROW(connection.Execute("ALTER TABLE t2 ADD PRIMARY KEY(a)"), ComponentError);
}

// Each failure is followed by more work on the same connection, ending with a read that must still
// find the one row.
TEST_F(DatabaseTest, TableErrorsLeaveTheConnectionUsable) {
    History({"a"});
    EXPECT_THROW(connection.Execute("CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)"),
                 ComponentError);
    EXPECT_THROW(connection.Execute("DELETE FROM nosuch WHERE fld0=\"a\""), ComponentError);
    Recordset rs;
    // A failed Open leaves the recordset closed, not half open.
    EXPECT_THROW(rs.Open("nosuch", connection, adOpenStatic, adLockOptimistic), ComponentError);
    EXPECT_FALSE(rs.IsOpen());
    // A bare table name in place of a statement reads the whole table.
    EXPECT_EQ(Column(connection, "tbl00", "fld0"), std::vector<std::string>{"a"});
}

// ------------------------------------------------------------ statements and texts

TEST_F(DatabaseTest, WordsWithQuotesCannotChangeTheDelete) {
    // The first word contains both kinds of quote, and "a" is its first letter: a delimiter that
    // ended the text early would delete the wrong row.
    History({"a\"b'c", "other", "a"});
    const std::string word = "a\"b'c";
    connection.Execute("DELETE FROM tbl00 WHERE fld0=?", {word});
    EXPECT_EQ(Column(connection, "SELECT fld0 FROM tbl00 ORDER BY fld2", "fld0"),
              (std::vector<std::string>{"other", "a"}));
    // The doubled-delimiter literal form says the same.
    connection.Execute("INSERT INTO tbl00 (fld0) VALUES (?)", {word});
    // Inside double quotes a doubled one stands for a single one and the apostrophe is plain, so
    // this literal reads a"b'c.
    connection.Execute("DELETE FROM tbl00 WHERE fld0=\"a\"\"b'c\"");
    EXPECT_EQ(Column(connection, "SELECT fld0 FROM tbl00 ORDER BY fld2", "fld0"),
              (std::vector<std::string>{"other", "a"}));
    // The number of values must equal the number of placeholders; both too few and too many are
    // refused.
    EXPECT_THROW(connection.Execute("DELETE FROM tbl00 WHERE fld0=?", {}), ComponentError);
    EXPECT_THROW(connection.Execute("DELETE FROM tbl00 WHERE fld0=?", {"a", "b"}), ComponentError);
}

TEST_F(DatabaseTest, StatementsOutsideTheDialectFailAndChangeNothing) {
    History({"a"});
    const char* const refused[] = {
        "PRAGMA journal_mode=WAL",
        "SELECT fld0 FROM tbl00; DROP TABLE tbl00",
        "SELECT fld0 FROM tbl00 LIMIT 1",
        "ATTACH DATABASE 'x' AS y",
        "SELECT fld0 FROM tbl00 WHERE fld0=\"a",
        "SELECT [fld0 FROM tbl00",
        "SELECT TOP 5 PERCENT fld0 FROM tbl00 ORDER BY fld0",
        "SELECT fld0 FROM tbl00 WHERE fld0 GLOB 'a*'",
        "VACUUM",
        "",
        "CREATE TABLE t(x Blob)",
        "CREATE VIEW v AS SELECT fld0 FROM tbl00",
        "CREATE UNIQUE",  // found by fuzz_dialect: read past the last word
        "CREATE",
        "SELECT fld0 FROM tbl00 WHERE fld0 Like fld1",
        "INSERT INTO tbl00 (fld0) SELECT a.x FROM y#txt IN \"/tmp\" \"dBase IV;\"",
    };
    for (const char* statement : refused) {
        // Both entry points are tried, since each takes statement text from its caller.
        EXPECT_THROW(connection.Execute(statement), ComponentError) << statement;
        Recordset rs;
        EXPECT_THROW(rs.Open(statement, connection), ComponentError) << statement;
    }
    EXPECT_EQ(Column(connection, "tbl00", "fld0"), std::vector<std::string>{"a"});
    Recordset rs;
    rs.Open("SELECT fld0 FROM tbl00", connection);  // still usable
    EXPECT_FALSE(rs.Eof());
}

TEST(DialectTest, TranslatesLiteralsNamesAndTypes) {
    struct Case {
        const char* dialect;
        const char* sqlite;
    };
    // Text moves from double to single quotes, with inner apostrophes doubled. String, Memo and
    // Text columns become caseless while Date does not, and an underscore in a Like pattern is
    // escaped so that it matches only itself.
    const Case cases[] = {
        {"SELECT fld1 FROM tbl00 WHERE fld1=\"it's\"",
         "SELECT fld1 FROM tbl00 WHERE fld1 = 'it''s'"},
        {"SELECT [my col] FROM [tbl00]", "SELECT \"my col\" FROM \"tbl00\""},
        {"CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)",
         "CREATE TABLE tbl00(fld0 TEXT COLLATE NOCASE, fld1 TEXT COLLATE NOCASE, fld2 TEXT)"},
        {"CREATE TABLE t (a Text(50) NOT NULL, n Long)",
         "CREATE TABLE t(a TEXT COLLATE NOCASE NOT NULL, n INTEGER)"},
        {"DELETE * FROM tbl00 WHERE fld0=\"x\"", "DELETE FROM tbl00 WHERE fld0 = 'x'"},
        {"SELECT fld1 & \"!\" FROM tbl00", "SELECT fld1 || '!' FROM tbl00"},
        {"SELECT fld1 FROM tbl00 WHERE fld1 Like \"a_b%\"",
         "SELECT fld1 FROM tbl00 WHERE fld1 LIKE 'a\\_b%' ESCAPE '\\'"},
        {"DROP INDEX MyIDX ON tbl00", "DROP INDEX MyIDX"},
    };
    for (const Case& c : cases) {
        const TranslatedStatement t = TranslateStatement(c.dialect);
        // Stops this test if there is not exactly one statement, as the next line reads the first
        // element.
        ASSERT_EQ(t.sql.size(), 1u) << c.dialect;
        EXPECT_EQ(t.sql[0], c.sqlite) << c.dialect;
    }
}

// This form has no SQL equivalent: the translation returns no statements and describes the import
// in textImport instead.
TEST(DialectTest, ReadsTheTextDriverStatement) {
    const TranslatedStatement t = TranslateStatement(
        "INSERT INTO tbl00 ( fld1, fld2 ) SELECT [qmtDICEE#txt].fld1, [qmtDICEE#txt].fld2 FROM "
        "qmtDICEE#txt in "
        "\"/app/qmtDICDATA\" \"Text;\"");
    // Must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(t.textImport);
    EXPECT_TRUE(t.sql.empty());
    EXPECT_EQ(t.textImport->table, "tbl00");
    EXPECT_EQ(t.textImport->targetColumns, (std::vector<std::string>{"fld1", "fld2"}));
    EXPECT_EQ(t.textImport->sourceColumns, (std::vector<std::string>{"fld1", "fld2"}));
    EXPECT_EQ(t.textImport->folder, "/app/qmtDICDATA");
    // The "#" in the table name stands for the dot of the file name.
    EXPECT_EQ(t.textImport->fileName, "qmtDICEE.txt");
    // Refused in turn: two source columns for one target, no target list, a column qualified with
    // another file's name, and a source that names no text file.
    for (const char* bad : {
             "INSERT INTO tbl00 ( fld1 ) SELECT [a#txt].fld1, [a#txt].fld2 FROM a#txt in \"/x\" "
             "\"Text;\"",
             "INSERT INTO tbl00 SELECT [a#txt].fld1 FROM a#txt in \"/x\" \"Text;\"",
             "INSERT INTO tbl00 ( fld1 ) SELECT [b#txt].fld1 FROM a#txt in \"/x\" \"Text;\"",
             "INSERT INTO tbl00 ( fld1 ) SELECT fld1 FROM a in \"/x\" \"Text;\"",
         })
        EXPECT_THROW(TranslateStatement(bad), ComponentError) << bad;
}

TEST_F(DatabaseTest, ObserverSeesEveryStatementAsSent) {
    std::vector<std::string> seen;
    // Set before the tables are made, so the helper's own statements are recorded too.
    connection.SetStatementObserver([&](const std::string& s) { seen.push_back(s); });
    Dictionary({"run"});
    Recordset rs;
    rs.Open("SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"run\" ORDER BY fld1", connection);
    rs.Close();
    rs.Open("tbl00", connection, adOpenStatic, adLockOptimistic);
    // A statement reaches the observer even when it is then refused, so it is passed on before the
    // translation can fail.
    EXPECT_THROW(connection.Execute("NOT A STATEMENT"), ComponentError);
    // The texts are those of the caller, not their translation: TOP stays as written and
    // placeholders appear without their values.
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "CREATE TABLE tbl00(fld1 String, fld2 Memo)", "CREATE INDEX MyIDX ON tbl00(fld1)",
                  "INSERT INTO tbl00 (fld1, fld2) VALUES (?, ?)",
                  "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"run\" ORDER BY fld1", "tbl00",
                  "NOT A STATEMENT"}));
}

// Texts are stored as UTF-8 and come back in the system code page.
TEST_F(DatabaseTest, ConvertsBetweenTheSystemCodePageAndUtf8) {
    History({});
    const std::string sjis = "\x8E\xAB\x8F\x91";  // 辞書 in Shift_JIS
    const std::string tricky = "\x83\x5C";        // ソ: its second byte is '\'
    {
        // The code page applies to this block only; the checks after it need a different one.
        support::CodePageScope shiftJis("CP932");
        // One text travels inside the statement and the other as a bound value, so both ways into
        // the database are converted.
        connection.Execute("INSERT INTO tbl00 (fld0, fld1) VALUES (\"" + sjis + "\", ?)", {tricky});
        EXPECT_EQ(Column(connection, "SELECT fld0 FROM tbl00 WHERE fld0=\"" + sjis + "\"", "fld0"),
                  std::vector<std::string>{sjis});
        EXPECT_EQ(Column(connection, "tbl00", "fld1"), std::vector<std::string>{tricky});
        Recordset rs;
        rs.Open("tbl00", connection, adOpenStatic, adLockOptimistic);
        // The criterion of Find is in the system code page as well and must match the stored text.
        rs.Find("fld0 = '" + sjis + "'");
        EXPECT_FALSE(rs.Eof());
    }
    // Underneath, SQLite holds UTF-8.
    support::CodePageScope utf8("UTF-8");
    // With UTF-8 as the system code page the stored text comes back unconverted and can be
    // compared with literals in this source.
    EXPECT_EQ(Column(connection, "tbl00", "fld0"), std::vector<std::string>{"辞書"});
    EXPECT_EQ(Column(connection, "tbl00", "fld1"), std::vector<std::string>{"ソ"});
}

TEST(JetEngineTest, CompactsIntoANewFileOnly) {
    TempFolder folder;
    Catalog().Create(ConnectionString(folder / "db"));
    {
        // The block ends the connection before the file is compacted.
        Connection c;
        c.Open(ConnectionString(folder / "db"));
        c.Execute("CREATE TABLE tbl00(fld1 String)");
        c.Execute("INSERT INTO tbl00 (fld1) VALUES (\"kept\")");
    }
    JetEngine engine;
    engine.CompactDatabase(ConnectionString(folder / "db"), ConnectionString(folder / "copy"));
    Connection copy;
    copy.Open(ConnectionString(folder / "copy"));
    EXPECT_EQ(Column(copy, "tbl00", "fld1"), std::vector<std::string>{"kept"});
    copy.Close();
    // An existing target is refused and keeps its content.
    folder.Write("taken", "x");
    EXPECT_THROW(
        engine.CompactDatabase(ConnectionString(folder / "db"), ConnectionString(folder / "taken")),
        ComponentError);
    EXPECT_EQ(folder.Read("taken"), "x");
    folder.Write("notdb", "hello");
    EXPECT_THROW(
        engine.CompactDatabase(ConnectionString(folder / "notdb"), ConnectionString(folder / "c2")),
        ComponentError);
    // A source that is no database must not leave a target file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "c2"));
}

}  // namespace
}  // namespace yomitor::storage
