// Database file helpers: each wraps one use of the database component and
// turns every error of the component or of the file functions into a
// failed outcome, which tests false.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "files/ComponentError.h"
#include "files/Hourglass.h"
#include "storage/Database.h"

namespace yomitor::storage {

// What one of the routines below gave: success, or a failure with the
// component's message and where its cause lay (in the file or the request,
// or in the machine around it: a full disk, an I/O error, a read-only file
// or folder, a lock held elsewhere). Tests true on success, so a caller
// branches on it as on a truth value.
struct JetOutcome {
    bool succeeded = true;
    std::string message;  // empty on success
    ComponentError::Cause cause = ComponentError::Cause::Data;

    explicit operator bool() const { return succeeded; }
    bool IsSystemFailure() const { return !succeeded && cause == ComponentError::Cause::System; }

    static JetOutcome Success() { return {}; }
    static JetOutcome Failure(std::string message, ComponentError::Cause cause) {
        return {false, std::move(message), cause};
    }
    // The failure an error caught by the caller stands for: only the
    // component tells the machine's troubles apart, so anything else (no
    // memory for a text, ...) is taken as the file's.
    static JetOutcome Failure(const std::exception& error);
};

// True when a new empty database file stands at the path (an old file there
// is deleted first, with its side files; false when it cannot be).
JetOutcome CreateJetFile(const std::string& path);
// True when the caller's connection is open on the existing file at path;
// never creates a file.
JetOutcome OpenJetConnection(Connection& connection, const std::string& path);
// True when the statement ran without error.
JetOutcome ExecuteStatement(Connection& connection, const std::string& statement);
// True when the caller's recordset is open on the source (statement or table
// name); updatable opens it with cursor type 3 and lock type 3.
JetOutcome OpenRecordset(Connection& connection, Recordset& recordset, const std::string& source,
                         bool updatable);
// True when the file at path has been replaced by its verified compacted
// copy, made under the scratch path. The cursor shows the hourglass while it works.
// From before the copy until after the rename it holds the database's write
// lock, so no other connection commits to the file in between (its commit
// would be left behind in the replaced file); false without compacting when
// that lock cannot be had within the busy timeout.
JetOutcome CompactJetFile(const std::string& path, const std::string& scratch,
                          files::BusyCursor& cursor = files::NoBusyCursor());

}  // namespace yomitor::storage
