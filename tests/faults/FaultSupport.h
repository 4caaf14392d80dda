// Shared pieces of the fault tests: a forked child under a file-size limit
// or another user, a hot journal left by a killed writer, and the checks
// that a database file is sound.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "files/ComponentError.h"
#include "storage/Database.h"

namespace yomitor::faults {

// "absent", "sound", or what is wrong with the database file at path: it
// must open through the database component and pass SQLite's own
// integrity check, read straight through sqlite3.
inline std::string DatabaseState(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "absent";
    try {
        storage::Connection connection;
        connection.Open(storage::ConnectionString(path));
        connection.Close();
    } catch (const ComponentError& e) {
        return std::string("does not open: ") + e.what();
    }
    sqlite3* db = nullptr;
    std::string result = "no answer";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result == "ok" ? "sound" : "integrity: " + result;
}

// Leaves beside the database at path the hot journal of a process killed in
// the middle of a large write: a child changes every row of tbl00 in one
// transaction, with a page cache too small to hold the change, so changed
// pages reach the file and the journal holds the old ones; then it dies
// without committing. The database's next opener plays the journal back.
inline bool LeaveHotJournal(const std::string& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ::_exit(1);
        const char* change =
            "PRAGMA cache_size=10; BEGIN; UPDATE tbl00 SET fld2 = fld2 || ' changed'";
        ::_exit(sqlite3_exec(db, change, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::error_code error;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::filesystem::file_size(path + "-journal", error) > 512 && !error;
}

struct ChildLimits {
    long long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes; -1 leaves it
    bool asNobody = false;         // setgid/setuid 65534 first (needs root)
};

constexpr uid_t kNobody = 65534;
// Exit codes a child uses for its own set-up failures.
constexpr int kCannotSetUp = 90;

struct ChildResult {
    int status = 0;      // as waitpid gives it
    std::string output;  // what the body returned
};

// Runs body in a forked child under the limits; the child exits 0 after
// handing the body's text back through a pipe. A write beyond the size
// limit fails with EFBIG, since SIGXFSZ is ignored, as a full disk fails a
// write with ENOSPC. An exception leaving the body ends the child with
// kCannotSetUp + 2.
inline ChildResult RunInChild(const ChildLimits& limits, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, "no pipe"};
    const pid_t pid = ::fork();
    if (pid < 0) return {-1, "no fork"};
    if (pid == 0) {
        ::close(fds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        if (limits.asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCannotSetUp);
        if (limits.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit),
                               static_cast<rlim_t>(limits.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kCannotSetUp + 1);
        }
        std::string text;
        try {
            text = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "child: %s\n", error.what());
            ::_exit(kCannotSetUp + 2);
        }
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) ::_exit(kCannotSetUp + 3);
            done += static_cast<size_t>(n);
        }
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, n);
    ::close(fds[0]);
    ::waitpid(pid, &result.status, 0);
    return result;
}

// A description of a child's end for failure messages.
inline std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace yomitor::faults
