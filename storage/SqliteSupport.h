// What the database component's own files share over SQLite: raising the
// component's error, telling a machine's trouble from a file's by SQLite's
// result code, and savepoints. Not for use outside storage/.
#pragma once

#include <sqlite3.h>

#include <string>

#include "files/ComponentError.h"

namespace yomitor::storage {

[[noreturn]] inline void Fail(const std::string& message,
                              ComponentError::Cause cause = ComponentError::Cause::Data) {
    throw ComponentError(message, cause);
}

// Whether SQLite's result code blames the machine (a full disk, I/O, a
// read-only or locked file, no memory) rather than the file's content or
// the statement: a history store that fails so must not throw the file away.
ComponentError::Cause CauseOfSqlite(int code);

// Raises the connection's last SQLite error after the context ("context:
// message"), its cause told by CauseOfSqlite. A null handle is SQLite out
// of memory.
[[noreturn]] void FailSqlite(sqlite3* db, const std::string& context);

// Runs the statements of the text; true when all of them ran. For steps
// whose failure the caller answers itself.
bool Exec(sqlite3* db, const std::string& sql);

// Runs statements as one unit: all of them or none. Begun by the
// constructor, kept by Commit, undone by the destructor otherwise (errors
// of the undoing ignored). Inside a running transaction it undoes only its
// own statements; outside one it is the transaction. A failure to begin or
// to commit raises FailSqlite with the context given for it.
class Savepoint {
  public:
    Savepoint(sqlite3* db, const std::string& name, const std::string& beginContext,
              std::string commitContext);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Commit();

  private:
    sqlite3* db_;
    // Made beforehand, so that undoing allocates nothing.
    std::string rollback_;
    std::string release_;
    std::string commitContext_;
    bool done_ = false;
};

}  // namespace yomitor::storage
