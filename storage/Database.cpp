// The database component over SQLite: connection, recordset (forward-only
// and static cursors), fields, catalog and compaction engine.
//
// Files are opened in rollback-journal mode DELETE: a transaction's journal
// lives beside the file only while it runs and is removed at commit, and a
// journal left by a crash is rolled back at the next open. WAL would leave
// -wal and -shm files beside every open database, and MEMORY would lose the
// file's consistency on a crash inside a transaction.
#include "storage/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <tuple>

#include "files/AsciiText.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "storage/ConnectionPool.h"
#include "storage/DatabaseFiles.h"
#include "storage/Dialect.h"
#include "storage/IdiomIndex.h"
#include "storage/SqliteSupport.h"
#include "storage/StatementCache.h"
#include "storage/StatementShapes.h"
#include "storage/TextDriver.h"
#include "storage/TopCut.h"

namespace yomitor::storage {
namespace {

using files::SystemToUtf8;
using files::Utf8ToSystem;

constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr int kApplicationId = 0x596F6D69;  // "Yomi"

Statement Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK)
        FailSqlite(db, "Statement rejected");
    return Statement(raw);
}

// Runs a statement to its end (rows are discarded).
void StepToEnd(sqlite3* db, sqlite3_stmt* stmt) {
    assert(db && stmt);  // a statement prepared on that handle
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) FailSqlite(db, "Statement failed");
}

void ExecPlain(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        Fail(std::string("Statement failed: ") + Utf8ToSystem(text), CauseOfSqlite(rc));
    }
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, int index, const FieldValue& value) {
    assert(db && stmt);
    assert(index >= 1 && index <= sqlite3_bind_parameter_count(stmt));
    int rc = SQLITE_OK;
    if (value) {
        // Explicit length: texts holding NUL bytes keep them.
        const std::string utf8 = SystemToUtf8(*value);
        rc = sqlite3_bind_text(stmt, index, utf8.data(), static_cast<int>(utf8.size()),
                               SQLITE_TRANSIENT);
    } else {
        rc = sqlite3_bind_null(stmt, index);
    }
    if (rc != SQLITE_OK) FailSqlite(db, "Parameter rejected");
}

FieldValue ColumnValue(sqlite3_stmt* stmt, int column) {
    assert(stmt && column >= 0 && column < sqlite3_column_count(stmt));  // on a row
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return Utf8ToSystem(std::string_view(text ? text : "", static_cast<size_t>(bytes)));
}

// Column names in the system code page, without the hidden columns of the
// TOP translations (they come after every shown column).
std::vector<std::string> ColumnNames(sqlite3_stmt* stmt) {
    std::vector<std::string> names;
    const int count = sqlite3_column_count(stmt);
    const size_t prefixLength = std::strlen(kHiddenColumnPrefix);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        if (name && std::strncmp(name, kHiddenColumnPrefix, prefixLength) == 0) continue;
        names.push_back(Utf8ToSystem(name ? name : ""));
    }
    return names;
}

// A statement for a recordset's SELECT, with the cut its rows need: the walk
// form of TOP n when its keys' collations are known, else the ranked form.
std::pair<Statement, TopCut> PrepareSelect(sqlite3* db, const TranslatedStatement& translated) {
    if (translated.topWalk) {
        sqlite3_stmt* raw = nullptr;
        const auto& walk = *translated.topWalk;
        if (sqlite3_prepare_v2(db, walk.sql.c_str(), static_cast<int>(walk.sql.size()), &raw,
                               nullptr) == SQLITE_OK) {
            Statement stmt(raw);
            if (auto collations = KeyCollations(db, raw, walk.keyCount))
                return {std::move(stmt), TopCut(walk.count, std::move(*collations))};
        } else {
            sqlite3_finalize(raw);
        }
    }
    return {Prepare(db, translated.sql[0]), TopCut()};
}

// Names an existing regular file: a missing file, a folder or a device is
// refused before SQLite would open (or, for a FIFO, wait on) it.
void RequireRegularFile(const std::string& path) {
    struct stat st {};
    if (path.empty()) Fail("No database file named in the connection string");
    if (::stat(path.c_str(), &st) != 0)
        Fail("Could not find file '" + path + "'", CauseOfErrno(errno));
    if (!S_ISREG(st.st_mode)) Fail("'" + path + "' is not a database file");
}

// Checks the first 16 bytes: cheap, and it refuses zero-byte files, text
// files and other formats before SQLite would treat them as an empty or a
// damaged database. Returns whether the file is in WAL mode (bytes 18 and
// 19 of the header are 2 then, 1 in rollback-journal mode). Read through
// SQLite's own handle of the file, not one of ours: closing any descriptor
// of a file drops every POSIX lock the process holds on it, so a check of
// our own would silently free the locks of the process's other connections
// to the file, and another process could then commit in the middle of
// their transactions.
bool RequireDatabaseHeader(sqlite3* db, const std::string& path) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        Fail("Could not open file '" + path + "'", ComponentError::Cause::System);
    sqlite3_int64 size = 0;
    const int sized = file->pMethods->xFileSize(file, &size);
    if (sized != SQLITE_OK) Fail("Could not read file '" + path + "'", CauseOfSqlite(sized));
    char header[20] = {};
    const int length = static_cast<int>(std::min<sqlite3_int64>(size, sizeof header));
    const int read = length > 0 ? file->pMethods->xRead(file, header, length, 0) : SQLITE_OK;
    if (read != SQLITE_OK) Fail("Could not read file '" + path + "'", CauseOfSqlite(read));
    if (length < static_cast<int>(sizeof kSqliteHeader) ||
        std::memcmp(header, kSqliteHeader, sizeof kSqliteHeader) != 0)
        Fail("Unrecognized database format '" + path + "'");
    // A short header is left to SQLite, which refuses it; treat it as WAL so
    // the journal mode is set explicitly.
    return length < static_cast<int>(sizeof header) || header[18] != 1 || header[19] != 1;
}

bool IsTableName(const std::string& source) {
    if (source.size() > 2 && source.front() == '[' && source.back() == ']')
        return source.find(']') == source.size() - 1;
    if (source.empty() ||
        !(std::isalpha(static_cast<unsigned char>(source[0])) || source[0] == '_'))
        return false;
    return std::all_of(source.begin(), source.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$';
    });
}

// Whether the database holds a table or view of that name (any letter case).
// A table is found in the schema the connection has already read, which
// costs no read transaction of its own (a table dropped since is noticed
// when the statement on it runs). Only for a name not found there, a view
// or a table made since, is the schema itself asked. SQLite's own schema
// table is not one of the program's.
bool IsUserTable(sqlite3* db, const std::string& utf8Name) {
    for (const char* internal :
         {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema"})
        if (sqlite3_stricmp(utf8Name.c_str(), internal) == 0) return false;
    if (sqlite3_table_column_metadata(db, "main", utf8Name.c_str(), nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    Statement check =
        Prepare(db,
                "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? "
                "COLLATE NOCASE");
    if (sqlite3_bind_text(check.get(), 1, utf8Name.data(), static_cast<int>(utf8Name.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        FailSqlite(db, "Parameter rejected");
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) FailSqlite(db, "Reading the schema failed");
    return rc == SQLITE_ROW;
}

bool IsColumnOf(sqlite3* db, const std::string& utf8Table, const std::string& utf8Column) {
    Statement check =
        Prepare(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
    if (sqlite3_bind_text(check.get(), 1, utf8Table.data(), static_cast<int>(utf8Table.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_bind_text(check.get(), 2, utf8Column.data(), static_cast<int>(utf8Column.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        FailSqlite(db, "Parameter rejected");
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) FailSqlite(db, "Reading the schema failed");
    return rc == SQLITE_ROW;
}

}  // namespace

// ---------------------------------------------------------------- strings

std::string ConnectionString(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + path + "\"";
}

std::string DataSourceOf(const std::string& connectionString) {
    static const std::string kKey = "data source";
    size_t pos = 0;
    while (pos < connectionString.size()) {
        size_t end = connectionString.find(';', pos);
        // A quoted value may hold ';'.
        size_t eq = connectionString.find('=', pos);
        if (eq == std::string::npos) break;
        std::string key = std::string(files::TrimSpaces(connectionString.substr(pos, eq - pos)));
        size_t valueStart = eq + 1;
        while (valueStart < connectionString.size() && connectionString[valueStart] == ' ')
            ++valueStart;
        std::string value;
        if (valueStart < connectionString.size() && connectionString[valueStart] == '"') {
            size_t close = connectionString.find('"', valueStart + 1);
            if (close == std::string::npos) close = connectionString.size();
            value = connectionString.substr(valueStart + 1, close - valueStart - 1);
            end = connectionString.find(';', close);
        } else {
            value = std::string(files::TrimSpaces(connectionString.substr(
                valueStart, end == std::string::npos ? std::string::npos : end - valueStart)));
        }
        if (files::EqualsNoCase(key, kKey)) return value;
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return {};
}

DateTime DateTime::Now() {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm local{};
    ::localtime_r(&tv.tv_sec, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(tv.tv_usec / 1000);
    return t;
}

std::string DateTime::ToText() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day,
                  hour, minute, second, millisecond);
    return buffer;
}

// ---------------------------------------------------------------- connection

Connection::Connection() = default;
Connection::~Connection() { Close(); }

namespace {

// Opens the file at the path as Connection::Open promises: a missing file,
// a folder or a file that is not a database fails with ComponentError.
std::unique_ptr<DatabaseHandle> OpenHandle(const std::string& path) {
    const std::optional<FileIdentity> identity = IdentityOf(path);
    RequireRegularFile(path);
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        Fail("Could not open '" + path + "': " + Utf8ToSystem(message), CauseOfSqlite(opened));
    }
    bool walFile = false;
    try {
        walFile = RequireDatabaseHeader(db, path);
    } catch (const ComponentError&) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    // Reading the schema checks the first page, still without a scan. A new
    // connection journals in DELETE mode already; only a file left in WAL
    // mode (written by another program) needs the mode set, which also
    // takes it out of WAL.
    const char* check = walFile ? "PRAGMA journal_mode=DELETE; SELECT count(*) FROM sqlite_master"
                                : "SELECT count(*) FROM sqlite_master";
    char* message = nullptr;
    const int checked = sqlite3_exec(db, check, nullptr, nullptr, &message);
    if (checked != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        sqlite3_close_v2(db);
        const ComponentError::Cause cause = CauseOfSqlite(checked);
        if (cause == ComponentError::Cause::System)
            Fail("Could not open '" + path + "': " + Utf8ToSystem(text), cause);
        Fail("Unrecognized database format '" + path + "': " + Utf8ToSystem(text));
    }
    return std::make_unique<DatabaseHandle>(db, path, identity.value_or(FileIdentity{}));
}

// Steps a statement kept with the handle to its end; false on an error.
bool RunKept(DatabaseHandle& handle, const char* sql) {
    Statement stmt = handle.statements.Prepared(sql);
    if (!stmt) return false;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

// Starts the read transaction of a connection opened for reading. Its first
// statement takes the file's shared lock; when another connection changed
// the schema, SQLite reads it afresh and prepares that statement again,
// and the statements kept for the older schema go.
void BeginReading(DatabaseHandle& handle) {
    const char* const kCheck = "SELECT count(*) FROM sqlite_master";
    if (!RunKept(handle, "BEGIN")) FailSqlite(handle.db, "Could not open '" + handle.path + "'");
    if (!RunKept(handle, kCheck)) {
        std::string message = sqlite3_errmsg(handle.db);
        sqlite3_exec(handle.db, "ROLLBACK", nullptr, nullptr, nullptr);
        Fail("Unrecognized database format '" + handle.path + "': " + Utf8ToSystem(message));
    }
    Statement check = handle.statements.Prepared(kCheck);
    const long long prepared =
        check ? sqlite3_stmt_status(check.get(), SQLITE_STMTSTATUS_REPREPARE, 0) : -1;
    check.reset();
    if (prepared == handle.schemaChecks) return;
    handle.statements.Clear();
    handle.schemaChecks = 0;  // the check is prepared anew from here
}

// Whether a translated statement changes the schema, which the statements
// kept with the handle were prepared against.
bool ChangesSchema(const TranslatedStatement& translated) {
    for (const std::string& sql : translated.sql)
        for (const char* head : {"CREATE", "DROP", "ALTER"})
            if (sql.rfind(head, 0) == 0) return true;
    return false;
}

}  // namespace

void Connection::Open(const std::string& connectionString) {
    if (db_) Fail("Operation is not allowed when the object is open");
    handle_ = OpenHandle(DataSourceOf(connectionString));
    db_ = handle_->db;
    inTransaction_ = false;
    reading_ = false;
}

void Connection::OpenForReading(const std::string& connectionString) {
    if (db_) Fail("Operation is not allowed when the object is open");
    const std::string path = DataSourceOf(connectionString);
    std::unique_ptr<DatabaseHandle> handle;
    if (const std::optional<FileIdentity> identity = IdentityOf(path))
        handle = TakePooledHandle(path, *identity);
    if (!handle) handle = OpenHandle(path);
    BeginReading(*handle);
    handle_ = std::move(handle);
    db_ = handle_->db;
    inTransaction_ = false;
    reading_ = true;
}

void Connection::Execute(const std::string& statement) { Execute(statement, {}); }

void Connection::Execute(const std::string& statement, const std::vector<FieldValue>& parameters) {
    if (observer_) observer_(statement);
    if (!db_) Fail("Operation is not allowed when the object is closed");
    if (reading_) Fail("The connection is open for reading only");
    const TranslatedStatement translated = TranslateStatement(SystemToUtf8(statement));
    if (ChangesSchema(translated)) handle_->statements.Clear();
    if (translated.textImport) {
        if (!parameters.empty()) Fail("The text driver takes no parameters");
        RunTextImport(db_, *translated.textImport);
        return;
    }
    if (translated.sql.size() != 1 && !parameters.empty())
        Fail("This statement takes no parameters");
    Savepoint unit(db_, "yomitor_statement", "Statement failed", "Statement failed");
    for (const auto& guard : translated.guards) {
        Statement stmt = Prepare(db_, guard.query);
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) Fail(guard.message);
        if (rc != SQLITE_DONE) FailSqlite(db_, "Statement failed");
    }
    for (const std::string& sql : translated.sql) {
        Statement stmt = Prepare(db_, sql);
        if (sqlite3_bind_parameter_count(stmt.get()) != static_cast<int>(parameters.size()))
            Fail("The statement has " + std::to_string(sqlite3_bind_parameter_count(stmt.get())) +
                 " parameters, " + std::to_string(parameters.size()) + " values were given");
        for (size_t i = 0; i < parameters.size(); ++i)
            Bind(db_, stmt.get(), static_cast<int>(i + 1), parameters[i]);
        StepToEnd(db_, stmt.get());
    }
    unit.Commit();
}

void Connection::BeginTrans() {
    if (!db_) Fail("Operation is not allowed when the object is closed");
    if (reading_) Fail("The connection is open for reading only");
    if (inTransaction_) Fail("A transaction is already running");
    ExecPlain(db_, "BEGIN");
    inTransaction_ = true;
}

void Connection::CommitTrans() {
    if (!db_ || !inTransaction_) Fail("No transaction is active");
    // An I/O error, a full disk or no memory inside the transaction can make
    // SQLite roll all of it back by itself. The work is then lost for a
    // reason outside the file, which SQLite's own answer to the COMMIT ("no
    // transaction is active") would hide.
    if (sqlite3_get_autocommit(db_)) {
        inTransaction_ = false;
        Fail("The transaction was rolled back after an error of the disk or of memory",
             ComponentError::Cause::System);
    }
    ExecPlain(db_, "COMMIT");
    inTransaction_ = false;
}

void Connection::RollbackTrans() {
    if (!db_ || !inTransaction_) Fail("No transaction is active");
    ExecPlain(db_, "ROLLBACK");
    inTransaction_ = false;
}

void Connection::Close() {
    if (!db_) return;
    // Recordsets on this connection close with it, so no statement outlives
    // the handle (and no file handle stays open behind the program's back).
    while (!recordsets_.empty()) recordsets_.back()->Close();
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (reading_) {
        // Kept only when it holds nothing: no statement stepping, no lock.
        handle_->statements.ResetAll();
        if (!RunKept(*handle_, "COMMIT")) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (sqlite3_get_autocommit(db_)) GivePooledHandle(std::move(handle_));
    }
    handle_.reset();
    db_ = nullptr;
    inTransaction_ = false;
    reading_ = false;
}

bool Connection::IsOpen() const { return db_ != nullptr; }

bool Connection::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

bool Connection::HasTable(const std::string& name) const {
    if (!db_) Fail("Operation is not allowed when the object is closed");
    return IsUserTable(db_, SystemToUtf8(name));
}

bool Connection::HasColumn(const std::string& table, const std::string& column) const {
    if (!db_) Fail("Operation is not allowed when the object is closed");
    return IsColumnOf(db_, SystemToUtf8(table), SystemToUtf8(column));
}
sqlite3* Connection::Handle() const { return db_; }
StatementCache& Connection::Statements() const {
    if (!handle_) Fail("Operation is not allowed when the object is closed");
    return handle_->statements;
}
void Connection::SetStatementObserver(StatementObserver observer) {
    observer_ = std::move(observer);
}
const Connection::StatementObserver& Connection::Observer() const { return observer_; }

// ---------------------------------------------------------------- recordset

// Forward: steps one statement. Keyset: the rowids of a one-table result, in
// order, each row read when asked for. Materialized: the rows of any other
// result (joins, TOP), held in memory; such results are small.
struct Recordset::Impl {
    enum class Mode { Forward, Keyset, Materialized };
    enum class Edit { None, Adding, Editing };

    Connection* connection = nullptr;
    sqlite3* db = nullptr;
    Mode mode = Mode::Forward;
    bool forwardOnly = false;  // rows held in memory, moved through as a forward cursor is
    bool updatable = false;
    std::vector<std::string> columns;

    // Forward.
    Statement stmt;
    TopCut cut;
    bool hasRow = false;
    long long forwardIndex = 0;

    // Keyset and materialized.
    std::vector<long long> rowids;
    std::vector<std::vector<FieldValue>> rows;
    std::vector<bool> deleted;
    long long liveCount = 0;
    long long pos = 0;  // -1 is BOF, Count() is EOF
    std::string table;
    std::string selectList;  // the statement's translated select list
    Statement readRow;       // SELECT columns FROM table WHERE rowid = ?
    std::string findColumn;  // the column findRows was prepared for
    Statement findRows;      // rowids of the table's rows whose column equals ?1
    long long cachedPos = -2;
    std::vector<FieldValue> cachedRow;

    // AddNew / edits.
    Edit edit = Edit::None;
    std::vector<std::optional<FieldValue>> pending;

    long long Count() const {
        return mode == Mode::Keyset ? static_cast<long long>(rowids.size())
                                    : static_cast<long long>(rows.size());
    }

    int ColumnIndex(const std::string& name) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (files::EqualsNoCase(columns[i], name)) return static_cast<int>(i);
        Fail(
            "Item cannot be found in the collection corresponding to the requested name or "
            "ordinal: " +
            name);
    }

    bool Bof() const {
        if (mode == Mode::Forward) return !hasRow && forwardIndex == 0;
        return liveCount == 0 || pos < 0;
    }
    bool Eof() const {
        if (mode == Mode::Forward) return !hasRow;
        return liveCount == 0 || pos >= Count();
    }

    void StepForward() {
        const int rc = cut.Step(stmt.get());
        if (rc == SQLITE_ROW) {
            hasRow = true;
        } else {
            hasRow = false;
            if (rc != SQLITE_DONE) FailSqlite(db, "Reading the next row failed");
        }
    }

    long long NextLive(long long from) const {
        for (long long i = from; i < Count(); ++i)
            if (!deleted[static_cast<size_t>(i)]) return i;
        return Count();
    }
    long long PreviousLive(long long from) const {
        for (long long i = from; i >= 0; --i)
            if (!deleted[static_cast<size_t>(i)]) return i;
        return -1;
    }

    void RequireScrollable(const char* operation) const {
        if (mode == Mode::Forward || forwardOnly)
            Fail(std::string(operation) + " is not supported by a forward-only cursor");
    }
    void RequireUpdatable(const char* operation) const {
        if (!updatable)
            Fail(std::string(operation) +
                 ": the recordset is read-only (open it with a static cursor and "
                 "optimistic locking on one table)");
    }

    // The current row's values; raises at BOF, EOF or on a deleted row.
    const std::vector<FieldValue>& CurrentRow() {
        if (Bof() || Eof() || deleted[static_cast<size_t>(pos)])
            Fail("Either BOF or EOF is True, or the current record has been deleted");
        if (mode == Mode::Materialized) return rows[static_cast<size_t>(pos)];
        if (cachedPos == pos) return cachedRow;
        sqlite3_reset(readRow.get());
        sqlite3_bind_int64(readRow.get(), 1, rowids[static_cast<size_t>(pos)]);
        const int rc = sqlite3_step(readRow.get());
        if (rc != SQLITE_ROW) {
            sqlite3_reset(readRow.get());
            if (rc == SQLITE_DONE) Fail("The current record has been deleted");
            FailSqlite(db, "Reading the row failed");
        }
        cachedRow.clear();
        for (size_t i = 0; i < columns.size(); ++i)
            cachedRow.push_back(ColumnValue(readRow.get(), static_cast<int>(i)));
        sqlite3_reset(readRow.get());  // holds no read lock between calls
        cachedPos = pos;
        return cachedRow;
    }

    // Find over a keyset in one statement: the matching rowids come from the
    // table (through its index when the column has one), then the first of
    // them at or after the current position is looked up in the kept order.
    // Reading every row's value until the match would cost a query a row.
    // False when the statement cannot be formed (the column is not one a
    // query on the table can name); the caller then compares row by row.
    bool FindByQuery(const std::string& column, const std::string& wantedUtf8) {
        if (mode != Mode::Keyset) return false;
        const std::string name = columns[static_cast<size_t>(ColumnIndex(column))];
        if (!findRows || !files::EqualsNoCase(findColumn, name)) {
            const std::string sql =
                "SELECT \"yomitor$rowid\" FROM (SELECT rowid AS \"yomitor$rowid\", " + selectList +
                " FROM " + table + ") WHERE " + QuoteIdentifier(SystemToUtf8(name)) +
                " = ?1 COLLATE NOCASE";
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
                sqlite3_finalize(raw);
                return false;
            }
            findRows.reset(raw);
            findColumn = name;
        }
        sqlite3_stmt* finder = findRows.get();
        sqlite3_reset(finder);
        if (sqlite3_bind_text(finder, 1, wantedUtf8.data(), static_cast<int>(wantedUtf8.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            FailSqlite(db, "Parameter rejected");
        std::vector<long long> matches;
        int rc;
        while ((rc = sqlite3_step(finder)) == SQLITE_ROW)
            matches.push_back(sqlite3_column_int64(finder, 0));
        sqlite3_reset(finder);  // holds no read lock between calls
        if (rc != SQLITE_DONE) FailSqlite(db, "Finding the row failed");
        std::sort(matches.begin(), matches.end());
        for (long long i = NextLive(std::max<long long>(pos, 0)); i < Count();
             i = NextLive(i + 1)) {
            if (std::binary_search(matches.begin(), matches.end(),
                                   rowids[static_cast<size_t>(i)])) {
                pos = i;
                return true;
            }
        }
        pos = Count();
        return true;
    }

    FieldValue Value(const std::string& name) {
        const int column = ColumnIndex(name);
        if (edit != Edit::None && pending[static_cast<size_t>(column)])
            return *pending[static_cast<size_t>(column)];
        if (edit == Edit::Adding) return std::nullopt;
        if (mode == Mode::Forward) {
            if (!hasRow) Fail("Either BOF or EOF is True, or the current record has been deleted");
            return ColumnValue(stmt.get(), column);
        }
        return CurrentRow()[static_cast<size_t>(column)];
    }

    void SetValue(const std::string& name, const FieldValue& value) {
        RequireUpdatable("Setting a field");
        const int column = ColumnIndex(name);
        if (edit == Edit::None) {
            CurrentRow();  // editing needs a current row
            edit = Edit::Editing;
            pending.assign(columns.size(), std::nullopt);
        }
        pending[static_cast<size_t>(column)] = value;
    }

    void Update() {
        if (edit == Edit::None) return;
        std::vector<size_t> set;
        for (size_t i = 0; i < pending.size(); ++i)
            if (pending[i]) set.push_back(i);
        if (edit == Edit::Adding) {
            std::string sql = "INSERT INTO " + table;
            if (set.empty()) {
                sql += " DEFAULT VALUES";
            } else {
                std::string names, marks;
                for (size_t i : set) {
                    names +=
                        (names.empty() ? "" : ", ") + QuoteIdentifier(SystemToUtf8(columns[i]));
                    marks += marks.empty() ? "?" : ", ?";
                }
                sql += " (" + names + ") VALUES (" + marks + ")";
            }
            Statement insert = Prepare(db, sql);
            for (size_t k = 0; k < set.size(); ++k)
                Bind(db, insert.get(), static_cast<int>(k + 1), *pending[set[k]]);
            StepToEnd(db, insert.get());
            rowids.push_back(sqlite3_last_insert_rowid(db));
            deleted.push_back(false);
            ++liveCount;
            pos = Count() - 1;  // the new row is the current one
        } else if (!set.empty()) {
            std::string sql = "UPDATE " + table + " SET ";
            for (size_t k = 0; k < set.size(); ++k)
                sql += (k ? ", " : "") + QuoteIdentifier(SystemToUtf8(columns[set[k]])) + " = ?";
            sql += " WHERE rowid = ?";
            Statement update = Prepare(db, sql);
            for (size_t k = 0; k < set.size(); ++k)
                Bind(db, update.get(), static_cast<int>(k + 1), *pending[set[k]]);
            sqlite3_bind_int64(update.get(), static_cast<int>(set.size() + 1),
                               rowids[static_cast<size_t>(pos)]);
            StepToEnd(db, update.get());
        }
        edit = Edit::None;
        pending.clear();
        cachedPos = -2;
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() { Close(); }

namespace {

// Parses "col = 'text'" (the quote doubled inside the text).
std::pair<std::string, std::string> ParseCriterion(const std::string& criterion) {
    const size_t eq = criterion.find('=');
    const auto bad = [&]() -> std::pair<std::string, std::string> {
        Fail(
            "Arguments are of the wrong type, are out of acceptable range, or are in conflict with "
            "one "
            "another: criterion \"" +
            criterion + "\"");
    };
    if (eq == std::string::npos) return bad();
    std::string column = std::string(files::TrimSpaces(criterion.substr(0, eq)));
    if (column.size() > 2 && column.front() == '[' && column.back() == ']')
        column = column.substr(1, column.size() - 2);
    if (column.empty()) return bad();
    const std::string rest = std::string(files::TrimSpaces(criterion.substr(eq + 1)));
    if (rest.size() < 2 || rest.front() != '\'' || rest.back() != '\'') return bad();
    std::string value;
    for (size_t i = 1; i + 1 < rest.size(); ++i) {
        if (rest[i] == '\'') {
            if (i + 2 < rest.size() && rest[i + 1] == '\'') {
                value += '\'';
                ++i;
                continue;
            }
            return bad();  // a lone quote inside the literal
        }
        value += rest[i];
    }
    return {column, value};
}

}  // namespace

namespace {

// The statement of a forward-only recordset, kept with the connection's
// handle so that a statement sent again is neither translated nor parsed
// again: the lookup's entry queries (typed, when not null) by their kind
// with the word bound, any other statement by its text.
std::pair<Statement, TopCut> PrepareForward(Connection& connection, const std::string& utf8,
                                            const HeadwordQuery* typed) {
    sqlite3* db = connection.Handle();
    StatementCache& cache = connection.Statements();
    TopCut cut;
    if (const auto bound = typed ? BindHeadwordQuery(*typed) : std::nullopt) {
        const std::string key = "bound:" + bound->sql;
        Statement stmt = cache.Lend(key, cut);
        if (!stmt) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v3(db, bound->sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw,
                                   nullptr) == SQLITE_OK) {
                Statement fresh(raw);
                auto collations = KeyCollations(db, raw, bound->keyCount);
                const bool usable =
                    collations &&
                    (!bound->needsNoCase || *collations == std::vector{KeyCollation::NoCase});
                if (usable) {
                    cut = TopCut(bound->topCount, std::move(*collations));
                    stmt = cache.Keep(key, std::move(fresh), cut);
                }
            } else {
                sqlite3_finalize(raw);
            }
        }
        // Not preparable (no table, another schema): the statement as it stands
        // says why, or runs by its own translation.
        if (stmt) {
            for (size_t i = 0; i < bound->values.size(); ++i) {
                const std::string& value = bound->values[i];
                if (sqlite3_bind_text(stmt.get(), static_cast<int>(i + 1), value.data(),
                                      static_cast<int>(value.size()),
                                      SQLITE_TRANSIENT) != SQLITE_OK)
                    FailSqlite(db, "Parameter rejected");
            }
            return {std::move(stmt), cut};
        }
    }
    const std::string key = "text:" + utf8;
    if (Statement stmt = cache.Lend(key, cut)) return {std::move(stmt), cut};
    const TranslatedStatement translated = TranslateStatement(utf8);
    if (!translated.isSelect || translated.sql.size() != 1)
        Fail("A recordset opens on a SELECT or a table");
    auto [fresh, freshCut] = PrepareSelect(db, translated);
    return {cache.Keep(key, std::move(fresh), freshCut), freshCut};
}

// The idiom query's rows through the dictionary's word index, in the
// recordset's code page; nullopt for any other query or a file without a
// current word index.
struct MaterializedRows {
    std::vector<std::string> columns;
    std::vector<std::vector<FieldValue>> rows;
};
std::optional<MaterializedRows> AnswerByWordIndex(Connection& connection,
                                                  const HeadwordQuery* typed) {
    if (!typed || typed->kind != HeadwordQueryKind::Idioms) return std::nullopt;
    std::optional<IdiomRows> found =
        ReadIdiomRows(connection.Handle(), connection.Statements(), typed->word);
    if (!found) return std::nullopt;
    MaterializedRows out;
    for (const std::string& name : found->columns) out.columns.push_back(Utf8ToSystem(name));
    for (auto& row : found->rows) {
        std::vector<FieldValue> values;
        for (auto& value : row)
            values.push_back(value ? FieldValue(Utf8ToSystem(*value)) : std::nullopt);
        out.rows.push_back(std::move(values));
    }
    return out;
}

}  // namespace

void Recordset::Open(const std::string& source, Connection& connection, int cursorType,
                     int lockType) {
    OpenSource(source, connection, cursorType, lockType, nullptr);
}

// The statement is ASCII: the same bytes in every system code page.
void Recordset::Open(const HeadwordQuery& query, Connection& connection) {
    OpenSource(StatementText(query), connection, adOpenForwardOnly, adLockReadOnly, &query);
}

void Recordset::OpenSource(const std::string& source, Connection& connection, int cursorType,
                           int lockType, const HeadwordQuery* typed) {
    if (impl_) Fail("Operation is not allowed when the object is open");
    if (connection.Observer()) connection.Observer()(source);
    if (!connection.IsOpen()) Fail("Operation is not allowed when the object is closed");
    auto impl = std::make_unique<Impl>();
    impl->connection = &connection;
    impl->db = connection.Handle();
    sqlite3* db = impl->db;

    std::string dialect = std::string(files::TrimSpaces(source));
    if (IsTableName(dialect)) {
        const std::string name =
            dialect.front() == '[' ? dialect.substr(1, dialect.size() - 2) : dialect;
        if (!IsUserTable(db, SystemToUtf8(name)))
            Fail("The database engine cannot find the input table or query '" + name + "'");
        dialect = "SELECT * FROM [" + name + "] ORDER BY rowid";
    }
    const std::string utf8 = SystemToUtf8(dialect);

    if (cursorType != adOpenForwardOnly) {
        if (auto simple = AnalyseSimpleSelect(utf8)) {
            sqlite3_stmt* rowidRaw = nullptr;
            sqlite3_stmt* readRaw = nullptr;
            const std::string readSql =
                "SELECT " + simple->columns + " FROM " + simple->table + " WHERE rowid = ?";
            if (sqlite3_prepare_v2(db, simple->rowidQuery.c_str(), -1, &rowidRaw, nullptr) ==
                    SQLITE_OK &&
                sqlite3_prepare_v2(db, readSql.c_str(), -1, &readRaw, nullptr) == SQLITE_OK) {
                Statement rowidQuery(rowidRaw);
                impl->readRow.reset(readRaw);
                impl->mode = Impl::Mode::Keyset;
                impl->table = simple->table;
                impl->selectList = simple->columns;
                impl->updatable = lockType != adLockReadOnly;
                impl->columns = ColumnNames(readRaw);
                int rc;
                while ((rc = sqlite3_step(rowidQuery.get())) == SQLITE_ROW)
                    impl->rowids.push_back(sqlite3_column_int64(rowidQuery.get(), 0));
                if (rc != SQLITE_DONE) FailSqlite(db, "Reading the rows failed");
                impl->deleted.assign(impl->rowids.size(), false);
            } else {
                // Not expressible by rowid (an alias in ORDER BY, ...): read it whole.
                sqlite3_finalize(rowidRaw);
                sqlite3_finalize(readRaw);
            }
        }
        if (impl->mode != Impl::Mode::Keyset) {
            const TranslatedStatement translated = TranslateStatement(utf8);
            if (!translated.isSelect || translated.sql.size() != 1)
                Fail("A recordset opens on a SELECT or a table");
            auto [stmt, cut] = PrepareSelect(db, translated);
            impl->mode = Impl::Mode::Materialized;
            impl->columns = ColumnNames(stmt.get());
            int rc;
            while ((rc = cut.Step(stmt.get())) == SQLITE_ROW) {
                std::vector<FieldValue> row;
                for (size_t i = 0; i < impl->columns.size(); ++i)
                    row.push_back(ColumnValue(stmt.get(), static_cast<int>(i)));
                impl->rows.push_back(std::move(row));
            }
            if (rc != SQLITE_DONE) FailSqlite(db, "Reading the rows failed");
            impl->deleted.assign(impl->rows.size(), false);
        }
        impl->liveCount = impl->Count();
        impl->pos = 0;
    } else if (auto idioms = AnswerByWordIndex(connection, typed)) {
        impl->mode = Impl::Mode::Materialized;
        impl->forwardOnly = true;
        impl->columns = std::move(idioms->columns);
        impl->rows = std::move(idioms->rows);
        impl->deleted.assign(impl->rows.size(), false);
        impl->liveCount = impl->Count();
        impl->pos = 0;
    } else {
        std::tie(impl->stmt, impl->cut) = PrepareForward(connection, utf8, typed);
        impl->mode = Impl::Mode::Forward;
        impl->columns = ColumnNames(impl->stmt.get());
        impl->StepForward();
    }
    impl_ = std::move(impl);
    connection.recordsets_.push_back(this);
}

void Recordset::Open(const std::string& statement, Connection& connection,
                     const std::vector<FieldValue>& parameters) {
    if (impl_) Fail("Operation is not allowed when the object is open");
    if (connection.Observer()) connection.Observer()(statement);
    if (!connection.IsOpen()) Fail("Operation is not allowed when the object is closed");
    auto impl = std::make_unique<Impl>();
    impl->connection = &connection;
    impl->db = connection.Handle();
    std::tie(impl->stmt, impl->cut) = PrepareForward(
        connection, SystemToUtf8(std::string(files::TrimSpaces(statement))), nullptr);
    sqlite3_stmt* stmt = impl->stmt.get();
    if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(parameters.size()))
        Fail("The statement has " + std::to_string(sqlite3_bind_parameter_count(stmt)) +
             " parameters, " + std::to_string(parameters.size()) + " values were given");
    for (size_t i = 0; i < parameters.size(); ++i)
        Bind(impl->db, stmt, static_cast<int>(i + 1), parameters[i]);
    impl->mode = Impl::Mode::Forward;
    impl->columns = ColumnNames(stmt);
    impl->StepForward();
    impl_ = std::move(impl);
    connection.recordsets_.push_back(this);
}

bool Recordset::IsOpen() const { return impl_ != nullptr; }

namespace {
Recordset::Impl& Require(const std::unique_ptr<Recordset::Impl>& impl) {
    if (!impl) Fail("Operation is not allowed when the object is closed");
    return *impl;
}
}  // namespace

bool Recordset::Bof() const { return Require(impl_).Bof(); }
bool Recordset::Eof() const { return Require(impl_).Eof(); }

void Recordset::MoveFirst() {
    Impl& r = Require(impl_);
    r.Update();
    if (r.mode == Impl::Mode::Forward) {
        if (r.forwardIndex == 0) {
            if (!r.hasRow)
                Fail("Either BOF or EOF is True, or the current record has been deleted");
            return;
        }
        // Back to the start: the statement runs again.
        sqlite3_reset(r.stmt.get());
        r.cut.Restart();
        r.forwardIndex = 0;
        r.StepForward();
        return;
    }
    if (r.liveCount == 0) Fail("Either BOF or EOF is True, or the current record has been deleted");
    r.pos = r.NextLive(0);
}

void Recordset::MoveLast() {
    Impl& r = Require(impl_);
    r.RequireScrollable("MoveLast");
    r.Update();
    if (r.liveCount == 0) Fail("Either BOF or EOF is True, or the current record has been deleted");
    r.pos = r.PreviousLive(r.Count() - 1);
}

void Recordset::MoveNext() {
    Impl& r = Require(impl_);
    r.Update();
    if (r.Eof()) Fail("Either BOF or EOF is True, or the current record has been deleted");
    if (r.mode == Impl::Mode::Forward) {
        ++r.forwardIndex;
        r.StepForward();
        return;
    }
    r.pos = r.NextLive(r.pos + 1);
}

void Recordset::MovePrevious() {
    Impl& r = Require(impl_);
    r.RequireScrollable("MovePrevious");
    r.Update();
    if (r.Bof()) Fail("Either BOF or EOF is True, or the current record has been deleted");
    r.pos = r.PreviousLive(r.pos - 1);
}

void Recordset::Find(const std::string& criterion) {
    Impl& r = Require(impl_);
    r.RequireScrollable("Find");
    r.Update();
    const auto [column, value] = ParseCriterion(criterion);
    r.ColumnIndex(column);  // an unknown column fails even on no rows
    const std::string wanted = SystemToUtf8(value);
    if (r.FindByQuery(column, wanted)) return;
    // Compared like the engine compares texts: ASCII letters without case.
    for (long long i = r.NextLive(std::max<long long>(r.pos, 0)); i < r.Count();
         i = r.NextLive(i + 1)) {
        r.pos = i;
        const FieldValue v = r.Value(column);
        if (v && files::EqualsNoCase(SystemToUtf8(*v), wanted)) return;
    }
    r.pos = r.Count();
}

void Recordset::Delete() {
    Impl& r = Require(impl_);
    r.RequireUpdatable("Delete");
    if (r.edit == Impl::Edit::Adding) Fail("Delete during AddNew");
    r.edit = Impl::Edit::None;
    r.CurrentRow();  // must be on a live row
    Statement del = Prepare(r.db, "DELETE FROM " + r.table + " WHERE rowid = ?");
    sqlite3_bind_int64(del.get(), 1, r.rowids[static_cast<size_t>(r.pos)]);
    StepToEnd(r.db, del.get());
    r.deleted[static_cast<size_t>(r.pos)] = true;
    --r.liveCount;
    r.cachedPos = -2;
}

void Recordset::AddNew() {
    Impl& r = Require(impl_);
    r.RequireUpdatable("AddNew");
    r.Update();
    r.edit = Impl::Edit::Adding;
    r.pending.assign(r.columns.size(), std::nullopt);
}

void Recordset::Update() { Require(impl_).Update(); }

void Recordset::Close() {
    if (!impl_) return;
    auto& list = impl_->connection->recordsets_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    impl_.reset();
}

FieldValue Field::Value() const { return Require(owner_.impl_).Value(name_); }

bool Field::ReadInto(std::string& text) const {
    Recordset::Impl& r = Require(owner_.impl_);
    if (r.mode != Recordset::Impl::Mode::Forward || r.edit != Recordset::Impl::Edit::None) {
        FieldValue value = r.Value(name_);
        text = value.value_or(std::string());
        return value.has_value();
    }
    const int column = r.ColumnIndex(name_);
    if (!r.hasRow) Fail("Either BOF or EOF is True, or the current record has been deleted");
    sqlite3_stmt* stmt = r.stmt.get();
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) {
        text.clear();
        return false;
    }
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const std::string_view bytes(utf8 ? utf8 : "",
                                 static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    if (files::SystemCodePage().kind == files::CodePageKind::Utf8) {
        text.assign(bytes);
    } else {
        text = Utf8ToSystem(bytes);
    }
    return true;
}

void Field::SetValue(const FieldValue& value) { Require(owner_.impl_).SetValue(name_, value); }

void Field::SetValue(const DateTime& value) { SetValue(FieldValue(value.ToText())); }

// ---------------------------------------------------------------- catalog, engine

void Catalog::Create(const std::string& connectionString) {
    const std::string path = DataSourceOf(connectionString);
    if (path.empty()) Fail("No database file named in the connection string");
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) Fail("Database already exists: '" + path + "'");
    // What a crash left of an earlier database of this name: its scratch
    // files, and side files that would be played back into the new file.
    RemoveCreationLeftovers(path);
    RemoveSideFiles(path);
    // The database is made whole under a scratch name beside it and only
    // then given its name, so that a crash never leaves an empty file that
    // is no database under the real name. The name is taken without ever
    // replacing a file that appeared meanwhile.
    CreationScratch scratch(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(scratch.Name().c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Writing the header makes the file a database on disk at once.
    const std::string init =
        "PRAGMA journal_mode=DELETE; PRAGMA application_id=" + std::to_string(kApplicationId);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        Fail("Could not create '" + path + "': " + Utf8ToSystem(message), CauseOfSqlite(rc));
    }
    sqlite3_close_v2(db);
    if (!scratch.Sync()) {
        const int error = errno;
        Fail("Could not create '" + path + "': " + std::strerror(error), CauseOfErrno(error));
    }
    const int error = scratch.TakeFinalName();
    if (error == EEXIST) Fail("Database already exists: '" + path + "'");
    if (error != 0)
        Fail("Could not create '" + path + "': " + std::strerror(error), CauseOfErrno(error));
}

void JetEngine::CompactDatabase(const std::string& sourceConnectionString,
                                const std::string& destinationConnectionString) {
    const std::string destination = DataSourceOf(destinationConnectionString);
    if (destination.empty()) Fail("No destination database named");
    struct stat st {};
    if (::lstat(destination.c_str(), &st) == 0)
        Fail("Database already exists: '" + destination + "'");
    Connection source;
    source.Open(sourceConnectionString);
    Statement vacuum = Prepare(source.Handle(), "VACUUM INTO ?");
    // The path goes to the file system as the same bytes it came in.
    sqlite3_bind_text(vacuum.get(), 1, destination.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(vacuum.get()) != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(source.Handle());
        vacuum.reset();
        source.Close();
        ::unlink(destination.c_str());
        Fail("Compacting failed: " + Utf8ToSystem(message));
    }
    vacuum.reset();
    source.Close();
    // VACUUM INTO does not sync its output; the copy must be on disk before
    // anyone renames it over the original.
    const int fd = ::open(destination.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0) ::close(fd);
        ::unlink(destination.c_str());
        Fail("Could not write the compacted copy '" + destination + "'");
    }
    ::close(fd);
}

}  // namespace yomitor::storage
