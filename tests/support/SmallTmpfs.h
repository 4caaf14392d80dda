// A small tmpfs for one test: a real file system that runs full, mounted on
// a fresh folder and unmounted afterwards. Only root may mount one; where it
// cannot be mounted, Mounted() is false and Why() says so, for the test's
// skip message.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/TempFolder.h"

namespace yomitor::support {

class SmallTmpfs {
  public:
    explicit SmallTmpfs(size_t bytes) {
        if (::geteuid() != 0) {
            why_ = "mounting a tmpfs needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // The mount point with its trailing '/'.
    const std::string& Path() const { return folder_.Path(); }
    std::string operator/(const std::string& name) const { return folder_ / name; }
    const TempFolder& Folder() const { return folder_; }

  private:
    TempFolder folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace yomitor::support
