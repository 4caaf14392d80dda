// A file replaced through a scratch file and one rename, and the pieces of
// that replacement the settings file shares.
#include "files/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "files/ComponentError.h"

namespace yomitor::files {
namespace {

[[noreturn]] void FailWith(const std::string& what, const std::string& path, int error) {
    throw ComponentError(what + " " + path + ": " + std::strerror(error), CauseOfErrno(error));
}

// A name beside the target that no file has: the target's name, ".new-" and
// six random letters, made with O_EXCL so that nothing already there (a
// link planted under the name) is opened.
int CreateScratch(const std::string& target, std::string& scratch) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        scratch = target + ".new-";
        for (int i = 0; i < 6; ++i) scratch += kLetters[pick(random)];
        const int fd =
            ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<std::size_t>(info.st_size) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return path;
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        path = (!target.empty() && target.front() == '/') || slash == std::string::npos
                   ? target
                   : path.substr(0, slash + 1) + target;
    }
    throw ComponentError("Cannot write " + path + ": too many levels of links");
}

void RequireWritable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;  // no file yet: it is made
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
        throw ComponentError("Cannot write " + path + ": the file is read-only",
                             ComponentError::Cause::System);
}

void KeepMode(const std::string& old, const std::string& replacement) {
    struct stat info {};
    if (::stat(old.c_str(), &info) == 0) ::chmod(replacement.c_str(), info.st_mode & 07777);
}

void SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) throw ComponentError("Cannot write " + path, ComponentError::Cause::System);
}

void SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

ReplacingFile::ReplacingFile(const std::string& path) : target_(FollowLinks(path)) {
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        FailWith("Cannot write", target_, EISDIR);
    if (::stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // A device or a FIFO has no bytes of its own to keep: written as it
        // is, without waiting for a FIFO's reader (none is an error).
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) FailWith("Cannot write", target_, errno);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    } else {
        RequireWritable(target_);
        fd_ = CreateScratch(target_, scratch_);
        if (fd_ < 0) {
            const int error = errno;
            scratch_.clear();
            FailWith("Cannot create a file beside", target_, error);
        }
    }
    output_ = std::make_unique<DescriptorOutput>(fd_, target_);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Write(std::string_view bytes) {
    if (!output_) throw ComponentError("Cannot write " + target_ + ": the file is closed");
    output_->Write(bytes);
}

void ReplacingFile::Commit() {
    if (!output_) throw ComponentError("Cannot write " + target_ + ": the file is closed");
    try {
        output_->Flush();
        if (!scratch_.empty()) {
            if (::fsync(fd_) != 0) FailWith("Cannot write", target_, errno);
            KeepMode(target_, scratch_);
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) FailWith("Cannot write", target_, errno);
        output_.reset();
        if (scratch_.empty()) return;
        if (std::rename(scratch_.c_str(), target_.c_str()) != 0)
            FailWith("Cannot replace", target_, errno);
        scratch_.clear();
        SyncFolderOf(target_);
    } catch (...) {
        Discard();
        throw;
    }
}

void ReplacingFile::Discard() {
    output_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!scratch_.empty()) ::unlink(scratch_.c_str());
    scratch_.clear();
}

}  // namespace yomitor::files
