// The file system object: existence checks, deletion and byte-exact text
// streams. Paths and texts are bytes in the system code page; no line end is
// ever translated. Every failure is raised as ComponentError.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace yomitor::files {

// A text stream over one open file, for reading or for writing.
class TextStream {
  public:
    TextStream(std::FILE* file, std::string path, bool forWriting);
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // The whole rest of the file, line ends included; an error when nothing
    // is left to read (so an empty file raises).
    std::string ReadAll();
    // The next line without its line end (CR LF, LF or CR); an error at the
    // end of the file.
    std::string ReadLine();
    bool AtEndOfStream();
    // Writes the text unchanged.
    void Write(const std::string& text);
    // Writes the text followed by CR LF.
    void WriteLine(const std::string& text);
    // Flushes and closes; a failed flush is an error. Closing twice is harmless.
    void Close();

  private:
    void RequireOpen(const char* operation) const;
    std::FILE* file_;
    std::string path_;
    bool forWriting_;
};

enum class IoMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };

class FileSystemObject {
  public:
    bool FileExists(const std::string& path) const;
    bool FolderExists(const std::string& path) const;
    // Removes the file; an error when it cannot be removed.
    void DeleteFile(const std::string& path) const;
    // Opens an existing file for reading, positioned at its first byte.
    std::unique_ptr<TextStream> OpenTextFile(const std::string& path,
                                             IoMode mode = IoMode::ForReading) const;
    // Creates an empty file; with overwrite, an existing file is replaced
    // by a new one of the mode the umask gives. A link at path is replaced
    // too, never written through, so a link planted under a scratch name
    // cannot carry the text elsewhere.
    std::unique_ptr<TextStream> CreateTextFile(const std::string& path,
                                               bool overwrite = true) const;
};

}  // namespace yomitor::files
