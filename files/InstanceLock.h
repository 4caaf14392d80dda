// Instances of the program running on one program folder. A user may start
// the program twice on the same folder; each instance holds a shared lock on
// that folder for as long as it runs, and work that must not overlap another
// instance (the close-time compaction, which replaces the history file by a
// copy while the other may be writing to it) runs only while the lock can be
// had exclusively, that is, while no other instance runs.
//
// The lock is flock(2) on the folder itself, not on a file in it: nothing is
// added to the folder, a read-only folder locks as well, and the kernel
// drops the lock of an instance that dies.
#pragma once

#include <string>

namespace yomitor::files {

// The running instance's shared lock on appDir, for the life of the object.
class InstanceLock {
  public:
    // Waits while another instance holds the lock exclusively (a compaction
    // at its close, a moment); after a minute it gives up and holds nothing.
    explicit InstanceLock(const std::string& appDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Held() const { return fd_ >= 0; }

  private:
    friend class SoleInstance;
    int fd_ = -1;
    unsigned long long device_ = 0, inode_ = 0;  // the folder's identity
};

// The lock on appDir held exclusively for the life of the object, when no
// other instance runs on the folder: the process's own InstanceLock there
// (if it has one) is turned exclusive, and back to shared afterwards. Never
// waits. Held() is false when another instance runs, when this process
// holds two instance locks there, or when the folder cannot be locked at
// all (then nobody can tell whether another instance runs).
class SoleInstance {
  public:
    explicit SoleInstance(const std::string& appDir);
    ~SoleInstance();
    SoleInstance(const SoleInstance&) = delete;
    SoleInstance& operator=(const SoleInstance&) = delete;

    bool Held() const { return held_; }

  private:
    InstanceLock* own_ = nullptr;  // the process's lock, turned exclusive
    int fd_ = -1;                  // or a lock of our own
    bool held_ = false;
};

}  // namespace yomitor::files
