// Regular-file checks and bounded reads of documents.
#include "DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "files/CodePage.h"
#include "files/PathParts.h"
#include "import/DocumentRefusal.h"

namespace yomitor::import {
namespace {

[[noreturn]] void FailTooLarge(const std::string& path, unsigned long long limit,
                               const std::string& size) {
    // Shifting right by 20 turns bytes into whole megabytes, so a limit of 268435456 is shown as
    // 256 MB.
    throw DocumentTooLarge(files::Utf8ToSystem("文書が大きすぎるため開けません（" +
                                               std::to_string(limit >> 20) + " MB まで）: ") +
                           files::FileNamePart(path) + " (" + size + ")");
}

[[noreturn]] void FailNotAFile(const std::string& path) {
    throw ComponentError(files::Utf8ToSystem("通常のファイルではないため開けません: ") +
                         files::FileNamePart(path));
}

// Rounds down, so a file one byte over a 256 MB limit is also reported as 256 MB.
std::string Megabytes(unsigned long long bytes) { return std::to_string(bytes >> 20) + " MB"; }

// Folders are left out on purpose: they pass RequireOpenableDocument and fail later, when they are
// opened as a document.
bool IsSpecial(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        // A negative fd means nothing is held: the open failed or the descriptor was handed on.
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void RequireOpenableDocument(const std::string& path, unsigned long long limit) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;
    if (IsSpecial(info.st_mode)) FailNotAFile(path);
    if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > limit)
        FailTooLarge(path, limit, Megabytes(static_cast<unsigned long long>(info.st_size)));
}

void RefuseUnreadableDocument(const std::string& path) {
    struct stat info {};
    // A folder has to be tested apart, because open with O_RDONLY succeeds on one.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        RefuseDocument(path, "フォルダです");
    // O_NONBLOCK makes the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. Nothing is read; the descriptor only shows that
    // the open works.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd >= 0) return;
    switch (errno) {
        case ENOENT:
        case ENOTDIR:
            RefuseDocument(path, "ファイルがありません");
        case EACCES:
        case EPERM:
            RefuseDocument(path, "読み取りが許可されていません");
        default:
            RefuseDocument(path, std::strerror(errno));
    }
}

int OpenDocumentForReading(const std::string& path, unsigned long long limit,
                           unsigned long long& size) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        throw ComponentError("Cannot open \"" + path + "\": " + std::strerror(errno),
                             CauseOfErrno(errno));
    struct stat info {};
    // Asks the open descriptor, not the path, so kind and size belong to the very file that will
    // be read, even when the name was given to another file after RequireOpenableDocument.
    if (::fstat(file.fd, &info) != 0)
        throw ComponentError("Cannot read \"" + path + "\": " + std::strerror(errno),
                             CauseOfErrno(errno));
    if (!S_ISREG(info.st_mode)) FailNotAFile(path);
    size = static_cast<unsigned long long>(info.st_size);
    if (size > limit) FailTooLarge(path, limit, Megabytes(size));
    // Leaves -1 behind so that the destructor does not close what the caller now owns; each throw
    // above still closes it.
    return std::exchange(file.fd, -1);
}

void FailGrewTooLarge(const std::string& path, unsigned long long limit) {
    FailTooLarge(path, limit, files::Utf8ToSystem("読み込み中に上限を超えました"));
}

std::string ReadDocumentBytes(const std::string& path, unsigned long long limit) {
    unsigned long long size = 0;
    const Descriptor file{OpenDocumentForReading(path, limit, size)};
    std::string bytes;
    // The size is only a hint for the allocation. The loop reads until read returns 0, so a file
    // that grew or reported 0 is still read to its end.
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ComponentError("Cannot read \"" + path + "\": " + std::strerror(errno),
                                 CauseOfErrno(errno));
        }
        // Tested before the append, so bytes never holds more than limit, whatever size the file
        // reported.
        if (bytes.size() + static_cast<unsigned long long>(got) > limit)
            FailGrewTooLarge(path, limit);
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string ReadDocumentIfAny(const std::string& path) {
    try {
        return ReadDocumentBytes(path);
    } catch (const DocumentTooLarge&) {
        // Must come before the ComponentError handler: DocumentTooLarge derives from it and would
        // otherwise turn into an empty text.
        throw;
    } catch (const ComponentError&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace yomitor::import
