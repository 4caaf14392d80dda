// Database file helpers over the component: every error becomes false.
#include "storage/JetFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "files/Hourglass.h"

namespace yomitor::storage {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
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

}  // namespace

bool CreateJetFile(const std::string& path) {
    if (Exists(path) && ::unlink(path.c_str()) != 0) return false;
    try {
        Catalog catalog;
        catalog.Create(ConnectionString(path));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool OpenJetConnection(Connection& connection, const std::string& path) {
    if (!Exists(path)) return false;
    try {
        connection.Open(ConnectionString(path));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ExecuteStatement(Connection& connection, const std::string& statement) {
    try {
        connection.Execute(statement);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool OpenRecordset(Connection& connection, Recordset& recordset, const std::string& source, bool updatable) {
    try {
        if (updatable)
            recordset.Open(source, connection, adOpenStatic, adLockOptimistic);
        else
            recordset.Open(source, connection);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The verified copy replaces the database by one rename(2) over it, never by
// deleting the database first: a crash between a delete and a rename would
// leave no database at all, while rename swaps the name atomically, so the
// path names either the old file or the complete copy at every moment.
bool CompactJetFile(const std::string& path, const std::string& scratch) {
    if (!Exists(path)) return false;
    if (Exists(scratch) && ::unlink(scratch.c_str()) != 0) return false;
    files::Hourglass hourglass;
    try {
        JetEngine engine;
        engine.CompactDatabase(ConnectionString(path), ConnectionString(scratch));
    } catch (const std::exception&) {
        return false;
    }
    if (!Exists(path) || !Exists(scratch)) return false;
    bool result = false;
    {
        Connection check;
        if (OpenJetConnection(check, scratch)) {
            check.Close();
            result = true;
        }
    }
    if (result) {
        if (std::rename(scratch.c_str(), path.c_str()) == 0) SyncFolder(path);
    } else {
        ::unlink(scratch.c_str());
    }
    return result;
}

}  // namespace yomitor::storage
