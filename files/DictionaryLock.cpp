// The lock on a dictionary source folder, with the process's own holders
// counted per folder.
#include "files/DictionaryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "files/ChangeJournal.h"
#include "files/ComponentError.h"

namespace yomitor::files {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);

using FolderKey = std::pair<unsigned long long, unsigned long long>;

// The folders this process holds, with how many holders each.
struct Holders {
    std::mutex mutex;
    std::map<FolderKey, int> count;
};

Holders& OwnHolders() {
    static Holders holders;
    return holders;
}

int TryLock(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

}  // namespace

std::string DictionaryChangeJournal(const std::string& sourceFolder) {
    std::string folder = sourceFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/changes.journal";
}

std::string DictionariesBusyMessage(const std::string& sourceFolder) {
    return "another program is changing the dictionaries in " + sourceFolder +
           " (yomitor-cli add-dictionary, remove-dictionary, rebuild or 辞書修復); try again when "
           "it has finished";
}

DictionaryLock::DictionaryLock(const std::string& sourceFolder, std::chrono::milliseconds patience,
                               const std::function<void()>& waiting) {
    ::mkdir(sourceFolder.c_str(), 0777);  // the umask decides, as for the rest of the folder
    fd_ = ::open(sourceFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat folder {};
    if (fd_ < 0 || ::fstat(fd_, &folder) != 0) {
        Release();
        held_ = true;  // nobody can lock what cannot be opened
        return;
    }
    device_ = folder.st_dev;
    inode_ = folder.st_ino;
    {
        std::lock_guard guard(OwnHolders().mutex);
        int& holders = OwnHolders().count[{device_, inode_}];
        if (holders > 0) {
            ++holders;  // this process holds it already, higher up
            ::close(fd_);
            fd_ = -1;
            held_ = true;
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool told = false;
    for (;;) {
        const int error = TryLock(fd_);
        if (error == 0) break;
        if (error != EWOULDBLOCK) {
            ::close(fd_);
            fd_ = -1;
            held_ = true;  // flock refused by the file system: no one can lock here
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        if (!told && waiting) waiting();
        told = true;
        std::this_thread::sleep_for(kPoll);
    }
    {
        std::lock_guard guard(OwnHolders().mutex);
        OwnHolders().count[{device_, inode_}] = 1;
    }
    held_ = true;
    outermost_ = true;
    try {
        RecoverFileChanges(DictionaryChangeJournal(sourceFolder));
    } catch (const ComponentError&) {
        Release();
        throw;
    }
}

DictionaryLock::~DictionaryLock() { Release(); }

void DictionaryLock::Release() {
    if (held_ && (device_ != 0 || inode_ != 0)) {
        std::lock_guard guard(OwnHolders().mutex);
        auto found = OwnHolders().count.find({device_, inode_});
        if (found != OwnHolders().count.end() && --found->second <= 0)
            OwnHolders().count.erase(found);
    }
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
    fd_ = -1;
    held_ = false;
}

}  // namespace yomitor::files
