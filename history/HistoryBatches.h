// The history's rows oldest first for the exports, read a batch at a time.
// A read holds the file's shared lock, and a store of the window waits for
// it (and fails after the database component's wait): so the rows are read
// in batches of a bounded size, each by a short read of its own, and are
// written out between the reads. A reader that stalls (a pager at the far
// end of a pipe) then never keeps a store waiting, and memory stays bounded
// by a batch whatever the history's size.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "history/HistoryRepair.h"
#include "storage/Database.h"

namespace yomitor::history {

// Bytes a batch's rows may hold before its read ends (a batch holds at
// least one row, however long).
constexpr size_t kHistoryBatchBytes = size_t(256) << 10;

// What to read: the select list and the FROM clause of a query over tbl00
// (which may join other tables to it), in the engine's dialect.
struct HistoryQuery {
    std::string columns;
    std::string from;
};

// Reads the query's rows in the order of tbl00's fld2, then its rowid (the
// order the history order index holds them in), from the first row whose
// fld2 is not before `since` (a prefix of a time text; empty: every row,
// and the rows without a time first). readRow is called on each row and
// returns the bytes it keeps for it (its texts and the object holding
// them); after each batch, once its read has
// ended, batchRead is called to hand the rows on. Rows stored after the
// first batch was read are not read (the export is the history as it stood
// when it began, less what was removed or stored again meanwhile, so no
// word comes twice). Raises ComponentError when the file cannot be read;
// lets through what the callbacks raise. batchBytes: for tests.
void ReadInHistoryOrder(storage::Connection& connection, const HistoryQuery& query,
                        const std::string& since,
                        const std::function<size_t(storage::Recordset& row)>& readRow,
                        const std::function<void()>& batchRead,
                        size_t batchBytes = kHistoryBatchBytes);

// Runs read, which reads the history in its order and hands each entry to
// the visitor it is given, as ReadRepairingOnce runs a reading: when it
// fails for a reason that lies in the file and the file is rebuilt, it runs
// once more, and only the entries after those already handed to visit are
// handed on (the rebuilt file keeps every row with its rowid, so its order
// too). What visit raises is let through as it came, without a check of the
// file.
template <typename Entry>
void VisitRepairingOnce(
    const std::string& appDir,
    const std::function<void(const std::function<void(const Entry&)>& handOn)>& read,
    const std::function<void(const Entry&)>& visit) {
    struct VisitFailed {
        std::exception_ptr error;
    };
    size_t handed = 0;  // entries visit has taken
    size_t seen = 0;    // entries this reading has read
    const std::function<void(const Entry&)> handOn = [&](const Entry& entry) {
        if (seen++ < handed) return;
        try {
            visit(entry);
        } catch (...) {
            throw VisitFailed{std::current_exception()};
        }
        ++handed;
    };
    try {
        ReadRepairingOnce(appDir, [&] {
            seen = 0;
            read(handOn);
        });
    } catch (const VisitFailed& failed) {
        std::rethrow_exception(failed.error);
    }
}

}  // namespace yomitor::history
