// Database file helpers: each wraps one use of the database component and
// turns every error of the component or of the file functions into false.
#pragma once

#include <exception>
#include <string>

#include "files/Hourglass.h"
#include "storage/Database.h"

namespace yomitor::storage {

// True when a new empty database file stands at the path (an old file there
// is deleted first, with its side files; false when it cannot be).
bool CreateJetFile(const std::string& path);
// True when the caller's connection is open on the existing file at path;
// never creates a file.
bool OpenJetConnection(Connection& connection, const std::string& path);
// True when the statement ran without error.
bool ExecuteStatement(Connection& connection, const std::string& statement);
// True when the caller's recordset is open on the source (statement or table
// name); updatable opens it with cursor type 3 and lock type 3.
bool OpenRecordset(Connection& connection, Recordset& recordset, const std::string& source,
                   bool updatable);
// True when the file at path has been replaced by its verified compacted
// copy, made under the scratch path. The cursor shows the hourglass while it works.
// From before the copy until after the rename it holds the database's write
// lock, so no other connection commits to the file in between (its commit
// would be left behind in the replaced file); false without compacting when
// that lock cannot be had within the busy timeout.
bool CompactJetFile(const std::string& path, const std::string& scratch,
                    files::BusyCursor& cursor = files::NoBusyCursor());

// Why the latest of the routines above to return false on this thread
// failed: the component's message, and whether the trouble lay in the
// machine around the file (a full disk, an I/O error, a read-only file or
// folder, a lock held elsewhere) rather than in the file or the statement.
struct JetFailure {
    std::string message;
    bool systemFailure = false;
};
const JetFailure& LastJetFailure();
// Forgets the last failure; for a caller that starts a piece of work.
void ClearJetFailure();
// Records a failure the caller caught itself, so that one look at
// LastJetFailure covers its own steps too.
void NoteJetFailure(const std::exception& error);

}  // namespace yomitor::storage
