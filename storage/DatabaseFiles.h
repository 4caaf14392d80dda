// A database file as the file system sees it: the file and the side files
// SQLite keeps beside it (its rollback journal, a write-ahead log and its
// index), which go wherever the file goes; and the scratch files under
// which a new database is made before it takes its name.
//
// SQLite plays a hot "-journal" back into whatever file next carries the
// database's name, so a database deleted without its journal can bring its
// old pages into the new file made in its place.
#pragma once

#include <string>

namespace yomitor::storage {

// The names SQLite gives the side files: path + suffix.
inline constexpr const char* kSideFileSuffixes[] = {"-journal", "-wal", "-shm"};

// Removes the database file at path, then its side files. A name that is
// not there is no failure; a link at path is removed, never its target.
// Raises ComponentError (its cause from errno) when one cannot be removed;
// when the database itself stays, its side files are left alone, since a
// hot journal is what keeps that file consistent.
void RemoveDatabaseFile(const std::string& path);

// Removes the side files of a database that is gone. Raises ComponentError
// when one is there and cannot be removed.
void RemoveSideFiles(const std::string& path);

// A new database's scratch file beside path ("qmtDICEJ.creating-Ab3xYz"),
// made fresh (never through a link, never over a file that is there) with
// the mode the umask gives, and locked for the life of the object so that
// RemoveCreationLeftovers of another process leaves it alone. Removed with
// its side files when the object goes, unless it was given its final name.
class CreationScratch {
  public:
    // Raises ComponentError when no scratch file can be made.
    explicit CreationScratch(const std::string& path);
    ~CreationScratch();
    CreationScratch(const CreationScratch&) = delete;
    CreationScratch& operator=(const CreationScratch&) = delete;

    const std::string& Name() const { return name_; }
    // Flushes the file to the disk; false when that fails.
    bool Sync() const;
    // Gives the scratch file the name path without replacing anything that
    // is there. 0 when done, else the errno (EEXIST: a file took the name).
    int TakeFinalName();

  private:
    std::string path_;
    std::string name_;
    int fd_ = -1;
    bool named_ = false;
};

// Removes the scratch files that creations of path left when their process
// died (each with its side files), skipping those a living creation holds.
// Best effort: a leftover that cannot be removed stays for the next time.
void RemoveCreationLeftovers(const std::string& path);

}  // namespace yomitor::storage
