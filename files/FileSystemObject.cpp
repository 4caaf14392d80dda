// The file system object over stdio, byte-exact.
#include "FileSystemObject.h"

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
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("Cannot create", path);
    return std::make_unique<TextStream>(file, path, true);
}

}  // namespace yomitor::files
