// Instance locks by flock(2) on the program folder, with a registry of the
// process's own locks so that its close can turn its lock exclusive.
#include "files/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace yomitor::files {
namespace {

constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(10);

struct Registry {
    std::mutex mutex;
    std::vector<InstanceLock*> locks;
};

Registry& Locks() {
    static Registry registry;
    return registry;
}

int OpenFolder(const std::string& appDir) {
    return ::open(appDir.empty() ? "." : appDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Takes the lock without waiting, retrying while a signal interrupts.
bool TryLock(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Takes the lock, waiting up to kPatience while another holds it in a way
// that excludes us. False when it could not be had (or flock is refused).
bool LockPatiently(int fd, int operation) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        if (TryLock(fd, operation)) return true;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
}

}  // namespace

InstanceLock::InstanceLock(const std::string& appDir) {
    const int fd = OpenFolder(appDir);
    if (fd < 0) return;
    struct stat folder {};
    if (::fstat(fd, &folder) != 0 || !LockPatiently(fd, LOCK_SH)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    device_ = folder.st_dev;
    inode_ = folder.st_ino;
    std::lock_guard guard(Locks().mutex);
    Locks().locks.push_back(this);
}

InstanceLock::~InstanceLock() {
    if (fd_ < 0) return;
    {
        std::lock_guard guard(Locks().mutex);
        auto& locks = Locks().locks;
        locks.erase(std::remove(locks.begin(), locks.end(), this), locks.end());
    }
    ::close(fd_);  // the lock goes with the descriptor
}

SoleInstance::SoleInstance(const std::string& appDir) {
    const int fd = OpenFolder(appDir);
    if (fd < 0) return;
    struct stat folder {};
    if (::fstat(fd, &folder) != 0) {
        ::close(fd);
        return;
    }
    std::vector<InstanceLock*> own;
    {
        std::lock_guard guard(Locks().mutex);
        for (InstanceLock* lock : Locks().locks)
            if (lock->device_ == folder.st_dev && lock->inode_ == folder.st_ino)
                own.push_back(lock);
    }
    if (own.size() > 1) {
        ::close(fd);
        return;
    }
    if (own.empty()) {
        fd_ = fd;
        held_ = TryLock(fd_, LOCK_EX);
        return;
    }
    ::close(fd);
    own_ = own.front();
    // flock turns a lock by dropping it and taking the new one: when another
    // instance holds it too, ours is gone and is taken back, shared.
    held_ = TryLock(own_->fd_, LOCK_EX);
    if (!held_) LockPatiently(own_->fd_, LOCK_SH);
}

SoleInstance::~SoleInstance() {
    if (own_) {
        if (held_) LockPatiently(own_->fd_, LOCK_SH);
        return;
    }
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace yomitor::files
