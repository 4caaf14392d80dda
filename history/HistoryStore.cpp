// The search history store: AddToHistory, ResetHistory and the close-time
// compaction of "shdic".
#include "history/HistoryStore.h"

#include <cassert>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/InstanceLock.h"
#include "history/HistoryOrderIndex.h"
#include "history/HistoryRepair.h"
#include "history/QuietClose.h"
#include "storage/Database.h"
#include "storage/DatabaseFiles.h"
#include "storage/Dialect.h"
#include "storage/FreePages.h"
#include "storage/JetFiles.h"
#include "storage/TransactionGuard.h"

namespace yomitor::history {
namespace {

constexpr const char* kCreateTable = "CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)";
constexpr const char* kAddPrimaryKey = "ALTER TABLE tbl00 ADD PRIMARY KEY(fld0)";
// The table's columns without its rows: a recordset on the whole table would
// gather every row's identity first, a scan of the whole file on a large
// history, only to add one row.
constexpr const char* kNoRows = "SELECT fld0, fld1, fld2 FROM tbl00 WHERE 1 = 0";

bool IsBlank(const std::string& text) {
    for (unsigned char byte : text)
        if (byte > 32) return false;
    return true;
}

// The time to store in fld2. Entries are walked in fld2 order, so two stores
// that fall in the same millisecond would tie; wait for the clock to move on
// instead. A clock that went back (a change of local time) is taken as is.
storage::DateTime NextStamp() {
    static std::string lastText;
    storage::DateTime now = storage::DateTime::Now();
    for (int tries = 0; now.ToText() == lastText && tries < 100; ++tries) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        now = storage::DateTime::Now();
    }
    lastText = now.ToText();
    return now;
}

// The standard error box of a store that did not happen.
void ReportFailedStore(HistoryWindow& window, const storage::JetOutcome& failure) {
    window.ReportError(
        files::Utf8ToSystem("検索履歴に保存できませんでした（履歴はそのままです）: ") +
        failure.message);
}

// A store into a file this very store made: the file holds nothing yet and
// goes, so the next store starts it afresh. A failure of the machine around
// it is reported in the standard box; any other ends in ResetHistory.
void FailedFirstStore(HistoryWindow& window, const std::string& appDir,
                      const storage::JetOutcome& failure) {
    if (!failure.IsSystemFailure()) {
        ResetHistory(window, appDir);
        return;
    }
    try {
        storage::RemoveDatabaseFile(HistoryPath(appDir));
    } catch (const ComponentError&) {
    }
    ReportFailedStore(window, failure);
}

// Prepares the table inside the open transaction: the word's old row goes
// (file existed), or the table, its key and its order index are made (file
// just created).
storage::JetOutcome PrepareTable(storage::Connection& connection, const std::string& word,
                                 bool existed) {
    assert(connection.InTransaction());  // the delete and the insert are one unit
    if (existed)
        return storage::ExecuteStatement(
            connection, "DELETE FROM tbl00 WHERE fld0 = " + storage::QuotedLiteral(word));
    storage::JetOutcome outcome = storage::ExecuteStatement(connection, kCreateTable);
    if (outcome) outcome = storage::ExecuteStatement(connection, kAddPrimaryKey);
    if (outcome) EnsureOrderIndex(connection);  // walks of "←" and "→" read it
    return outcome;
}

// Adds the new row through an updatable recordset on the table. The
// recordset is closed on every path.
storage::JetOutcome AppendRow(storage::Connection& connection, const std::string& word,
                              const std::string& result, const storage::DateTime& stamp) {
    assert(connection.InTransaction());
    storage::Recordset recordset;
    if (storage::JetOutcome opened = storage::OpenRecordset(connection, recordset, kNoRows, true);
        !opened)
        return opened;
    try {
        recordset.AddNew();
        recordset.Fields("fld0").SetValue(word);
        recordset.Fields("fld1").SetValue(result);
        recordset.Fields("fld2").SetValue(stamp);
        recordset.Update();
        recordset.Close();
        return storage::JetOutcome::Success();
    } catch (const ComponentError& error) {
        CloseQuietly(recordset);
        return storage::JetOutcome::Failure(error);
    }
}

// Stores the entry in one transaction from the old row's deletion to the
// new row's insertion: a crash or a failure in between leaves the old row
// in place, and nothing of the new entry.
storage::JetOutcome StoreEntry(storage::Connection& connection, const std::string& word,
                               const std::string& result, const WordContext& context,
                               bool existed) {
    try {
        storage::TransactionGuard transaction(connection);
        const storage::DateTime stamp = NextStamp();
        if (storage::JetOutcome prepared = PrepareTable(connection, word, existed); !prepared)
            return prepared;
        if (storage::JetOutcome appended = AppendRow(connection, word, result, stamp); !appended)
            return appended;
        // The word book's row goes with the history row; without it the
        // lookup is still stored. An error that undid the whole transaction
        // is the commit's to report.
        StoreWordContext(connection, word, result, context, stamp.ToText());
        transaction.Commit();
        return storage::JetOutcome::Success();
    } catch (const ComponentError& error) {
        return storage::JetOutcome::Failure(error);
    }
}

// One store on a connection of its own. An older history gets the order
// index first, in a transaction of its own: making it sorts every row,
// through a temporary file on a large history, and a failure there must
// cost the store nothing.
storage::JetOutcome Store(const std::string& path, const std::string& word,
                          const std::string& result, const WordContext& context, bool existed) {
    storage::Connection connection;
    if (storage::JetOutcome opened = storage::OpenJetConnection(connection, path); !opened)
        return opened;
    if (existed) EnsureOrderIndex(connection);
    const storage::JetOutcome stored = StoreEntry(connection, word, result, context, existed);
    CloseQuietly(connection);
    return stored;
}

// The compaction copies the whole file, seconds on a large history. Below
// this share of free pages the copy would give little back: SQLite puts new
// entries into free pages first, so under lookups and removals the free
// list stays near empty (bench/history_bench: 0.2 % over 40 sessions) and
// what a compaction still gains is the space left inside half-filled pages,
// about a sixth of the file there. A history that lost many entries at once
// is compacted at its next close.
constexpr double kCompactionFreeShare = 0.25;

bool CompactionWorthwhile(const std::string& path) {
    const std::optional<double> free = storage::FreePageShare(path);
    return !free || *free >= kCompactionFreeShare;
}

}  // namespace

void AddToHistory(HistoryWindow& window, const std::string& appDir, const std::string& word,
                  const std::string& result, const WordContext& context) {
    if (IsBlank(word) || IsBlank(result)) return;
    const std::string path = HistoryPath(appDir);
    const bool existed = files::FileSystemObject().FileExists(path);
    if (!existed) {
        const storage::JetOutcome created = storage::CreateJetFile(path);
        const storage::JetOutcome stored =
            created ? Store(path, word, result, context, false) : created;
        if (!stored) FailedFirstStore(window, appDir, stored);
        return;
    }
    storage::JetOutcome stored = Store(path, word, result, context, true);
    if (stored) return;
    // Only a file shown to be no usable history is thrown away; one whose
    // indexes are damaged is rebuilt with its entries, and the store runs
    // again. A failure that cannot be shown to lie in the file leaves it
    // as it was.
    if (!stored.IsSystemFailure()) {
        switch (CheckHistoryAfterFailure(appDir)) {
            case HistoryFileState::Unusable:
                ResetHistory(window, appDir);
                return;
            case HistoryFileState::Repaired:
                stored = Store(path, word, result, context, true);
                if (stored) return;
                break;
            case HistoryFileState::Usable:
            case HistoryFileState::Unknown:
                break;
        }
    }
    ReportFailedStore(window, stored);
}

void ResetHistory(HistoryWindow& window, const std::string& appDir) {
    window.ShowMessage(files::Utf8ToSystem("大したことじゃない"),
                       files::Utf8ToSystem("ちょっとしたトラブルの後始末"));
    const std::string path = HistoryPath(appDir);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    try {
        storage::RemoveDatabaseFile(path);
    } catch (const ComponentError&) {
        // Not reported: the next AddToHistory meets the file again.
    }
}

bool CompactHistory(const std::string& appDir, files::BusyCursor& cursor) {
    if (!CompactionWorthwhile(HistoryPath(appDir))) return false;
    const files::SoleInstance alone(appDir);
    if (!alone.Held()) return false;  // uncompacted loses nothing
    return static_cast<bool>(
        storage::CompactJetFile(HistoryPath(appDir), HistoryScratchPath(appDir), cursor));
}

}  // namespace yomitor::history
