// The process's kept database handles.
#include "storage/ConnectionPool.h"

#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace yomitor::storage {
namespace {

// Two dictionaries and a few more files; a program that opens more keeps
// only the ones used last.
constexpr size_t kMaxKept = 8;

std::atomic<unsigned> forks{0};

void CountFork() { forks.fetch_add(1); }

struct Pool {
    std::mutex mutex;
    std::deque<std::unique_ptr<DatabaseHandle>> kept;  // oldest first
    unsigned generation = ForkGeneration();

    // A child process made by fork() must not use, nor even close, the
    // handles of its parent (their locks are the parent's): it forgets them.
    // Called with the mutex held.
    void ForgetInherited() {
        if (generation == ForkGeneration()) return;
        for (auto& handle : kept) static_cast<void>(handle.release());
        kept.clear();
        generation = ForkGeneration();
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

unsigned ForkGeneration() {
    // Counted in the child by fork() itself: no system call per question.
    static const bool counting = pthread_atfork(nullptr, nullptr, CountFork) == 0;
    static_cast<void>(counting);
    return forks.load();
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    identity.changed = st.st_ctim;
    return identity;
}

DatabaseHandle::~DatabaseHandle() {
    statements.Clear();
    sqlite3_close_v2(db);
}

std::unique_ptr<DatabaseHandle> TakePooledHandle(const std::string& path,
                                                 const FileIdentity& identity) {
    std::unique_ptr<DatabaseHandle> found;
    std::deque<std::unique_ptr<DatabaseHandle>> stale;
    {
        Pool& pool = ThePool();
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.ForgetInherited();
        for (auto it = pool.kept.begin(); it != pool.kept.end();) {
            if ((*it)->path != path) {
                ++it;
                continue;
            }
            if (!found && (*it)->identity == identity)
                found = std::move(*it);
            else
                stale.push_back(std::move(*it));
            it = pool.kept.erase(it);
        }
    }
    return found;  // the stale handles close here, outside the lock
}

void GivePooledHandle(std::unique_ptr<DatabaseHandle> handle) {
    if (!handle) return;
    if (handle->generation != ForkGeneration()) {
        static_cast<void>(handle.release());  // the parent's, as above
        return;
    }
    std::unique_ptr<DatabaseHandle> oldest;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.ForgetInherited();
    if (pool.kept.size() >= kMaxKept) {
        oldest = std::move(pool.kept.front());
        pool.kept.pop_front();
    }
    pool.kept.push_back(std::move(handle));
}

void ReleasePooledConnections() {
    std::deque<std::unique_ptr<DatabaseHandle>> closing;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.ForgetInherited();
    closing.swap(pool.kept);
}

size_t PooledConnectionCount() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.ForgetInherited();
    return pool.kept.size();
}

}  // namespace yomitor::storage
