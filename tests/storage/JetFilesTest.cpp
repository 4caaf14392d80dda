// Tests of the database file helpers, with a kill test of the compaction.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "files/ComponentError.h"
#include "files/Hourglass.h"
#include "storage/JetFiles.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;
namespace fs = std::filesystem;

// A history-like database with `rows` rows, of which every third is then
// deleted so that a compaction has space to give back.
void MakeDatabase(const std::string& path, int rows) {
    ASSERT_TRUE(CreateJetFile(path));
    Connection c;
    ASSERT_TRUE(OpenJetConnection(c, path));
    ASSERT_TRUE(ExecuteStatement(c, "CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)"));
    ASSERT_TRUE(ExecuteStatement(c, "ALTER TABLE tbl00 ADD PRIMARY KEY(fld0)"));
    c.BeginTrans();
    for (int i = 0; i < rows; ++i)
        c.Execute("INSERT INTO tbl00 (fld0, fld1, fld2) VALUES (?, ?, ?)",
                  {"word" + std::to_string(i), std::string(150, static_cast<char>('a' + i % 26)),
                   DateTime{2024, 1, 1, 0, 0, 0, i % 1000}.ToText()});
    c.CommitTrans();
    ASSERT_TRUE(ExecuteStatement(c, "DELETE FROM tbl00 WHERE fld2 Like \"%0\""));
}

// Every row's words and texts, folded into one number; -1 when the file does
// not open as a database with the table.
long long Fingerprint(const std::string& path) {
    Connection c;
    if (!OpenJetConnection(c, path)) return -1;
    Recordset rs;
    if (!OpenRecordset(c, rs, "SELECT fld0, fld1, fld2 FROM tbl00 ORDER BY fld0", false)) return -1;
    size_t hash = 0;
    long long rows = 0;
    while (!rs.Eof()) {
        for (const char* f : {"fld0", "fld1", "fld2"})
            hash = hash * 31 + std::hash<std::string>()(rs.Fields(f).Value().value_or("<null>"));
        ++rows;
        rs.MoveNext();
    }
    return static_cast<long long>((hash % 1000000007ULL) * 100000ULL) + rows;
}

// A cursor that counts the hourglass calls made on it.
struct CursorCount : files::BusyCursor {
    int shown = 0, restored = 0;
    void ShowHourglass() override { ++shown; }
    void RestoreDefault() override { ++restored; }
};

TEST(CreateJetFileTest, ReplacesAFileWithAnEmptyDatabase) {
    TempFolder folder;
    folder.Write("db", "not a database");
    ASSERT_TRUE(CreateJetFile(folder / "db"));
    Connection c;
    ASSERT_TRUE(OpenJetConnection(c, folder / "db"));
    Recordset rs;
    EXPECT_FALSE(OpenRecordset(c, rs, "tbl00", true));  // empty: no table yet
}

TEST(CreateJetFileTest, FailsWithoutChangingWhatCannotBeDeleted) {
    TempFolder folder;
    fs::create_directories(folder / "db/inside");  // a non-empty folder in place of the file
    EXPECT_FALSE(CreateJetFile(folder / "db"));
    EXPECT_TRUE(fs::is_directory(folder / "db/inside"));
    fs::create_directory(folder / "emptydir");  // not a file: never removed as one
    EXPECT_FALSE(CreateJetFile(folder / "emptydir"));
    EXPECT_TRUE(fs::is_directory(folder / "emptydir"));
    EXPECT_FALSE(CreateJetFile(folder / "no/such/db"));
}

TEST(OpenJetConnectionTest, NeverCreatesAFile) {
    TempFolder folder;
    Connection c;
    EXPECT_FALSE(OpenJetConnection(c, folder / "missing"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    folder.Write("zero", "");
    EXPECT_FALSE(OpenJetConnection(c, folder / "zero"));
    EXPECT_FALSE(c.IsOpen());
}

TEST(ExecuteStatementTest, FailureLeavesTheConnectionUsable) {
    TempFolder folder;
    MakeDatabase(folder / "db", 3);
    Connection c;
    ASSERT_TRUE(OpenJetConnection(c, folder / "db"));
    EXPECT_FALSE(ExecuteStatement(c, "CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)"));
    EXPECT_FALSE(ExecuteStatement(c, "INSERT INTO tbl00 (fld0) VALUES (\"WORD1\")"));  // key taken
    EXPECT_FALSE(ExecuteStatement(c, "garbage"));
    EXPECT_TRUE(ExecuteStatement(c, "DELETE FROM tbl00 WHERE fld0=\"word1\""));
    Recordset rs;
    ASSERT_TRUE(OpenRecordset(c, rs, "SELECT fld0 FROM tbl00 WHERE fld0=\"word1\"", true));
    EXPECT_TRUE(rs.Eof());
}

TEST(OpenRecordsetTest, UpdatableGivesAStaticCursor) {
    TempFolder folder;
    MakeDatabase(folder / "db", 3);
    Connection c;
    ASSERT_TRUE(OpenJetConnection(c, folder / "db"));
    Recordset forward, scrolling;
    ASSERT_TRUE(OpenRecordset(c, forward, "tbl00", false));
    EXPECT_THROW(forward.MoveLast(), ComponentError);
    ASSERT_TRUE(OpenRecordset(c, scrolling, "tbl00", true));
    scrolling.MoveLast();
    scrolling.AddNew();
    scrolling.Fields("fld0").SetValue("added");
    scrolling.Update();
    EXPECT_FALSE(OpenRecordset(c, scrolling, "tbl00", true)) << "already open";
    Recordset bad;
    EXPECT_FALSE(OpenRecordset(c, bad, "SELECT nosuch FROM tbl00", true));
    EXPECT_FALSE(bad.IsOpen());
}

TEST(CompactJetFileTest, ReplacesTheFileByItsCompactedCopy) {
    TempFolder folder;
    MakeDatabase(folder / "shdic", 3000);
    const long long before = Fingerprint(folder / "shdic");
    const auto sizeBefore = fs::file_size(folder / "shdic");
    folder.Write("shdic000", "leftover of an earlier run");
    CursorCount cursor;
    EXPECT_TRUE(CompactJetFile(folder / "shdic", folder / "shdic000", cursor));
    EXPECT_EQ(Fingerprint(folder / "shdic"), before);
    EXPECT_LT(fs::file_size(folder / "shdic"), sizeBefore);
    EXPECT_FALSE(fs::exists(folder / "shdic000"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.Path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"shdic"});
    EXPECT_EQ(cursor.shown, 1);
    EXPECT_EQ(cursor.restored, 1);
}

TEST(CompactJetFileTest, FailuresLeaveTheFileUnchanged) {
    TempFolder folder;
    CursorCount cursor;
    // No database: false, and the scratch file stays.
    folder.Write("scratch", "keep");
    EXPECT_FALSE(CompactJetFile(folder / "missing", folder / "scratch", cursor));
    EXPECT_EQ(folder.Read("scratch"), "keep");
    // Not a database: false, unchanged, and the cursor is back.
    folder.Write("notdb", "plain text");
    EXPECT_FALSE(CompactJetFile(folder / "notdb", folder / "scratch2", cursor));
    EXPECT_EQ(folder.Read("notdb"), "plain text");
    EXPECT_FALSE(fs::exists(folder / "scratch2"));
    EXPECT_EQ(cursor.shown, cursor.restored);
    // A scratch that cannot be deleted: false before anything is done.
    MakeDatabase(folder / "db", 10);
    const long long before = Fingerprint(folder / "db");
    fs::create_directories(folder / "busy/inside");
    EXPECT_FALSE(CompactJetFile(folder / "db", folder / "busy"));
    EXPECT_EQ(Fingerprint(folder / "db"), before);
    EXPECT_TRUE(fs::is_directory(folder / "busy/inside"));
}

// A compaction killed at any moment leaves the database whole: the copy only
// ever replaces it by one rename.
TEST(CompactJetFileTest, KilledAtRandomPointsTheDatabaseSurvives) {
    TempFolder folder;
    const std::string db = folder / "shdic";
    const std::string scratch = folder / "shdic000";
    MakeDatabase(db, 6000);
    const long long expected = Fingerprint(db);
    ASSERT_GT(expected % 100000, 0);

    auto compactInChild = [&]() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool ok = static_cast<bool>(CompactJetFile(db, scratch));
            ::_exit(ok ? 0 : 3);
        }
        return pid;
    };
    // How long one compaction runs, to spread the kills over all of it.
    const auto start = std::chrono::steady_clock::now();
    const pid_t probe = compactInChild();
    int status = 0;
    ::waitpid(probe, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> delay(0, span.count() * 12 / 10 + 1);
    int killed = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const pid_t pid = compactInChild();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        if (::kill(pid, SIGKILL) == 0) ++killed;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++killed;
        ASSERT_EQ(Fingerprint(db), expected) << "trial " << trial;
    }
    EXPECT_GT(killed, 0);
    // The last run may have been killed with a copy half written: the next
    // compaction clears it and succeeds.
    EXPECT_TRUE(CompactJetFile(db, scratch));
    EXPECT_EQ(Fingerprint(db), expected);
    EXPECT_FALSE(fs::exists(scratch));
}

}  // namespace
}  // namespace yomitor::storage
