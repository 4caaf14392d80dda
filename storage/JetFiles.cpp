// Database file helpers over the component: every error becomes false.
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

JetFailure& Failure() {
    thread_local JetFailure failure;
    return failure;
}

bool Failed(const std::exception& error) {
    NoteJetFailure(error);
    return false;
}

bool FailedNamed(const std::string& message, bool systemFailure) {
    Failure() = {message, systemFailure};
    return false;
}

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
        if (!OpenJetConnection(connection_, path)) return;
        sqlite3* db = connection_.Handle();
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            FailedNamed(std::string("The database is in use: ") + sqlite3_errmsg(db), true);
            return;
        }
        int moved = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
            moved) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            FailedNamed("The database was replaced meanwhile: '" + path + "'", true);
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
    bool Held() const { return held_; }

  private:
    Connection connection_;
    bool held_ = false;
};

}  // namespace

const JetFailure& LastJetFailure() { return Failure(); }

void ClearJetFailure() { Failure() = {}; }

void NoteJetFailure(const std::exception& error) {
    const auto* component = dynamic_cast<const ComponentError*>(&error);
    // Only the component tells the machine's troubles apart; anything else
    // (no memory for a text, ...) is taken as the file's.
    Failure() = {error.what(), component && component->IsSystemFailure()};
}

bool CreateJetFile(const std::string& path) {
    try {
        RemoveDatabaseFile(path);
        Catalog catalog;
        catalog.Create(ConnectionString(path));
        return true;
    } catch (const std::exception& error) {
        return Failed(error);
    }
}

bool OpenJetConnection(Connection& connection, const std::string& path) {
    if (!Exists(path)) return FailedNamed("Could not find file '" + path + "'", false);
    try {
        connection.Open(ConnectionString(path));
        return true;
    } catch (const std::exception& error) {
        return Failed(error);
    }
}

bool ExecuteStatement(Connection& connection, const std::string& statement) {
    try {
        connection.Execute(statement);
        return true;
    } catch (const std::exception& error) {
        return Failed(error);
    }
}

bool OpenRecordset(Connection& connection, Recordset& recordset, const std::string& source,
                   bool updatable) {
    try {
        if (updatable)
            recordset.Open(source, connection, adOpenStatic, adLockOptimistic);
        else
            recordset.Open(source, connection);
        return true;
    } catch (const std::exception& error) {
        return Failed(error);
    }
}

// The verified copy replaces the database by one rename(2) over it, never by
// deleting the database first: a crash between a delete and a rename would
// leave no database at all, while rename swaps the name atomically, so the
// path names either the old file or the complete copy at every moment.
bool CompactJetFile(const std::string& path, const std::string& scratch,
                    files::BusyCursor& cursor) {
    if (!Exists(path)) return FailedNamed("Could not find file '" + path + "'", false);
    if (NameTaken(scratch)) {
        try {
            RemoveDatabaseFile(scratch);
        } catch (const std::exception& error) {
            return Failed(error);
        }
    }
    files::Hourglass hourglass(cursor);
    const WriteLock lock(path);
    if (!lock.Held()) return false;
    try {
        JetEngine engine;
        engine.CompactDatabase(ConnectionString(path), ConnectionString(scratch));
    } catch (const std::exception& error) {
        return Failed(error);
    }
    if (!Exists(path) || !Exists(scratch))
        return FailedNamed("A file went missing meanwhile", false);
    bool result = false;
    {
        Connection check;
        if (OpenJetConnection(check, scratch)) {
            check.Close();
            result = true;
        }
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
