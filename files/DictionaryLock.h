// One change of a program folder's dictionaries at a time. Adding or
// removing a user's dictionary, rebuilding the dictionaries and writing
// their sources each hold this lock for their whole run, so that two of them
// (two processes, or a window and yomitor-cli) never interleave their steps.
//
// The lock is flock(2) on the dictionary source folder ("qmtDICDATA"),
// made when missing: the program folder itself carries the instances' lock.
// The kernel drops the lock of a process that dies; the first holder after
// it completes the change set such a process left half made (its journal,
// DictionaryChangeJournal), so every holder starts from a whole state.
// Within one process the lock is taken once per folder: a holder that calls
// another routine that takes it (add-dictionary's rebuild) holds it already.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace yomitor::files {

// Where the change sets of the users' dictionaries keep their journal.
std::string DictionaryChangeJournal(const std::string& sourceFolder);

class DictionaryLock {
  public:
    // Takes the lock on sourceFolder, waiting up to `patience` while another
    // process holds it; `waiting` is called once, when it must wait. When
    // the lock is had, a change set left half made is completed. Held() is
    // false when the wait ran out. A folder that cannot be made or locked
    // at all (a file system without flock) is worked on unlocked, as no
    // lock can be had there by anyone. Raises ComponentError when a change
    // set left half made cannot be completed (the lock is then released).
    DictionaryLock(const std::string& sourceFolder, std::chrono::milliseconds patience,
                   const std::function<void()>& waiting = {});
    ~DictionaryLock();
    DictionaryLock(const DictionaryLock&) = delete;
    DictionaryLock& operator=(const DictionaryLock&) = delete;

    bool Held() const { return held_; }

  private:
    void Release();
    int fd_ = -1;
    bool held_ = false;
    bool outermost_ = false;
    unsigned long long device_ = 0, inode_ = 0;
};

// The message of a change refused because another one runs.
std::string DictionariesBusyMessage(const std::string& sourceFolder);

}  // namespace yomitor::files
