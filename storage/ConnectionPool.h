// Open database handles kept from one connection to the next on the same
// file, so that a lookup does not pay for opening the dictionary, reading
// its schema and preparing its statements each time.
//
// A handle is kept with the identity its file had when the handle was
// opened (device, inode, size, modification and change times) and is taken
// again only while the path still names a file of that identity. A file
// replaced under its name (deleted and made anew, renamed over) has another
// inode: while a kept handle holds the old file open, the new one cannot
// get the old inode number. A file rewritten in place changes its times or
// its size. Either way the kept handle is closed and a new one opened. The
// remaining blind spot is a rewrite that keeps the size and lands within
// the file system's timestamp granularity of the previous write; a writer
// that goes through SQLite is seen even then, since SQLite checks its file
// change counter at the start of every read.
//
// A kept handle holds no lock and no statement in progress: the connection
// that gives it back ends its transaction and resets its statements first.
#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "storage/StatementCache.h"

namespace yomitor::storage {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity& other) const;
};

// The identity of the regular file the path names; nullopt when there is
// none (missing, a folder, not reachable).
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Counts the fork() calls that made this process: a handle opened under an
// older count belongs to a parent process.
unsigned ForkGeneration();

// An open SQLite handle on one file, with its prepared statements.
struct DatabaseHandle {
    DatabaseHandle(sqlite3* openDb, std::string filePath, FileIdentity fileIdentity)
        : db(openDb),
          path(std::move(filePath)),
          identity(fileIdentity),
          statements(openDb),
          generation(ForkGeneration()) {}
    // Finalizes the statements, then closes the handle.
    ~DatabaseHandle();
    DatabaseHandle(const DatabaseHandle&) = delete;
    DatabaseHandle& operator=(const DatabaseHandle&) = delete;

    sqlite3* db;
    std::string path;
    FileIdentity identity;
    StatementCache statements;
    long long schemaChecks = 0;  // times the schema check was prepared again, as last seen
    unsigned generation;         // ForkGeneration() of the process that opened it
};

// A kept handle on the path whose file still has this identity, or null.
// Kept handles on the path whose file has changed are closed on the way.
std::unique_ptr<DatabaseHandle> TakePooledHandle(const std::string& path,
                                                 const FileIdentity& identity);
// Keeps a handle for the next connection on its file. The caller has ended
// the handle's transaction; the oldest kept handle is closed when too many
// are kept.
void GivePooledHandle(std::unique_ptr<DatabaseHandle> handle);
// Closes every kept handle, so that no file stays open behind the program:
// before the dictionaries are deleted and made anew, and for tests that
// count open files.
void ReleasePooledConnections();
// How many handles are kept now.
size_t PooledConnectionCount();

}  // namespace yomitor::storage
