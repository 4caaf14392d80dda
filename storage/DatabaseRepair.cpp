// The page check of a database file and its rebuild from its tables' rows.
#include "storage/DatabaseRepair.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/Dialect.h"
#include "storage/SqliteSupport.h"
#include "storage/StatementCache.h"

namespace yomitor::storage {
namespace {

constexpr const char* kDamagedName = "damaged";
constexpr int kBusyMillis = 5000;

// A raw handle of this file's own, closed with the object.
class Handle {
  public:
    Handle() = default;
    ~Handle() { sqlite3_close_v2(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // SQLite's result code; the handle is usable only after SQLITE_OK.
    int Open(const std::string& path, int flags) {
        const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (db_) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyMillis);
        }
        return rc;
    }
    sqlite3* Get() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// A step of the rebuild that failed: SQLite's code and message, and
// whether it was a required table's rows that could not be read.
struct Trouble {
    int code = SQLITE_OK;
    std::string message;
    bool unreadable = false;
};

Trouble TroubleOf(sqlite3* db, int code) {
    return {code, db ? files::Utf8ToSystem(sqlite3_errmsg(db)) : std::string("out of memory")};
}

// Damage, not the machine: what a required table that cannot be read gives.
bool IsDamage(int code) { return CauseOfSqlite(code) == ComponentError::Cause::Data; }

// Runs statements; the trouble, or code SQLITE_OK.
Trouble Run(sqlite3* db, const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Trouble{} : TroubleOf(db, rc);
}

Statement PrepareRaw(sqlite3* db, const std::string& sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
    return Statement(raw);
}

std::string Column(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

// One thing the damaged file's schema holds, in the order it was made.
struct SchemaObject {
    std::string type, name, sql;
};

Trouble ReadSchema(sqlite3* db, std::vector<SchemaObject>& objects) {
    int rc = SQLITE_OK;
    Statement statement = PrepareRaw(db,
                                     "SELECT type, name, sql FROM damaged.sqlite_master WHERE "
                                     "sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                     "ORDER BY rowid",
                                     rc);
    if (rc != SQLITE_OK) return TroubleOf(db, rc);
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        objects.push_back(
            {Column(statement.get(), 0), Column(statement.get(), 1), Column(statement.get(), 2)});
    return rc == SQLITE_DONE ? Trouble{} : TroubleOf(db, rc);
}

// "c1", "c2", ...: the table's columns as the damaged file declares them.
Trouble ColumnList(sqlite3* db, const std::string& table, std::string& list) {
    int rc = SQLITE_OK;
    Statement statement = PrepareRaw(
        db, "SELECT name FROM pragma_table_info(?, '" + std::string(kDamagedName) + "')", rc);
    if (rc != SQLITE_OK) return TroubleOf(db, rc);
    sqlite3_bind_text(statement.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        list += (list.empty() ? "" : ", ") + QuoteIdentifier(Column(statement.get(), 0));
    return rc == SQLITE_DONE ? Trouble{} : TroubleOf(db, rc);
}

bool IsRequired(const std::string& table, const std::vector<std::string>& required) {
    for (const std::string& name : required)
        if (sqlite3_stricmp(files::SystemToUtf8(name).c_str(), table.c_str()) == 0) return true;
    return false;
}

// Copies the table's rows, read through its own pages only, with their
// rowids, as one statement of its own. A table that is not required and
// cannot be read stays empty. Each copy is a transaction of its own: after
// damage is met, SQLite refuses to commit anything in the transaction that
// met it, and only its end clears the damaged file's error state.
Trouble CopyRows(sqlite3* db, const std::string& table, bool required) {
    assert(sqlite3_get_autocommit(db));
    std::string columns;
    if (Trouble trouble = ColumnList(db, table, columns); trouble.code != SQLITE_OK) return trouble;
    const std::string name = QuoteIdentifier(table);
    const std::string copy = "INSERT INTO main." + name + "(rowid, " + columns +
                             ") SELECT rowid, " + columns + " FROM " + kDamagedName + "." + name +
                             " NOT INDEXED";
    Trouble trouble = Run(db, copy);
    if (trouble.code == SQLITE_OK || !IsDamage(trouble.code)) return trouble;
    if (!required) return {};
    trouble.unreadable = true;
    return trouble;
}

// The header values a file keeps beside its schema, set on the copy before
// its first page is written.
Trouble CopyHeader(sqlite3* db) {
    for (const char* pragma : {"page_size", "application_id", "user_version"}) {
        int rc = SQLITE_OK;
        Statement read = PrepareRaw(db, std::string("PRAGMA ") + kDamagedName + "." + pragma, rc);
        if (rc != SQLITE_OK) return TroubleOf(db, rc);
        rc = sqlite3_step(read.get());
        if (rc != SQLITE_ROW) return TroubleOf(db, rc);
        const long long value = sqlite3_column_int64(read.get(), 0);
        read.reset();
        if (Trouble trouble =
                Run(db, std::string("PRAGMA main.") + pragma + " = " + std::to_string(value));
            trouble.code != SQLITE_OK)
            return trouble;
    }
    return {};
}

// Makes the copy in the temporary database: the header, the tables with
// their rows, then the indexes, triggers and views, which would otherwise
// be filled or fired row by row. The copy lives only as long as its
// handle, so a failure halfway leaves nothing to undo.
Trouble MakeCopy(sqlite3* db, const std::vector<std::string>& required) {
    if (Trouble trouble = CopyHeader(db); trouble.code != SQLITE_OK) return trouble;
    std::vector<SchemaObject> objects;
    if (Trouble trouble = ReadSchema(db, objects); trouble.code != SQLITE_OK) return trouble;
    for (const SchemaObject& object : objects) {
        if (object.type != "table") continue;
        Trouble trouble = Run(db, object.sql);
        if (trouble.code == SQLITE_OK)
            trouble = CopyRows(db, object.name, IsRequired(object.name, required));
        if (trouble.code != SQLITE_OK) return trouble;
    }
    for (const SchemaObject& object : objects) {
        if (object.type == "table") continue;
        if (Trouble trouble = Run(db, object.sql); trouble.code != SQLITE_OK) return trouble;
    }
    return {};
}

// The file change counter of the database header (bytes 24 to 27), which
// every commit in rollback-journal mode moves on. Read from the disk through
// SQLite's own handle of the file: a descriptor of ours would drop the
// process's locks on the file when closed. nullopt when it cannot be read.
std::optional<uint32_t> ChangeCounter(sqlite3_file* file) {
    unsigned char bytes[4] = {};
    if (file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK) return std::nullopt;
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// Puts the first line quick_check gives into answer ("ok" for a sound
// file); SQLite's code when the check itself failed.
int QuickCheck(sqlite3* db, const std::string& schema, std::string& answer) {
    int rc = SQLITE_OK;
    Statement check = PrepareRaw(db, "PRAGMA " + schema + ".quick_check", rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return rc;
    answer = Column(check.get(), 0);
    return SQLITE_OK;
}

// Runs a backup step, waiting as the busy timeout would while another
// connection holds the file a moment (the timeout itself does not cover a
// backup step).
int BackupStep(sqlite3_backup* backup, int pages) {
    int rc;
    for (int waited = 0;
         (rc = sqlite3_backup_step(backup, pages)) == SQLITE_BUSY || rc == SQLITE_LOCKED;
         waited += 50) {
        if (waited >= kBusyMillis) break;
        sqlite3_sleep(50);
    }
    return rc;
}

// Writes the checked copy over the file through the file's own connection,
// in place: the destination's journal makes the whole overwrite one
// transaction. Its first step locks the file for the rest; a commit that
// another connection made since the copy's rows were read (the change
// counter moved on from `counter`) would be lost by the overwrite, so the
// backup is abandoned then, with nothing changed.
Trouble WriteOver(sqlite3* copy, sqlite3* destination, sqlite3_file* file, uint32_t counter) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", copy, "main");
    if (!backup) return TroubleOf(destination, sqlite3_extended_errcode(destination));
    int rc = BackupStep(backup, 1);
    if (rc == SQLITE_OK && ChangeCounter(file) != counter) {
        sqlite3_backup_finish(backup);
        return {SQLITE_BUSY, "The file changed while it was rebuilt"};
    }
    if (rc == SQLITE_OK) rc = BackupStep(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return {rc == SQLITE_OK ? SQLITE_ERROR : rc, files::Utf8ToSystem(sqlite3_errstr(rc))};
    return {};
}

}  // namespace

FileCheck CheckDatabaseFile(const std::string& path) {
    Connection connection;
    try {
        connection.Open(ConnectionString(path));
    } catch (const ComponentError& error) {
        return error.IsSystemFailure() ? FileCheck::Unknown : FileCheck::NotADatabase;
    }
    std::string answer;
    const int rc = QuickCheck(connection.Handle(), "main", answer);
    connection.Close();
    if (rc != SQLITE_OK) return IsDamage(rc) ? FileCheck::Damaged : FileCheck::Unknown;
    return answer == "ok" ? FileCheck::Sound : FileCheck::Damaged;
}

bool FileReadsWhole(const std::string& path) {
    Handle file;
    if (file.Open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) return false;
    sqlite3_file* handle = nullptr;
    if (sqlite3_file_control(file.Get(), "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK ||
        !handle || !handle->pMethods)
        return false;
    sqlite3_int64 size = 0;
    if (handle->pMethods->xFileSize(handle, &size) != SQLITE_OK) return false;
    std::vector<char> chunk(1 << 16);
    for (sqlite3_int64 offset = 0; offset < size; offset += sqlite3_int64(chunk.size())) {
        const int length = static_cast<int>(std::min<sqlite3_int64>(size - offset, chunk.size()));
        if (handle->pMethods->xRead(handle, chunk.data(), length, offset) != SQLITE_OK)
            return false;
    }
    return true;
}

RebuildReport RebuildDatabaseFromTables(const std::string& path,
                                        const std::vector<std::string>& required) {
    const auto failed = [](const Trouble& trouble) {
        return RebuildReport{
            trouble.unreadable ? RebuildOutcome::RowsUnreadable : RebuildOutcome::Failed,
            trouble.message};
    };
    // The file's own connection: it reads the change counter before and
    // after the copy (its first read plays back a journal a crash left), and
    // it is the backup's destination.
    Handle file;
    const int opened = file.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (opened != SQLITE_OK) return failed(TroubleOf(file.Get(), opened));
    if (Trouble trouble = Run(file.Get(), "SELECT count(*) FROM sqlite_master");
        trouble.code != SQLITE_OK)
        return failed(trouble);
    sqlite3_file* handle = nullptr;
    if (sqlite3_file_control(file.Get(), "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK ||
        !handle || !handle->pMethods)
        return {RebuildOutcome::Failed, "The file cannot be read"};
    const std::optional<uint32_t> counter = ChangeCounter(handle);
    if (!counter) return {RebuildOutcome::Failed, "The file cannot be read"};

    // An empty name is a private temporary database of SQLite's, on disk
    // and gone when closed: a crash leaves no copy behind.
    Handle copy;
    if (const int made = copy.Open("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        made != SQLITE_OK)
        return failed(TroubleOf(copy.Get(), made));
    {
        int rc = SQLITE_OK;
        Statement attach = PrepareRaw(copy.Get(), "ATTACH ? AS damaged", rc);
        if (rc == SQLITE_OK) {
            // The path goes to the file system as the bytes it came in.
            sqlite3_bind_text(attach.get(), 1, path.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(attach.get());
        }
        if (rc != SQLITE_DONE) return failed(TroubleOf(copy.Get(), rc));
    }
    const Trouble made = MakeCopy(copy.Get(), required);
    // Detached before the copy goes over the file, so that no lock of the
    // attachment keeps the backup out.
    Exec(copy.Get(), "DETACH damaged");
    if (made.code != SQLITE_OK) return failed(made);
    if (ChangeCounter(handle) != counter)
        return {RebuildOutcome::Failed, "The file changed while it was rebuilt"};
    std::string answer;
    const int rc = QuickCheck(copy.Get(), "main", answer);
    if (rc != SQLITE_OK || answer != "ok")
        return {RebuildOutcome::Failed, "The rebuilt copy does not check: " + answer};
    if (Trouble written = WriteOver(copy.Get(), file.Get(), handle, *counter);
        written.code != SQLITE_OK)
        return failed(written);
    return {RebuildOutcome::Rebuilt, {}};
}

}  // namespace yomitor::storage
