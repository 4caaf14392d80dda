// A database file checked page by page (SQLite's quick_check), and a damaged
// one rebuilt from what its tables still hold. SQLite cannot mend an index
// whose own pages are damaged: REINDEX and DROP INDEX both walk those pages
// first and stop at the damage. The rows of the table it indexes are read
// through the table's own pages, though, and the index can be made anew
// from them.
#pragma once

#include <string>
#include <vector>

namespace yomitor::storage {

enum class FileCheck {
    Sound,         // opens, and quick_check finds nothing wrong
    Damaged,       // opens, but quick_check finds damaged pages
    NotADatabase,  // missing, or does not open as a database
    Unknown,       // the check itself failed for a reason outside the file (I/O, a lock, memory)
};

// Checks the database file at path on a connection of its own (a hot
// journal beside it is played back first, as any opener does). Never raises.
FileCheck CheckDatabaseFile(const std::string& path);

// Whether every byte of the file can be read from the disk now, through
// SQLite's own file layer. SQLite reports a read that the disk fails (EIO)
// as damage ("database disk image is malformed"), so a finding of damage
// stands only for a file that reads whole. Never raises.
bool FileReadsWhole(const std::string& path);

enum class RebuildOutcome {
    Rebuilt,         // every row of the required tables kept; the file passes quick_check
    RowsUnreadable,  // a required table's rows cannot all be read: nothing changed
    Failed,          // the disk, a lock or memory stood in the way: nothing changed
};

struct RebuildReport {
    RebuildOutcome outcome = RebuildOutcome::Failed;
    std::string message;  // what stood in the way; empty when rebuilt
};

// Rebuilds the database at path in place from the rows its tables still
// give, each table read through its own pages and never through an index:
// in a temporary database every table, index, trigger and view is made
// anew by the statement that made it, the rows are copied with their
// rowids (so every order that ties break by rowid stays), the copy is
// checked, and then it is written over the file through SQLite's backup.
// The file keeps its name, inode and mode, another connection on it sees
// the new content at its next read, and the file's own journal covers a
// crash meanwhile. A table not named in `required` (letter case aside)
// whose rows cannot all be read comes back empty. Never raises.
RebuildReport RebuildDatabaseFromTables(const std::string& path,
                                        const std::vector<std::string>& required);

}  // namespace yomitor::storage
