// What a failed piece of work on the history file tells about the file, and
// the rebuild of a history whose indexes are damaged while its entries can
// still be read: such a history is kept whole, and only a file that is no
// usable history at all is left to be thrown away.
#pragma once

#include <string>

#include "files/ComponentError.h"

namespace yomitor::history {

enum class HistoryFileState {
    Usable,    // a sound history: the failure lay elsewhere
    Repaired,  // its pages were damaged; rebuilt with every entry, the work may run again
    Unusable,  // not a database, no tbl00 with fld0, fld1 and fld2, or entries that cannot be read
    Unknown,   // could not be checked or rebuilt for a reason outside the file (the disk, a lock)
};

// Checks appDir + "shdic" afresh, on connections of its own, after work on
// it failed, and rebuilds it when its damage spares tbl00's rows (the word
// book's rows come back too when they can be read; else the word book
// comes back empty). Unusable only when a second look finds the same on a
// file whose every byte reads (SQLite reports a read the disk fails as
// damage). A missing file is Unknown. Never raises.
HistoryFileState CheckHistoryAfterFailure(const std::string& appDir);

// Runs work, which reads the history and raises ComponentError when it
// fails. When it fails for a reason that lies in the file and the file is
// rebuilt by CheckHistoryAfterFailure, runs it once more; every other error
// is let through as it came.
template <typename Work>
auto ReadRepairingOnce(const std::string& appDir, Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const ComponentError& error) {
        if (error.IsSystemFailure() ||
            CheckHistoryAfterFailure(appDir) != HistoryFileState::Repaired)
            throw;
    }
    return work();
}

}  // namespace yomitor::history
