// The database component: connection, recordset, catalog and compaction
// engine, with the shape of calls the program was designed against, backed by
// SQLite. Statements are written in the engine dialect the program speaks
// (double-quoted text literals, TOP n with ties, Like with %, String/Memo/Date,
// ...), translated to SQLite SQL inside. Texts passed in and out are bytes in
// the system code page; SQLite holds UTF-8. Every failure is ComponentError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/HeadwordQuery.h"

struct sqlite3;

namespace yomitor::storage {

struct DatabaseHandle;
class StatementCache;

// A field's value: nullopt is Null, which is distinct from the empty text.
using FieldValue = std::optional<std::string>;

// Cursor and lock types as the program passes them.
constexpr int adOpenForwardOnly = 0;
constexpr int adOpenStatic = 3;
constexpr int adLockReadOnly = 1;
constexpr int adLockOptimistic = 3;

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + path + "\"".
std::string ConnectionString(const std::string& path);
// The path named by a connection string's Data Source, quotes removed.
std::string DataSourceOf(const std::string& connectionString);

// A local date and time with milliseconds, as a Date column stores it.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    static DateTime Now();
    // "YYYY-MM-DD HH:MM:SS.mmm": sorts in time order as text.
    std::string ToText() const;
};

class Recordset;

class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database file named by the connection string. A missing
    // file, a directory or a file that is not a database fails here.
    void Open(const std::string& connectionString);
    // Opens the file as Open does, for reading only, at the cost of opening
    // it once: a handle that an earlier connection on the same file gave
    // back is taken again while the path still names that same file
    // (ConnectionPool.h says how that is told), and Close gives the handle
    // back instead of closing it. From Open to Close the connection reads
    // in one transaction, so it sees one state of the file and takes the
    // file's lock once; a rebuilt or replaced file is seen by the next
    // connection. Fails as Open does; Execute and BeginTrans are refused.
    void OpenForReading(const std::string& connectionString);
    // Runs one statement of the dialect; no result is read.
    void Execute(const std::string& statement);
    // The same with values for the statement's ? placeholders, in order; a
    // value never changes what the statement does (nullopt binds Null).
    void Execute(const std::string& statement, const std::vector<FieldValue>& parameters);
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // Closes; no journal file is left beside the database. Harmless when closed.
    void Close();
    bool IsOpen() const;
    // Whether a transaction is running on the open connection: one BeginTrans
    // began, or the read transaction of OpenForReading. For asserts of the
    // routines that run inside their caller's transaction.
    bool InTransaction() const;
    // Whether the database holds a table (or view) of that name, in any
    // letter case: the catalog's table list, for tables added to an older
    // file only when first needed. Raises when the schema cannot be read.
    bool HasTable(const std::string& name) const;
    // Whether the table has a column of that name, in any letter case: for
    // columns added to an older table only when first needed. False when
    // there is no such table; raises when the schema cannot be read.
    bool HasColumn(const std::string& table, const std::string& column) const;

    sqlite3* Handle() const;  // for the recordset and the text driver
    // The prepared statements kept with the open handle.
    StatementCache& Statements() const;

    // Called with every statement text as the program sent it, before
    // translation (Execute and Recordset::Open alike); for tests that check
    // which statements a routine sends.
    using StatementObserver = std::function<void(const std::string& statement)>;
    void SetStatementObserver(StatementObserver observer);
    const StatementObserver& Observer() const;

  private:
    friend class Recordset;
    std::unique_ptr<DatabaseHandle> handle_;
    sqlite3* db_ = nullptr;  // handle_'s, while open
    bool inTransaction_ = false;
    bool reading_ = false;  // opened by OpenForReading: its handle goes back to the pool
    StatementObserver observer_;
    std::vector<Recordset*> recordsets_;  // open on this connection; closed with it
};

class Recordset;

// One field of the current row, by name.
class Field {
  public:
    Field(Recordset& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    FieldValue Value() const;
    // The value into text, reusing its buffer (for reads of many rows);
    // false, with text emptied, for Null.
    bool ReadInto(std::string& text) const;
    void SetValue(const FieldValue& value);
    void SetValue(const DateTime& value);
    void SetValue(const char* text) { SetValue(FieldValue(std::string(text))); }
    void SetValue(const std::string& text) { SetValue(FieldValue(text)); }

  private:
    Recordset& owner_;
    std::string name_;
};

class Recordset {
  public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens on a statement or a table name (the whole table). Forward-only
    // by default; adOpenStatic with adLockOptimistic gives a cursor that
    // moves both ways and allows Find, Delete, AddNew and Update.
    void Open(const std::string& source, Connection& connection, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly);
    // Opens forward-only on the query's designed statement (StatementText,
    // which is also what the connection's observer sees), answered through
    // the dictionary's indexes where they hold (the headword index, the word
    // index of the idioms) and by the statement itself where they do not:
    // the same rows in the same order either way. Fails as the statement
    // would; std::invalid_argument for a word that is not letters a to z.
    void Open(const HeadwordQuery& query, Connection& connection);
    // Opens forward-only and read-only on a SELECT with ? placeholders,
    // the values bound in order as Execute binds them: a value never
    // changes what the statement does.
    void Open(const std::string& statement, Connection& connection,
              const std::vector<FieldValue>& parameters);
    bool IsOpen() const;
    // BOF and EOF of the designed component; spelled Bof/Eof because EOF is
    // a macro of the C library.
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Criterion "col = 'text'" (single quotes doubled inside): the first
    // matching row from the current one forward; Eof when there is none.
    void Find(const std::string& criterion);
    // Removes the current row; the next move leaves from its place.
    void Delete();
    void AddNew();
    void Update();
    Field Fields(const std::string& name) { return Field(*this, name); }
    void Close();

    struct Impl;

  private:
    friend class Field;
    // Open's steps; typed is the query the source stands for, or null.
    void OpenSource(const std::string& source, Connection& connection, int cursorType, int lockType,
                    const HeadwordQuery* typed);
    std::unique_ptr<Impl> impl_;
};

class Catalog {
  public:
    // Creates a new empty database file; it exists on disk when this returns.
    // Fails when a file of that name exists already.
    void Create(const std::string& connectionString);
};

class JetEngine {
  public:
    // Writes a compacted copy of the source database to the destination,
    // which must not exist yet.
    void CompactDatabase(const std::string& sourceConnectionString,
                         const std::string& destinationConnectionString);
};

}  // namespace yomitor::storage
