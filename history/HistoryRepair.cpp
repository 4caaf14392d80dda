// The history file checked after a failure, and rebuilt when its damage
// spares its entries.
#include "history/HistoryRepair.h"

#include "history/HistoryStore.h"
#include "history/QuietClose.h"
#include "storage/Database.h"
#include "storage/DatabaseRepair.h"

namespace yomitor::history {
namespace {

// The history table's columns without its rows: no page of the table is read.
constexpr const char* kHistoryColumns = "SELECT fld0, fld1, fld2 FROM tbl00 WHERE 1 = 0";

// Whether the file holds tbl00 with the history's columns.
HistoryFileState TableState(const std::string& path) {
    storage::Connection connection;
    try {
        connection.Open(storage::ConnectionString(path));
        storage::Recordset columns;
        columns.Open(kHistoryColumns, connection);
        columns.Close();
        connection.Close();
        return HistoryFileState::Usable;
    } catch (const ComponentError& error) {
        CloseQuietly(connection);
        return error.IsSystemFailure() ? HistoryFileState::Unknown : HistoryFileState::Unusable;
    }
}

// One look at the file: its check, its table, and its rebuild when damaged.
HistoryFileState Examine(const std::string& path) {
    const storage::FileCheck check = storage::CheckDatabaseFile(path);
    if (check == storage::FileCheck::NotADatabase) return HistoryFileState::Unusable;
    if (check == storage::FileCheck::Unknown) return HistoryFileState::Unknown;
    if (const HistoryFileState table = TableState(path); table != HistoryFileState::Usable)
        return table;
    if (check == storage::FileCheck::Sound) return HistoryFileState::Usable;
    switch (storage::RebuildDatabaseFromTables(path, {"tbl00"}).outcome) {
        case storage::RebuildOutcome::Rebuilt:
            return HistoryFileState::Repaired;
        case storage::RebuildOutcome::RowsUnreadable:
            return HistoryFileState::Unusable;
        case storage::RebuildOutcome::Failed:
            break;
    }
    return HistoryFileState::Unknown;
}

}  // namespace

HistoryFileState CheckHistoryAfterFailure(const std::string& appDir) {
    const std::string path = HistoryPath(appDir);
    const HistoryFileState state = Examine(path);
    if (state != HistoryFileState::Unusable) return state;
    // SQLite reports a read the disk failed as damage, so the verdict that
    // throws the history away must hold on a second look, at a file that
    // reads whole: a failing disk keeps its history.
    if (!storage::FileReadsWhole(path)) return HistoryFileState::Unknown;
    return Examine(path);
}

}  // namespace yomitor::history
