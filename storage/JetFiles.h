// Database file helpers: each wraps one use of the database component and
// turns every error of the component or of the file functions into false.
#pragma once

#include <string>

#include "storage/Database.h"

namespace yomitor::storage {

// True when a new empty database file stands at the path (an old file there
// is deleted first; false when it cannot be).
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
// copy, made under the scratch path. Shows the hourglass while it works.
bool CompactJetFile(const std::string& path, const std::string& scratch);

}  // namespace yomitor::storage
