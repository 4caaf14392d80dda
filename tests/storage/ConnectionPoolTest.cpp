// Tests of connections opened for reading through kept handles: a file
// replaced or rewritten after a connection closed is what the next one
// reads, a kept handle holds no lock, and a handle is kept only when it is
// clean.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/ComponentError.h"
#include "storage/ConnectionPool.h"
#include "storage/Database.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::MakeDictionary;
using support::RowsFor;
using support::TempFolder;

// The headwords a connection opened for reading finds, "|"-joined.
std::string ReadHeadwords(const std::string& path) {
    Connection c;
    c.OpenForReading(ConnectionString(path));
    Recordset rs;
    rs.Open("SELECT fld1 FROM tbl00 ORDER BY fld1", c);
    std::string out;
    for (; !rs.Eof(); rs.MoveNext()) out += rs.Fields("fld1").Value().value_or("<null>") + "|";
    return out;
}

// Whether another connection can take the file's write lock at once.
bool CanLockExclusively(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 0);
    const bool locked = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (locked) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return locked;
}

void CopyBytes(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

class ConnectionPoolTest : public ::testing::Test {
  protected:
    void SetUp() override { ReleasePooledConnections(); }
    void TearDown() override { ReleasePooledConnections(); }
    std::string Path() const { return folder / "qmtDICEJ"; }
    TempFolder folder;
};

TEST_F(ConnectionPoolTest, TheHandleIsKeptAndTakenAgain) {
    MakeDictionary(Path(), RowsFor({"cat", "dog"}));
    sqlite3* first = nullptr;
    {
        Connection c;
        c.OpenForReading(ConnectionString(Path()));
        first = c.Handle();
    }
    EXPECT_EQ(PooledConnectionCount(), 1u);
    Connection again;
    again.OpenForReading(ConnectionString(Path()));
    EXPECT_EQ(again.Handle(), first);
    EXPECT_EQ(PooledConnectionCount(), 0u);  // lent out
    // A second connection at the same time gets a handle of its own.
    Connection other;
    other.OpenForReading(ConnectionString(Path()));
    EXPECT_NE(other.Handle(), first);
    again.Close();
    other.Close();
    EXPECT_EQ(PooledConnectionCount(), 2u);
}

TEST_F(ConnectionPoolTest, AReplacedOrRewrittenFileIsWhatTheNextConnectionReads) {
    struct Change {
        const char* what;
        void (*apply)(const TempFolder& scratch, const std::string& path);
    };
    const Change kChanges[] = {
        {"made anew under a scratch name and renamed over it",
         [](const TempFolder& scratch, const std::string& path) {
             MakeDictionary(scratch / "new", RowsFor({"new"}));
             ASSERT_EQ(std::rename((scratch / "new").c_str(), path.c_str()), 0);
         }},
        {"deleted and made anew",
         [](const TempFolder&, const std::string& path) {
             std::filesystem::remove(path);
             MakeDictionary(path, RowsFor({"new"}));
         }},
        {"rewritten in place through SQLite",
         [](const TempFolder&, const std::string& path) {
             Connection c;
             c.Open(ConnectionString(path));
             c.Execute("DELETE FROM tbl00");
             c.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (\"new\", \"entry\")");
         }},
        {"rewritten in place, byte by byte, by another program",
         [](const TempFolder& scratch, const std::string& path) {
             // The same history of writes gives the same size and the same
             // change counter: only the file's times tell the two apart.
             MakeDictionary(scratch / "new", RowsFor({"new", "dog"}));
             CopyBytes(scratch / "new", path);
             const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
         }},
    };
    for (const Change& change : kChanges) {
        std::filesystem::remove(Path());
        MakeDictionary(Path(), RowsFor({"old", "dog"}));
        ASSERT_EQ(ReadHeadwords(Path()), "dog|old|") << change.what;
        change.apply(folder, Path());
        EXPECT_NE(ReadHeadwords(Path()).find("new|"), std::string::npos) << change.what;
    }
}

TEST_F(ConnectionPoolTest, ADroppedTableIsMissedAtTheNextOpen) {
    MakeDictionary(Path(), RowsFor({"cat"}));
    ASSERT_EQ(ReadHeadwords(Path()), "cat|");
    {
        Connection c;
        c.Open(ConnectionString(Path()));
        c.Execute("DROP TABLE tbl00");
    }
    Connection c;
    c.OpenForReading(ConnectionString(Path()));
    Recordset rs;
    EXPECT_THROW(rs.Open("tbl00", c), ComponentError);
}

// The table made anew in place with another collation by another
// connection: statements kept for the old schema must not answer for it.
TEST_F(ConnectionPoolTest, AChangedSchemaIsSeenByTheKeptStatements) {
    MakeDictionary(Path(), RowsFor({"Take", "take", "taken", "tall"}));
    const std::string prefix =
        "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like \"tak%\" ORDER BY fld1";
    auto read = [&](const std::string& statement, bool pooled) {
        Connection c;
        if (pooled)
            c.OpenForReading(ConnectionString(Path()));
        else
            c.Open(ConnectionString(Path()));
        Recordset rs;
        rs.Open(statement, c);
        std::string out;
        for (; !rs.Eof(); rs.MoveNext()) out += rs.Fields("fld1").Value().value_or("") + "|";
        return out;
    };
    ASSERT_EQ(read(prefix, true), "Take|take|taken|");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "DROP TABLE tbl00; CREATE TABLE tbl00(fld1 TEXT, fld2 TEXT);"
                               "CREATE INDEX MyIDX ON tbl00(fld1);"
                               "INSERT INTO tbl00 VALUES ('take','1'),('TAKE','2'),('Taken','3');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // As the statement stands (LIKE in capitals is not the bound shape).
    std::string asItStands = prefix;
    asItStands.replace(asItStands.find("Like"), 4, "LIKE");
    EXPECT_EQ(read(prefix, true), read(asItStands, false));
    EXPECT_EQ(read(prefix, true), "TAKE|Taken|take|");
}

TEST_F(ConnectionPoolTest, NoLockIsHeldBetweenConnections) {
    MakeDictionary(Path(), RowsFor({"cat", "dog", "eel"}));
    {
        Connection c;
        c.OpenForReading(ConnectionString(Path()));
        Recordset rs;
        rs.Open("SELECT fld1 FROM tbl00 ORDER BY fld1", c);
        // While it reads, the connection holds its read transaction.
        EXPECT_FALSE(CanLockExclusively(Path()));
        // Closed with a recordset still stepping, as a failed lookup leaves it.
    }
    EXPECT_EQ(PooledConnectionCount(), 1u);
    EXPECT_TRUE(CanLockExclusively(Path()));
    ASSERT_EQ(ReadHeadwords(Path()), "cat|dog|eel|");
    EXPECT_TRUE(CanLockExclusively(Path()));
}

TEST_F(ConnectionPoolTest, WritesAreRefused) {
    MakeDictionary(Path(), RowsFor({"cat"}));
    Connection c;
    c.OpenForReading(ConnectionString(Path()));
    EXPECT_THROW(c.Execute("DELETE FROM tbl00"), ComponentError);
    EXPECT_THROW(c.BeginTrans(), ComponentError);
    c.Close();
    EXPECT_EQ(ReadHeadwords(Path()), "cat|");
}

TEST_F(ConnectionPoolTest, FilesThatAreNoDatabaseFailAsOpenDoesAndAreNotKept) {
    folder.Write("text", "not a database at all, just some words\n");
    folder.Write("empty", "");
    for (const char* name : {"missing", "text", "empty"}) {
        Connection c;
        EXPECT_THROW(c.OpenForReading(ConnectionString(folder / name)), ComponentError) << name;
        EXPECT_FALSE(c.IsOpen());
    }
    EXPECT_EQ(PooledConnectionCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(ConnectionPoolTest, AChildProcessOpensItsOwnHandle) {
    MakeDictionary(Path(), RowsFor({"cat"}));
    ASSERT_EQ(ReadHeadwords(Path()), "cat|");
    const pid_t child = ::fork();
    if (child == 0) {
        // The parent's kept handle is not this process's to use.
        const bool ok = PooledConnectionCount() == 0 && ReadHeadwords(Path()) == "cat|" &&
                        PooledConnectionCount() == 1;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(PooledConnectionCount(), 1u);
    EXPECT_EQ(ReadHeadwords(Path()), "cat|");
}

}  // namespace
}  // namespace yomitor::storage
