// Database file helpers over the component: every error becomes a failed outcome.
#include "storage/JetFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "files/ComponentError.h"
#include "files/Hourglass.h"
#include "storage/DatabaseFiles.h"

namespace yomitor::storage {
namespace {

constexpr ComponentError::Cause kSystem = ComponentError::Cause::System;
constexpr ComponentError::Cause kData = ComponentError::Cause::Data;

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Also true for a link, whatever it points to: a name to clear before a
// file of our own takes it.
bool NameTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the folder durable.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The database's write lock (SQLite's RESERVED lock, taken by BEGIN
// IMMEDIATE on a connection of its own) for the life of the object: no
// other connection can commit to the file meanwhile, though any may still
// read it, as the compaction's own copy does. Taking it first plays back a
// hot journal a crash left. A lock on a file that another process has
// already replaced under the name would guard nothing, and is refused.
class WriteLock {
  public:
    explicit WriteLock(const std::string& path) {
        outcome_ = OpenJetConnection(connection_, path);
        if (!outcome_) return;
        sqlite3* db = connection_.Handle();
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            outcome_ = JetOutcome::Failure(
                std::string("The database is in use: ") + sqlite3_errmsg(db), kSystem);
            return;
        }
        int moved = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
            moved) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            outcome_ =
                JetOutcome::Failure("The database was replaced meanwhile: '" + path + "'", kSystem);
            return;
        }
        held_ = true;
    }
    ~WriteLock() {
        if (held_) sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        connection_.Close();
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    // Success while the lock is held, else why it could not be taken.
    const JetOutcome& Outcome() const { return outcome_; }

  private:
    Connection connection_;
    JetOutcome outcome_;
    bool held_ = false;
};

}  // namespace

JetOutcome JetOutcome::Failure(const std::exception& error) {
    const auto* component = dynamic_cast<const ComponentError*>(&error);
    return Failure(error.what(), component ? component->WhereCaused() : kData);
}

JetOutcome CreateJetFile(const std::string& path) {
    try {
        RemoveDatabaseFile(path);
        Catalog catalog;
        catalog.Create(ConnectionString(path));
        return JetOutcome::Success();
    } catch (const std::exception& error) {
        return JetOutcome::Failure(error);
    }
}

JetOutcome OpenJetConnection(Connection& connection, const std::string& path) {
    if (!Exists(path)) return JetOutcome::Failure("Could not find file '" + path + "'", kData);
    try {
        connection.Open(ConnectionString(path));
        return JetOutcome::Success();
    } catch (const std::exception& error) {
        return JetOutcome::Failure(error);
    }
}

JetOutcome ExecuteStatement(Connection& connection, const std::string& statement) {
    try {
        connection.Execute(statement);
        return JetOutcome::Success();
    } catch (const std::exception& error) {
        return JetOutcome::Failure(error);
    }
}

JetOutcome OpenRecordset(Connection& connection, Recordset& recordset, const std::string& source,
                         bool updatable) {
    try {
        if (updatable)
            recordset.Open(source, connection, adOpenStatic, adLockOptimistic);
        else
            recordset.Open(source, connection);
        return JetOutcome::Success();
    } catch (const std::exception& error) {
        return JetOutcome::Failure(error);
    }
}

// The verified copy replaces the database by one rename(2) over it, never by
// deleting the database first: a crash between a delete and a rename would
// leave no database at all, while rename swaps the name atomically, so the
// path names either the old file or the complete copy at every moment.
JetOutcome CompactJetFile(const std::string& path, const std::string& scratch,
                          files::BusyCursor& cursor) {
    if (!Exists(path)) return JetOutcome::Failure("Could not find file '" + path + "'", kData);
    if (NameTaken(scratch)) {
        try {
            RemoveDatabaseFile(scratch);
        } catch (const std::exception& error) {
            return JetOutcome::Failure(error);
        }
    }
    files::Hourglass hourglass(cursor);
    const WriteLock lock(path);
    if (!lock.Outcome()) return lock.Outcome();
    try {
        JetEngine engine;
        engine.CompactDatabase(ConnectionString(path), ConnectionString(scratch));
    } catch (const std::exception& error) {
        return JetOutcome::Failure(error);
    }
    if (!Exists(path) || !Exists(scratch))
        return JetOutcome::Failure("A file went missing meanwhile", kData);
    JetOutcome result;
    {
        Connection check;
        result = OpenJetConnection(check, scratch);
        if (result) check.Close();
    }
    if (result) {
        // The copy takes the file's own mode (SQLite makes new files 0644).
        struct stat original {};
        if (::stat(path.c_str(), &original) == 0)
            ::chmod(scratch.c_str(), original.st_mode & 07777);
        if (std::rename(scratch.c_str(), path.c_str()) == 0) SyncFolder(path);
    } else {
        try {
            RemoveDatabaseFile(scratch);
        } catch (const ComponentError&) {
            // Left for the next compaction, which clears the name first.
        }
    }
    return result;
}

}  // namespace yomitor::storage
