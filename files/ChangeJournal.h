// A set of file and folder changes made as one, through a journal written
// before the first of them: a process killed part way leaves the journal,
// and the next one to look completes the set (or, when the set was being
// undone after an error, finishes undoing it). Each new file takes its place
// by one rename over the old one, so a name that held a file never stops
// holding one; what it held is kept as name + ".old" until the set is done,
// which is what an undo puts back.
//
// The journal names each change's files by their identity (device and
// inode) as well as by their path, so a change already made is told from
// one still to make after any kill, however often the recovery itself is
// cut short. Paths in the journal are relative to its folder: every changed
// path must lie below it.
#pragma once

#include <string>
#include <vector>

namespace yomitor::files {

struct FileChange {
    std::string from;  // a file or folder made ready beside `to`; empty: `to` goes
    std::string to;
};

// Makes the changes in order. When one fails, the ones made are undone and
// ComponentError names the failure; a kill at any point leaves the journal
// at journalPath for RecoverFileChanges. Raises ComponentError, changing
// nothing, when a `from` is missing or the journal cannot be written.
void CommitFileChanges(const std::string& journalPath, const std::vector<FileChange>& changes);

// Completes (or finishes undoing) the change set whose journal a dead
// process left at journalPath, then removes the journal. False when there
// was none. Raises ComponentError when the journal cannot be read or a
// change cannot be made; the journal then stays for the next try. The
// caller makes sure that no living process is committing with it.
bool RecoverFileChanges(const std::string& journalPath);

}  // namespace yomitor::files
