// The file system object over stdio, byte-exact.
#include "FileSystemObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ComponentError.h"

namespace yomitor::files {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw ComponentError(what + " \"" + path + "\": " + std::strerror(errno));
}

// Opens path for writing as an empty file. What stands at the name is
// replaced, never written through: a symbolic link is removed (its target
// is left alone), and so is a regular file, whose data another name may
// share by a hard link; the new file is then made with O_EXCL, so nothing
// that appears under the name meanwhile is followed either. Only where the
// folder does not let the old file go is a regular file with no other name
// truncated in place. A device (/dev/null, /dev/full) is opened as it is,
// without waiting (a FIFO with no reader is an error, not a hang).
int OpenFresh(const std::string& path) {
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return ::open(path.c_str(), kCreate, 0666);
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (!S_ISLNK(info.st_mode) && !S_ISREG(info.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return ::open(path.c_str(), kCreate, 0666);
    if (S_ISREG(info.st_mode) && info.st_nlink == 1 && (errno == EACCES || errno == EPERM))
        return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    return -1;
}

}  // namespace

TextStream::TextStream(std::FILE* file, std::string path, bool forWriting)
    : file_(file), path_(std::move(path)), forWriting_(forWriting) {}

TextStream::~TextStream() {
    if (file_) std::fclose(file_);
}

void TextStream::RequireOpen(const char* operation) const {
    if (!file_) throw ComponentError(std::string(operation) + ": the stream is closed");
}

std::string TextStream::ReadAll() {
    RequireOpen("ReadAll");
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, got);
    if (std::ferror(file_)) Fail("Cannot read", path_);
    if (text.empty()) throw ComponentError("Input past end of file: \"" + path_ + "\"");
    return text;
}

std::string TextStream::ReadLine() {
    RequireOpen("ReadLine");
    int c = std::fgetc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) Fail("Cannot read", path_);
        throw ComponentError("Input past end of file: \"" + path_ + "\"");
    }
    std::string line;
    while (c != EOF && c != '\n' && c != '\r') {
        line.push_back(static_cast<char>(c));
        c = std::fgetc(file_);
    }
    if (c == '\r') {
        int next = std::fgetc(file_);
        if (next != '\n' && next != EOF) std::ungetc(next, file_);
    }
    if (std::ferror(file_)) Fail("Cannot read", path_);
    return line;
}

bool TextStream::AtEndOfStream() {
    RequireOpen("AtEndOfStream");
    int c = std::fgetc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
}

void TextStream::Write(const std::string& text) {
    RequireOpen("Write");
    if (!forWriting_) throw ComponentError("Bad file mode: \"" + path_ + "\" is open for reading");
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        Fail("Cannot write", path_);
}

void TextStream::WriteLine(const std::string& text) { Write(text + "\r\n"); }

void TextStream::Close() {
    if (!file_) return;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (forWriting_ && !(flushed && closed)) Fail("Cannot write", path_);
}

bool FileSystemObject::FileExists(const std::string& path) const {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FileSystemObject::FolderExists(const std::string& path) const {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void FileSystemObject::DeleteFile(const std::string& path) const {
    if (!FileExists(path)) {
        errno = ENOENT;
        Fail("File not found", path);
    }
    if (::unlink(path.c_str()) != 0) Fail("Permission denied deleting", path);
}

std::unique_ptr<TextStream> FileSystemObject::OpenTextFile(const std::string& path,
                                                           IoMode mode) const {
    if (FolderExists(path)) {
        errno = EISDIR;
        Fail("Cannot open", path);
    }
    const char* how = mode == IoMode::ForReading ? "rb" : mode == IoMode::ForWriting ? "wb" : "ab";
    std::FILE* file = std::fopen(path.c_str(), how);
    if (!file) Fail("Cannot open", path);
    return std::make_unique<TextStream>(file, path, mode != IoMode::ForReading);
}

std::unique_ptr<TextStream> FileSystemObject::CreateTextFile(const std::string& path,
                                                             bool overwrite) const {
    if (!overwrite && FileExists(path)) {
        errno = EEXIST;
        Fail("File already exists", path);
    }
    const int fd = OpenFresh(path);
    if (fd < 0) Fail("Cannot create", path);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
        Fail("Cannot create", path);
    }
    return std::make_unique<TextStream>(file, path, true);
}

}  // namespace yomitor::files
