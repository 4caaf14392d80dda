// Reading the history oldest first in batches, each by a short read.
#include "history/HistoryBatches.h"

#include <optional>
#include <vector>

#include "files/ComponentError.h"

namespace yomitor::history {
namespace {

constexpr const char* kNewestTime = "SELECT Max(fld2) AS newest FROM tbl00";
// Each batch's last row says where the next one begins.
constexpr const char* kKeyColumns = ", tbl00.rowid AS batchrowid, tbl00.fld2 AS batchtime";
// Below every rowid: where the rows without a time begin.
constexpr const char* kBeforeEveryRowid = "-9223372036854775808";

struct RowKey {
    std::string rowid;
    storage::FieldValue time;
};

// Runs the statement batch after batch, each batch's values made from the
// previous batch's last row, until a batch ends with the rows.
void ReadBatches(storage::Connection& connection, const std::string& statement,
                 std::vector<storage::FieldValue> parameters,
                 const std::function<std::vector<storage::FieldValue>(const RowKey& last)>& next,
                 const std::function<size_t(storage::Recordset& row)>& readRow,
                 const std::function<void()>& batchRead, size_t batchBytes) {
    RowKey last;
    while (true) {
        storage::Recordset rows;
        rows.Open(statement, connection, parameters);
        // A time that does not come back as it is stored (a text the system
        // code page cannot hold, in a foreign row) would start the batch
        // again at its last row: refused rather than read forever.
        if (!rows.Eof() && !last.rowid.empty() &&
            rows.Fields("batchrowid").Value() == storage::FieldValue(last.rowid))
            throw ComponentError("The history's times cannot be read in their order");
        size_t bytes = 0;
        bool any = false;
        for (; !rows.Eof() && bytes < batchBytes; rows.MoveNext()) {
            bytes += readRow(rows);
            any = true;
            last.rowid = rows.Fields("batchrowid").Value().value_or(std::string());
            last.time = rows.Fields("batchtime").Value();
        }
        const bool more = !rows.Eof();
        rows.Close();  // the read ends here: the file's lock is let go
        if (any) batchRead();
        if (!more) return;
        parameters = next(last);
    }
}

}  // namespace

void ReadInHistoryOrder(storage::Connection& connection, const HistoryQuery& query,
                        const std::string& since,
                        const std::function<size_t(storage::Recordset& row)>& readRow,
                        const std::function<void()>& batchRead, size_t batchBytes) {
    storage::Recordset newestRow;
    newestRow.Open(kNewestTime, connection);
    const storage::FieldValue newest = newestRow.Fields("newest").Value();
    newestRow.Close();

    const std::string select = "SELECT " + query.columns + kKeyColumns + " FROM " + query.from;
    // Rows without a time come first in fld2's order, and only when every
    // row is asked for (no time is "not before" a date).
    if (since.empty()) {
        ReadBatches(
            connection,
            select + " WHERE tbl00.fld2 Is Null AND tbl00.rowid > ? ORDER BY tbl00.rowid",
            {std::string(kBeforeEveryRowid)},
            [](const RowKey& last) { return std::vector<storage::FieldValue>{last.rowid}; },
            readRow, batchRead, batchBytes);
    }
    if (!newest) return;  // no row has a time
    // The pair (fld2, rowid) walks the order index from one row to the next
    // without looking at the rows before; a row's time compares as bytes,
    // as the index orders it.
    ReadBatches(
        connection,
        select +
            " WHERE (tbl00.fld2, tbl00.rowid) > (?, ?) AND tbl00.fld2 <= ?"
            " ORDER BY tbl00.fld2, tbl00.rowid",
        {since, std::string(kBeforeEveryRowid), newest},
        [&](const RowKey& last) {
            return std::vector<storage::FieldValue>{last.time, last.rowid, newest};
        },
        readRow, batchRead, batchBytes);
}

}  // namespace yomitor::history
