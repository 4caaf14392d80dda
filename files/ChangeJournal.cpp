// Change sets made as one through a journal of renames.
#include "files/ChangeJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/ComponentError.h"

namespace yomitor::files {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMagic = "yomitor change journal 1";
constexpr const char* kKept = ".old";

struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool Present() const { return inode != 0; }
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One change as the journal holds it.
struct Entry {
    std::string from;  // empty: `to` goes
    std::string to;
    Identity fromId;      // what `from` was when the journal was written
    Identity oldId;       // what `to` held then; absent when nothing
    Identity keptId;      // what to + ".old" holds for the undo; absent when nothing
    bool folder = false;  // `to` is replaced by moving it aside, not by a rename over it
};

enum class Direction { Forward, Back };

[[noreturn]] void FailErrno(const std::string& what, int error) {
    throw ComponentError(what + ": " + std::strerror(error), CauseOfErrno(error));
}

void Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        FailErrno("cannot move " + from + " to " + to, errno);
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: not every file system syncs a folder
    ::close(fd);
}

// The path relative to the journal's folder; a path elsewhere could not be
// found again from the journal, so it is refused.
std::string Relative(const std::string& folder, const std::string& path) {
    const fs::path relative =
        fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
    const std::string text = relative.string();
    if (relative.empty() || text == "." || text.rfind("..", 0) == 0)
        throw ComponentError(path + " does not lie below " + folder);
    return text;
}

std::string Field(const std::string& text) { return std::to_string(text.size()) + ":" + text; }

std::string Format(const std::string& folder, const std::vector<Entry>& entries,
                   Direction direction) {
    std::ostringstream out;
    out << kMagic << "\n" << (direction == Direction::Forward ? "forward" : "back") << "\n";
    for (const Entry& e : entries) {
        out << (e.folder ? 'F' : 'R') << ' ' << e.fromId.device << ' ' << e.fromId.inode << ' '
            << e.oldId.device << ' ' << e.oldId.inode << ' ' << e.keptId.device << ' '
            << e.keptId.inode << ' ' << Field(e.from.empty() ? "" : Relative(folder, e.from))
            << Field(Relative(folder, e.to)) << "\n";
    }
    out << "end\n";
    return out.str();
}

bool ReadField(std::istream& in, std::string& text) {
    size_t length = 0;
    char colon = 0;
    if (!(in >> length) || !in.get(colon) || colon != ':' || length > 65536) return false;
    text.assign(length, '\0');
    return static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(length)));
}

std::vector<Entry> Parse(const std::string& folder, const std::string& bytes, Direction& direction,
                         const std::string& path) {
    std::istringstream in(bytes);
    std::string line;
    auto bad = [&]() -> std::vector<Entry> {
        throw ComponentError(path + ": not a change journal this program wrote");
    };
    if (!std::getline(in, line) || line != kMagic || !std::getline(in, line)) return bad();
    if (line == "forward") {
        direction = Direction::Forward;
    } else if (line == "back") {
        direction = Direction::Back;
    } else {
        return bad();
    }
    std::vector<Entry> entries;
    for (;;) {
        std::string kind;
        if (!(in >> kind)) return bad();
        if (kind == "end") return entries;
        if (kind != "R" && kind != "F") return bad();
        Entry e;
        e.folder = kind == "F";
        std::string from, to;
        if (!(in >> e.fromId.device >> e.fromId.inode >> e.oldId.device >> e.oldId.inode >>
              e.keptId.device >> e.keptId.inode) ||
            in.get() != ' ' || !ReadField(in, from) || !ReadField(in, to) || to.empty())
            return bad();
        e.from = from.empty() ? "" : folder + "/" + from;
        e.to = folder + "/" + to;
        entries.push_back(std::move(e));
    }
}

// Writes the journal whole under a scratch name, then gives it its name.
void WriteJournal(const std::string& path, const std::string& text) {
    const std::string part = path + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) FailErrno("cannot write " + part, errno);
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(part.c_str());
            FailErrno("cannot write " + part, error);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(part.c_str());
        FailErrno("cannot write " + part, error);
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(part.c_str());
        FailErrno("cannot write " + path, error);
    }
    SyncFolder(FolderOf(path));
}

// Makes one change unless the journal's identities show it made already.
void Forward(const Entry& e) {
    const std::string kept = e.to + kKept;
    if (e.from.empty()) {
        if (e.oldId.Present() && IdentityOf(e.to) == e.oldId) Rename(e.to, kept);
        return;
    }
    if (IdentityOf(e.from) != e.fromId) return;  // moved already
    if (e.folder && e.oldId.Present() && IdentityOf(e.to) == e.oldId) Rename(e.to, kept);
    Rename(e.from, e.to);
}

// Takes one change back when it was made; never raises, since an undo
// puts back what it can.
void Back(const Entry& e) {
    const std::string kept = e.to + kKept;
    const bool keptThere = e.keptId.Present() && IdentityOf(kept) == e.keptId;
    if (!e.from.empty() && IdentityOf(e.to) == e.fromId && (e.folder || !keptThere)) {
        ::rename(e.to.c_str(), e.from.c_str());  // back to where it was made
        // A rename between two names of one file does nothing: the undo of
        // a later change put it back at `from` already.
        if (IdentityOf(e.from) == e.fromId && IdentityOf(e.to) == e.fromId) ::unlink(e.to.c_str());
    }
    if (keptThere) ::rename(kept.c_str(), e.to.c_str());
}

void RemoveKept(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        if (!e.keptId.Present()) continue;
        const std::string kept = e.to + kKept;
        if (IdentityOf(kept) != e.keptId) continue;
        std::error_code ignored;
        fs::remove_all(kept, ignored);  // a leftover is cleared by the next set of the same path
    }
}

void EndJournal(const std::string& path) {
    ::unlink(path.c_str());
    SyncFolder(FolderOf(path));
}

void Undo(const std::string& journalPath, const std::string& folder,
          const std::vector<Entry>& entries, size_t made) {
    // The journal says "back" first, so that a kill during the undo is
    // finished as an undo. When even that cannot be written, the undo runs
    // all the same.
    try {
        WriteJournal(journalPath, Format(folder, entries, Direction::Back));
    } catch (const ComponentError&) {
    }
    for (size_t k = made + 1; k-- > 0;) Back(entries[k]);
    RemoveKept(entries);
    EndJournal(journalPath);
}

// Keeps what `to` holds as to + ".old" for an undo: a second name for a
// file (a rename over `to` leaves it), or, for a folder, the identity of
// the folder that Forward moves there.
void KeepOld(Entry& e) {
    e.oldId = IdentityOf(e.to);
    if (!e.oldId.Present()) return;
    const std::string kept = e.to + kKept;
    std::error_code error;
    fs::remove_all(kept, error);
    if (error) throw ComponentError("cannot remove " + kept + ": " + error.message());
    e.folder = e.folder || IsFolder(e.to) || e.from.empty();
    if (e.folder) {
        e.keptId = e.oldId;
        return;
    }
    if (::link(e.to.c_str(), kept.c_str()) != 0) {
        // A file system without hard links: a copy serves the undo as well.
        fs::copy_file(e.to, kept, error);
        if (error) throw ComponentError("cannot keep " + e.to + ": " + error.message());
    }
    e.keptId = IdentityOf(kept);
}

}  // namespace

void CommitFileChanges(const std::string& journalPath, const std::vector<FileChange>& changes) {
    const std::string folder = FolderOf(journalPath);
    std::vector<Entry> entries;
    try {
        for (const FileChange& change : changes) {
            Entry e;
            e.from = change.from;
            e.to = change.to;
            if (!e.from.empty()) {
                e.fromId = IdentityOf(e.from);
                if (!e.fromId.Present())
                    throw ComponentError("nothing to move at " + e.from,
                                         ComponentError::Cause::Data);
                e.folder = IsFolder(e.from);
            }
            KeepOld(e);
            entries.push_back(std::move(e));
        }
        WriteJournal(journalPath, Format(folder, entries, Direction::Forward));
    } catch (const ComponentError&) {
        RemoveKept(entries);
        throw;
    }
    size_t made = 0;
    try {
        for (; made < entries.size(); ++made) Forward(entries[made]);
    } catch (const ComponentError&) {
        Undo(journalPath, folder, entries, made);
        throw;
    }
    // What was kept for an undo goes while the journal still says what it
    // is, so that a kill meanwhile leaves nothing the next holder overlooks.
    RemoveKept(entries);
    EndJournal(journalPath);
}

bool RecoverFileChanges(const std::string& journalPath) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(journalPath, error))) {
        ::unlink((journalPath + ".part").c_str());  // a journal never finished: nothing was moved
        return false;
    }
    std::ifstream in(journalPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) throw ComponentError("cannot read " + journalPath);
    const std::string folder = FolderOf(journalPath);
    Direction direction = Direction::Forward;
    const std::vector<Entry> entries = Parse(folder, bytes.str(), direction, journalPath);
    if (direction == Direction::Forward) {
        for (const Entry& e : entries) Forward(e);
    } else {
        for (size_t k = entries.size(); k-- > 0;) Back(entries[k]);
    }
    RemoveKept(entries);
    EndJournal(journalPath);
    return true;
}

}  // namespace yomitor::files
