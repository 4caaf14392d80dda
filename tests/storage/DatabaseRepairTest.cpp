// The page check and the rebuild of a damaged database on real files with
// real damaged pages: what the check tells apart, what the rebuild keeps
// (every row under its rowid, the schema, the header, the file itself), what
// it refuses, and that an I/O error at any write of the rebuild changes
// nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/DatabaseRepair.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/InjectedErrors.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::DamagePage;
using support::PageBytes;
using support::PagePlace;
using support::TempFolder;

constexpr int kRows = 2000;

std::string Word(int i) { return "headword" + std::to_string(i * 7919 % kRows); }

// Runs one statement straight on the file; its rows' first column, each
// followed by ";", and the error when it failed.
std::string Raw(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string answer;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        answer = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            answer += std::string(text ? text : "(null)") + ";";
        }
        if (rc != SQLITE_DONE) answer += std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

// A dictionary of kRows rows with gaps in its rowids, a second table, a
// trigger, and header values of its own.
void MakeFile(const std::string& path) {
    std::vector<support::DictionaryRow> rows;
    for (int i = 0; i < kRows; ++i) rows.push_back({Word(i), "entry " + std::to_string(i)});
    support::MakeDictionary(path, rows);
    for (const char* sql :
         {"DELETE FROM tbl00 WHERE rowid % 10 = 3", "PRAGMA user_version = 42",
          "CREATE TABLE notes(note TEXT)", "CREATE INDEX NoteIndex ON notes(note)",
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
          "i < 999) INSERT INTO notes SELECT 'note ' || i FROM n",
          "CREATE TRIGGER NoEmptyNote BEFORE INSERT ON notes WHEN NEW.note = '' "
          "BEGIN SELECT RAISE(ABORT, 'empty note'); END"})
        Raw(path, sql);
}

// Every row of both tables, read through their own pages, with rowids.
std::string Content(const std::string& path) {
    return Raw(path, "SELECT rowid || '=' || fld1 || '=' || fld2 FROM tbl00 NOT INDEXED") + "|" +
           Raw(path, "SELECT rowid || '=' || note FROM notes NOT INDEXED");
}

std::string Schema(const std::string& path) {
    return Raw(path, "SELECT type || ' ' || name || ' ' || sql FROM sqlite_master ORDER BY name");
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

TEST(DatabaseRepair, TheCheckTellsSoundDamagedAndNoDatabaseApart) {
    TempFolder folder;
    MakeFile(folder / "sound");
    MakeFile(folder / "damaged");
    ASSERT_TRUE(DamagePage(folder / "damaged", "MyIDX", PagePlace::MiddleLeaf, PageBytes::Noise));
    folder.Write("empty", "");
    folder.Write("text", "not a database\r\n");
    const struct {
        const char* name;
        FileCheck check;
    } cases[] = {
        {"sound", FileCheck::Sound},          {"damaged", FileCheck::Damaged},
        {"empty", FileCheck::NotADatabase},   {"text", FileCheck::NotADatabase},
        {"missing", FileCheck::NotADatabase},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckDatabaseFile(folder / c.name), c.check) << c.name;
}

TEST(DatabaseRepair, ARebuildKeepsEveryRowTheSchemaTheHeaderAndTheFile) {
    for (const PagePlace place : {PagePlace::Root, PagePlace::MiddleLeaf}) {
        for (const char* index : {"MyIDX", "NoteIndex"}) {
            SCOPED_TRACE(index);
            TempFolder folder;
            const std::string path = folder / "dictionary";
            MakeFile(path);
            ::chmod(path.c_str(), 0600);
            const std::string content = Content(path), schema = Schema(path);
            const std::string header = Raw(path, "PRAGMA application_id") +
                                       Raw(path, "PRAGMA user_version") +
                                       Raw(path, "PRAGMA page_size");
            const struct stat before = StatOf(path);
            ASSERT_TRUE(DamagePage(path, index, place, PageBytes::Zeros));
            ASSERT_EQ(CheckDatabaseFile(path), FileCheck::Damaged);

            const RebuildReport report = RebuildDatabaseFromTables(path, {"TBL00"});
            ASSERT_EQ(report.outcome, RebuildOutcome::Rebuilt) << report.message;
            EXPECT_EQ(CheckDatabaseFile(path), FileCheck::Sound);
            EXPECT_EQ(Raw(path, "PRAGMA integrity_check"), "ok;");
            EXPECT_EQ(Content(path), content);
            EXPECT_EQ(Schema(path), schema);
            EXPECT_EQ(Raw(path, "PRAGMA application_id") + Raw(path, "PRAGMA user_version") +
                          Raw(path, "PRAGMA page_size"),
                      header);
            // The same file, rebuilt in place: its inode and mode stay.
            const struct stat after = StatOf(path);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & 07777, 0600u);
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"dictionary"});
            // The indexes answer again, and the trigger still fires.
            EXPECT_EQ(
                Raw(path, "SELECT fld2 FROM tbl00 INDEXED BY MyIDX WHERE fld1 = '" + Word(5) + "'"),
                "entry 5;");
            EXPECT_NE(Raw(path, "INSERT INTO notes VALUES ('')").find("empty note"),
                      std::string::npos);
        }
    }
}

TEST(DatabaseRepair, AnUnreadableRequiredTableChangesNothing) {
    TempFolder folder;
    const std::string path = folder / "dictionary";
    MakeFile(path);
    ASSERT_TRUE(DamagePage(path, "tbl00", PagePlace::MiddleLeaf, PageBytes::Noise));
    const std::string bytes = support::ReadBytes(path);
    const RebuildReport report = RebuildDatabaseFromTables(path, {"tbl00"});
    EXPECT_EQ(report.outcome, RebuildOutcome::RowsUnreadable);
    EXPECT_FALSE(report.message.empty());
    EXPECT_EQ(support::ReadBytes(path), bytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"dictionary"});
}

TEST(DatabaseRepair, AnUnreadableOtherTableComesBackEmpty) {
    TempFolder folder;
    const std::string path = folder / "dictionary";
    MakeFile(path);
    const std::string rows = Raw(path, "SELECT rowid || '=' || fld1 FROM tbl00 NOT INDEXED");
    ASSERT_TRUE(DamagePage(path, "notes", PagePlace::MiddleLeaf, PageBytes::Noise));
    const RebuildReport report = RebuildDatabaseFromTables(path, {"tbl00"});
    ASSERT_EQ(report.outcome, RebuildOutcome::Rebuilt) << report.message;
    EXPECT_EQ(Raw(path, "SELECT rowid || '=' || fld1 FROM tbl00 NOT INDEXED"), rows);
    EXPECT_EQ(Raw(path, "SELECT count(*) FROM notes"), "0;");
    EXPECT_EQ(Raw(path, "PRAGMA integrity_check"), "ok;");
}

// An I/O error at each write of the rebuild in turn, in the temporary copy
// and in the file itself: the rebuild is whole, or it failed and the file
// holds what it held, damage and all.
TEST(DatabaseRepair, AnIOErrorAtAnyWriteOfTheRebuildChangesNothing) {
    TempFolder fixture;
    MakeFile(fixture / "dictionary");
    ASSERT_TRUE(
        DamagePage(fixture / "dictionary", "MyIDX", PagePlace::MiddleLeaf, PageBytes::Noise));
    const std::string content = Content(fixture / "dictionary");
    int failed = 0, rebuilt = 0;
    for (int when = 1;; ++when) {
        SCOPED_TRACE("EIO at write " + std::to_string(when));
        TempFolder folder;
        const std::string path = folder / "dictionary";
        std::filesystem::copy_file(fixture / "dictionary", path);
        support::InjectionPlan plan;
        plan.when = when;
        RebuildReport report;
        bool fired = false;
        {
            const support::InjectedErrors injected(plan);
            report = RebuildDatabaseFromTables(path, {"tbl00"});
            fired = injected.Fired();
        }
        if (!fired) {
            EXPECT_EQ(report.outcome, RebuildOutcome::Rebuilt);
            break;
        }
        EXPECT_NE(report.outcome, RebuildOutcome::RowsUnreadable) << report.message;
        EXPECT_EQ(Content(path), content);
        EXPECT_EQ(CheckDatabaseFile(path), report.outcome == RebuildOutcome::Rebuilt
                                               ? FileCheck::Sound
                                               : FileCheck::Damaged);
        ++(report.outcome == RebuildOutcome::Rebuilt ? rebuilt : failed);
    }
    EXPECT_GT(failed, 10) << "the rebuild made few writes";
}

// SQLite undoes a whole transaction by itself after an I/O error in it; the
// commit then reports the machine's trouble, not a fault of the file.
TEST(EngineRollback, ACommitAfterSQLiteUndidTheTransactionBlamesTheMachine) {
    TempFolder folder;
    const std::string path = folder / "dictionary";
    support::MakeDictionary(path, support::RowsFor({"kept"}));
    Connection connection;
    connection.Open(ConnectionString(path));
    connection.BeginTrans();
    {
        support::InjectionPlan plan;  // the journal's first write fails
        const support::InjectedErrors injected(plan);
        try {
            connection.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (\"lost\", \"x\")");
            ADD_FAILURE() << "the insert went through";
        } catch (const ComponentError& error) {
            EXPECT_TRUE(error.IsSystemFailure()) << error.what();
        }
        ASSERT_TRUE(injected.Fired());
    }
    try {
        connection.CommitTrans();
        ADD_FAILURE() << "the commit went through";
    } catch (const ComponentError& error) {
        EXPECT_TRUE(error.IsSystemFailure()) << error.what();
    }
    connection.Close();
    EXPECT_EQ(Raw(path, "SELECT fld1 FROM tbl00"), "kept;");
}

}  // namespace
}  // namespace yomitor::storage
