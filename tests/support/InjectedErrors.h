// System-call errors injected under SQLite: the system calls of SQLite's own
// unix VFS are replaced (xSetSystemCall) by ones that fail a chosen call
// with a chosen errno, so SQLite meets exactly what a failing USB stick
// (EIO), a quota (EDQUOT), a file-size limit (EFBIG) or a read-only remount
// (EROFS) gives it, on real files, in this very process. Only SQLite's
// calls are touched; the test's own file work goes on as usual.
#pragma once

#include <errno.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace yomitor::support {

// Which calls fail, and how.
struct InjectionPlan {
    enum class Call { Write, Read };
    Call call = Call::Write;  // pwrite64/write, or pread64/read
    int error = EIO;          // the errno the failing calls give
    int when = 1;             // the first failing call: the when-th that matches, from 1
    bool lasting = false;     // every matching call from then on fails too (a dead disk)
    // Only calls on files whose name contains this (empty: every file);
    // SQLite's temporary files, for example, are named "etilqs_...".
    std::string fileNamePart;
};

// Injects the plan for the life of the object. One at a time.
class InjectedErrors {
  public:
    explicit InjectedErrors(InjectionPlan plan) {
        State& state = Shared();
        state = State{};
        state.plan = std::move(plan);
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        const bool writes = state.plan.call == InjectionPlan::Call::Write;
        state.single = vfs->xGetSystemCall(vfs, writes ? "write" : "read");
        state.positioned = vfs->xGetSystemCall(vfs, writes ? "pwrite64" : "pread64");
        if (writes) {
            vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&Write));
            vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&PWrite));
        } else {
            vfs->xSetSystemCall(vfs, "read", reinterpret_cast<sqlite3_syscall_ptr>(&Read));
            vfs->xSetSystemCall(vfs, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(&PRead));
        }
    }
    ~InjectedErrors() {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        const bool writes = Shared().plan.call == InjectionPlan::Call::Write;
        vfs->xSetSystemCall(vfs, writes ? "write" : "read", Shared().single);
        vfs->xSetSystemCall(vfs, writes ? "pwrite64" : "pread64", Shared().positioned);
    }
    InjectedErrors(const InjectedErrors&) = delete;
    InjectedErrors& operator=(const InjectedErrors&) = delete;

    // Calls that matched the plan so far, and whether one of them failed.
    int Matched() const { return Shared().matched; }
    bool Fired() const { return Shared().fired; }

  private:
    struct State {
        InjectionPlan plan;
        sqlite3_syscall_ptr single = nullptr;
        sqlite3_syscall_ptr positioned = nullptr;
        int matched = 0;
        bool fired = false;
    };
    static State& Shared() {
        static State state;
        return state;
    }

    static bool NameMatches(int fd) {
        const std::string& part = Shared().plan.fileNamePart;
        if (part.empty()) return true;
        char link[64];
        char name[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, name, sizeof name - 1);
        if (n <= 0) return false;
        name[n] = '\0';
        return std::strstr(name, part.c_str()) != nullptr;
    }
    // True when this call is to fail; errno is set then.
    static bool Fails(int fd) {
        State& state = Shared();
        if (!NameMatches(fd)) return false;
        ++state.matched;
        const bool fails = state.plan.lasting ? state.matched >= state.plan.when
                                              : state.matched == state.plan.when;
        if (!fails) return false;
        state.fired = true;
        errno = state.plan.error;
        return true;
    }

    using WriteCall = ssize_t (*)(int, const void*, size_t);
    using PWriteCall = ssize_t (*)(int, const void*, size_t, off_t);
    using ReadCall = ssize_t (*)(int, void*, size_t);
    using PReadCall = ssize_t (*)(int, void*, size_t, off_t);

    static ssize_t Write(int fd, const void* data, size_t size) {
        if (Fails(fd)) return -1;
        return reinterpret_cast<WriteCall>(Shared().single)(fd, data, size);
    }
    static ssize_t PWrite(int fd, const void* data, size_t size, off_t offset) {
        if (Fails(fd)) return -1;
        return reinterpret_cast<PWriteCall>(Shared().positioned)(fd, data, size, offset);
    }
    static ssize_t Read(int fd, void* data, size_t size) {
        if (Fails(fd)) return -1;
        return reinterpret_cast<ReadCall>(Shared().single)(fd, data, size);
    }
    static ssize_t PRead(int fd, void* data, size_t size, off_t offset) {
        if (Fails(fd)) return -1;
        return reinterpret_cast<PReadCall>(Shared().positioned)(fd, data, size, offset);
    }
};

}  // namespace yomitor::support
