// Replacing a file whole: the new bytes go to a scratch file beside the
// target, which is put in the target's place by one rename(2) only when
// every byte is written and on the disk. A failure on the way (a full disk,
// an I/O error) leaves the old file as it was and no scratch behind; a
// crash leaves the old file or the new one, never a part of either.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/Output.h"

namespace yomitor::files {

// The file a path stands for: a link there is the user's way of keeping
// the file elsewhere, so the name it leads to (through every link, relative
// ones from their own folder) is the one to replace. A link that leads
// nowhere yet leads to the file to make. Raises ComponentError for a loop.
std::string FollowLinks(std::string path);

// A read-only file is not replaced behind the user's back: raises
// ComponentError, as any program's write would fail. The mode decides, so
// that root (for whom access() says yes to everything) is refused as well.
// No file at path passes (it is to be made).
void RequireWritable(const std::string& path);

// Gives the replacement the old file's permissions (a file made private
// stays private). Nothing happens when there is no old file.
void KeepMode(const std::string& old, const std::string& replacement);

// Makes the file's bytes durable before a rename puts it in place, so that
// a power cut cannot leave an empty file under the old name. Raises
// ComponentError when they cannot be synced.
void SyncFile(const std::string& path);

// Makes a rename in the file's folder durable; a folder that cannot be
// synced is left as it is.
void SyncFolderOf(const std::string& path);

class ReplacingFile : public ByteOutput {
  public:
    // Resolves path's links, refuses a read-only target and makes a scratch
    // file of a fresh name in the target's folder (never through a link or
    // over a file of that name). A target that is a device or a FIFO
    // (/dev/null) is written as it is, with no scratch. Raises
    // ComponentError when the target cannot be written.
    explicit ReplacingFile(const std::string& path);
    // Removes the scratch when Commit did not put it in place.
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(std::string_view bytes) override;
    // Writes what is buffered, syncs the scratch, gives it the target's mode
    // (a new file the one the umask gives) and renames it over the target.
    // Raises ComponentError when any of it fails; the target then stays as
    // it was and the scratch is removed.
    void Commit();

    const std::string& Target() const { return target_; }

  private:
    void Discard();

    std::string target_;
    std::string scratch_;  // empty when the target is written as it is
    int fd_ = -1;
    std::unique_ptr<DescriptorOutput> output_;
};

}  // namespace yomitor::files
