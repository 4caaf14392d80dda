// Changes to several files and folders that take effect together or not at
// all. Everything is first written beside its final place (".part"); the
// commit then puts each into place by one rename over what was there,
// through a journal (files/ChangeJournal.h): a failure part way puts back
// what was, and a process killed during the commit leaves the journal, from
// which the next holder of the dictionary lock completes the set. A crash
// before the commit can leave ".part" names behind, which the next staging
// of the same path clears.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yomitor::dictionaries {

class StagedChanges {
  public:
    // The commit keeps its journal at journalPath; every staged path lies
    // in the journal's folder or below it.
    explicit StagedChanges(std::string journalPath) : journalPath_(std::move(journalPath)) {}
    StagedChanges(const StagedChanges&) = delete;
    StagedChanges& operator=(const StagedChanges&) = delete;
    // Removes what was staged and never committed.
    ~StagedChanges();

    // Writes the bytes to path + ".part" now; the commit puts them at path.
    // Raises ComponentError when the file cannot be written.
    void WriteFile(const std::string& path, std::string_view bytes);

    // Makes the empty folder path + ".part" and returns its path, to be
    // filled now; the commit syncs what it holds to the disk and puts it at
    // path (a file that cannot be synced raises ComponentError there).
    std::string NewFolder(const std::string& path);

    // The commit moves the existing file or folder `from` to `to` (whose
    // folder is made now).
    void Move(const std::string& from, const std::string& to);

    // The commit removes the file or folder at path (nothing if there is none).
    void Remove(const std::string& path);

    // Makes every change in the order staged. When one fails, the changes
    // already made are undone and ComponentError names the failure. The
    // caller holds the dictionary lock of the journal's folder.
    void Commit();

  private:
    struct Change {
        std::string from;  // empty: `to` is only removed
        std::string to;
        bool staged = false;  // `from` was made here and goes if never committed
    };
    void Stage(const std::string& from, const std::string& to, bool staged);
    std::string journalPath_;
    std::vector<Change> changes_;
    bool committed_ = false;
};

}  // namespace yomitor::dictionaries
