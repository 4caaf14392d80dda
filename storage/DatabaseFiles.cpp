// Removing database files with their side files, and the scratch files of
// a database's creation.
#include "storage/DatabaseFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "files/ComponentError.h"

namespace yomitor::storage {
namespace {

constexpr std::string_view kCreatingInfix = ".creating-";
constexpr std::size_t kSuffixLength = 6;
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

[[noreturn]] void FailErrno(const std::string& what, const std::string& path, int error) {
    throw ComponentError(what + " '" + path + "': " + std::strerror(error), CauseOfErrno(error));
}

// Unlinks the name; true when it is gone (or was never there).
bool Unlink(const std::string& path, int& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = errno;
    return false;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomSuffix() {
    unsigned char bytes[kSuffixLength];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy to be had: the time and the process still make clashes
        // rare, and O_EXCL turns a clash into one more try.
        unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 2654435761ULL ^
                                  static_cast<unsigned long long>(::time(nullptr));
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(seed >>= 5);
    }
    std::string suffix;
    for (unsigned char b : bytes) suffix += kSuffixLetters[b % (sizeof kSuffixLetters - 1)];
    return suffix;
}

bool IsSuffix(std::string_view text) {
    if (text.size() != kSuffixLength) return false;
    for (char c : text)
        if (std::strchr(kSuffixLetters, c) == nullptr || c == '\0') return false;
    return true;
}

// Removes one leftover scratch file, and its side files, when no living
// creation holds its lock; the lock is held while the names go.
void RemoveIfAbandoned(const std::string& scratch) {
    const int fd = ::open(scratch.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A link or an unreadable file is no scratch of ours to keep.
        if (errno == ELOOP) ::unlink(scratch.c_str());
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(scratch.c_str());
        for (const char* suffix : kSideFileSuffixes) ::unlink((scratch + suffix).c_str());
    }
    ::close(fd);
}

}  // namespace

void RemoveSideFiles(const std::string& path) {
    int error = 0;
    for (const char* suffix : kSideFileSuffixes)
        if (!Unlink(path + suffix, error)) FailErrno("Could not delete", path + suffix, error);
}

void RemoveDatabaseFile(const std::string& path) {
    int error = 0;
    if (!Unlink(path, error)) FailErrno("Could not delete", path, error);
    RemoveSideFiles(path);
}

CreationScratch::CreationScratch(const std::string& path) : path_(path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = path + std::string(kCreatingInfix) + RandomSuffix();
        // 0666: the umask decides, as for any file the user's programs make.
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            FailErrno("Could not create", path, errno);
        }
        // Between the open and the lock a cleaner may have taken the new
        // file for a leftover: keep it only when the name is still ours.
        struct stat opened {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(name.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev) {
            fd_ = fd;
            name_ = name;
            return;
        }
        ::close(fd);
    }
    FailErrno("Could not create", path, EEXIST);
}

CreationScratch::~CreationScratch() {
    if (!named_) {
        ::unlink(name_.c_str());
        for (const char* suffix : kSideFileSuffixes) ::unlink((name_ + suffix).c_str());
    }
    ::close(fd_);
}

bool CreationScratch::Sync() const { return ::fsync(fd_) == 0; }

int CreationScratch::TakeFinalName() {
    int named = ::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
    if (named != 0 && errno == EINVAL) {
        // A file system without the no-replace rename: a hard link never replaces either.
        named = ::link(name_.c_str(), path_.c_str());
        if (named == 0) ::unlink(name_.c_str());
    }
    if (named != 0) return errno;
    named_ = true;
    return 0;
}

void RemoveCreationLeftovers(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(path) + std::string(kCreatingInfix);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> scratches, sideFiles;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::string full = folder + "/" + std::string(name);
        if (IsSuffix(rest)) scratches.push_back(full);
        for (const char* suffix : kSideFileSuffixes) {
            const std::string_view side(suffix);
            if (rest.size() == kSuffixLength + side.size() &&
                IsSuffix(rest.substr(0, kSuffixLength)) && rest.substr(kSuffixLength) == side)
                sideFiles.push_back(full);
        }
    }
    ::closedir(dir);
    for (const std::string& scratch : scratches) RemoveIfAbandoned(scratch);
    // A side file whose scratch is gone belongs to no creation.
    for (const std::string& side : sideFiles) {
        const std::string scratch = side.substr(0, side.rfind('-'));
        struct stat st {};
        if (::lstat(scratch.c_str(), &st) != 0 && errno == ENOENT) ::unlink(side.c_str());
    }
}

}  // namespace yomitor::storage
