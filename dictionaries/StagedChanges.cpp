// Changes to files and folders made together or not at all.
#include "dictionaries/StagedChanges.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/ChangeJournal.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

namespace fs = std::filesystem;

// Collects changes in changes_, with new content written under a temporary name beside its target,
// until Commit syncs the staged folders and hands the whole list to files::CommitFileChanges.
// WriteFile and NewFolder record their temporary before creating it, so a throw part way still
// leaves it for the destructor, which deletes staged items unless committed_ is set. Commit and
// the destructor both tell those items by the staged flag.
constexpr const char* kPart = ".part";

void MakeParent(const std::string& path) {
    std::error_code error;
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.csv" has an empty parent, the current folder, so nothing needs
    // making.
    if (parent.empty()) return;
    fs::create_directories(parent, error);
    if (error) throw ComponentError("cannot create " + parent.string() + ": " + error.message());
}

void RemoveLeftover(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error) throw ComponentError("cannot remove " + path + ": " + error.message());
}

// A staged file is on the disk before the journal that puts it in place.
void Sync(const std::string& path) {
    // Read-only, because Commit also syncs folders here and a folder cannot be opened for writing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) throw ComponentError("cannot write " + path);
}

}  // namespace

StagedChanges::~StagedChanges() {
    if (committed_) return;
    for (const Change& change : changes_) {
        // A Move's `from` is the caller's own file and must outlive an abandoned set.
        if (!change.staged) continue;
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(change.from, error);
    }
}

void StagedChanges::Stage(const std::string& from, const std::string& to, bool staged) {
    changes_.push_back({from, to, staged});
}

void StagedChanges::WriteFile(const std::string& path, std::string_view bytes) {
    const std::string part = path + kPart;
    MakeParent(part);
    RemoveLeftover(part);
    Stage(part, path, true);
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw ComponentError("cannot create " + part);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails late, such
    // as on a full disk.
    out.close();
    if (!out) throw ComponentError("cannot write " + part);
    Sync(part);
}

std::string StagedChanges::NewFolder(const std::string& path) {
    std::string part = path + kPart;
    MakeParent(part);
    RemoveLeftover(part);
    Stage(part, path, true);
    std::error_code error;
    fs::create_directories(part, error);
    if (error) throw ComponentError("cannot create " + part + ": " + error.message());
    return part;
}

void StagedChanges::Move(const std::string& from, const std::string& to) {
    MakeParent(to);
    Stage(from, to, false);
}

void StagedChanges::Remove(const std::string& path) { Stage("", path, false); }

void StagedChanges::Commit() {
    // What the caller put into a staged folder (copies of a user's files)
    // reaches the disk before the journal that puts the folder in place,
    // as a staged file does.
    for (const Change& change : changes_) {
        if (!change.staged || !fs::is_directory(change.from)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(change.from))
            if (entry.is_regular_file() || entry.is_directory()) Sync(entry.path().string());
        Sync(change.from);
    }
    std::vector<files::FileChange> changes;
    changes.reserve(changes_.size());
    for (const Change& change : changes_) changes.push_back({change.from, change.to});
    files::CommitFileChanges(journalPath_, changes);
    // Reached only when the commit returned; after a throw the destructor still clears the
    // temporaries.
    committed_ = true;
}

}  // namespace yomitor::dictionaries
