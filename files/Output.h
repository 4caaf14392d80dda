// Where the program's exports write their bytes, piece by piece: a text in
// memory, or an open file descriptor written through a buffer of its own
// with every write checked, so that a full disk, /dev/full or an I/O error
// is an error and never a file silently cut short.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::files {

class ByteOutput {
  public:
    virtual ~ByteOutput() = default;
    // Appends the bytes; raises ComponentError when they cannot be written.
    virtual void Write(std::string_view bytes) = 0;
};

// Appends to a text the caller owns.
class TextOutput : public ByteOutput {
  public:
    explicit TextOutput(std::string& text) : text_(text) {}
    void Write(std::string_view bytes) override { text_.append(bytes); }

  private:
    std::string& text_;
};

// A descriptor the caller keeps open (and closes), written through a
// buffer. Write raises ComponentError naming `name` (a path, "standard
// output") and the system's reason as soon as a write(2) fails; bytes still
// in the buffer are written by Flush, which the caller must call at the end
// (the destructor writes nothing, so that no failure goes unseen).
class DescriptorOutput : public ByteOutput {
  public:
    static constexpr size_t kBufferBytes = 64 * 1024;

    DescriptorOutput(int fd, std::string name);
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    void Write(std::string_view bytes) override;
    void Flush();
    const std::string& Name() const { return name_; }

  private:
    void WriteThrough(std::string_view bytes);

    int fd_;
    std::string name_;
    std::string buffer_;
};

}  // namespace yomitor::files
