// The database component's shared SQLite helpers: error causes, plain
// statement runs and savepoints.
#include "storage/SqliteSupport.h"

#include <cassert>
#include <utility>

#include "files/CodePage.h"

namespace yomitor::storage {

ComponentError::Cause CauseOfSqlite(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xFF is 10, SQLITE_IOERR. Without the mask, extended codes would fall to the default and
    // count as Data.
    switch (code & 0xFF) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL:
        case SQLITE_AUTH:
            return ComponentError::Cause::System;
        default:
            return ComponentError::Cause::Data;
    }
}

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void FailSqlite(sqlite3* db, const std::string& context) {
    if (!db) Fail(context + ": out of memory", ComponentError::Cause::System);
    Fail(context + ": " + files::Utf8ToSystem(sqlite3_errmsg(db)),
         CauseOfSqlite(sqlite3_extended_errcode(db)));
}

Savepoint::Savepoint(sqlite3* db, const std::string& name, const std::string& beginContext,
                     std::string commitContext)
    : db_(db),
      rollback_("ROLLBACK TO " + name),
      release_("RELEASE " + name),
      commitContext_(std::move(commitContext)) {
    // A throw here leaves the object unconstructed, so the destructor does not run and no
    // savepoint is undone that was never begun.
    if (!Exec(db_, "SAVEPOINT " + name)) FailSqlite(db_, beginContext);
}

Savepoint::~Savepoint() {
    if (done_) return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it closes it
    // and, if it is the outermost, ends the transaction.
    Exec(db_, rollback_);
    Exec(db_, release_);
}

void Savepoint::Commit() {
    assert(!done_);  // a unit is kept once
    // A failed release throws before done_ is set, so the destructor still rolls the unit back.
    if (!Exec(db_, release_)) FailSqlite(db_, commitContext_);
    done_ = true;
}

}  // namespace yomitor::storage
