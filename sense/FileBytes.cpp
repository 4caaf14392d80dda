// Reading a whole file with one open, one size query and a read of that
// size, so that a model of a few megabytes costs no more than its bytes.
#include "sense/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/ComponentError.h"

namespace yomitor::sense {

namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& path, const char* what, int error) {
    throw ComponentError(path + ": " + what + " (" + std::strerror(error) + ")",
                         CauseOfErrno(error));
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) Fail(path, "cannot be opened", errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) Fail(path, "cannot be read", errno);
    if (!S_ISREG(info.st_mode)) throw ComponentError(path + ": not a file");
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(path, "cannot be read", errno);
        if (n == 0) break;  // the file shrank while being read
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace yomitor::sense
