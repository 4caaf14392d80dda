// A buffered descriptor output whose every write(2) is checked.
#include "files/Output.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "files/ComponentError.h"

namespace yomitor::files {

DescriptorOutput::DescriptorOutput(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    assert(fd >= 0);
    buffer_.reserve(kBufferBytes);
}

void DescriptorOutput::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferBytes) Flush();
    if (bytes.size() >= kBufferBytes) {
        WriteThrough(bytes);  // one long piece: no copy through the buffer
        return;
    }
    buffer_.append(bytes);
}

void DescriptorOutput::Flush() {
    if (buffer_.empty()) return;
    WriteThrough(buffer_);
    buffer_.clear();
}

// write(2) may take fewer bytes than offered (a pipe, a signal): the rest is
// offered again until every byte is taken or the system says why not.
void DescriptorOutput::WriteThrough(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            buffer_.clear();  // what could not be written is not offered again
            throw ComponentError("Cannot write " + name_ + ": " + std::strerror(error),
                                 CauseOfErrno(error));
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace yomitor::files
