// The search history store: AddToHistory, ResetHistory and the close-time
// compaction of "shdic".
#include "history/HistoryStore.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/InstanceLock.h"
#include "history/HistoryOrderIndex.h"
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

// A store that failed: the file is thrown away only when the failure lay
// in the file itself; a disk that is full, a file that cannot be written
// or one that another instance holds locked keeps every entry, and the
// user is told by the standard error box. A file this very store made
// holds nothing yet and goes again, so the next store starts it afresh.
void FailedStore(HistoryWindow& window, const std::string& appDir, bool existed) {
    const storage::JetFailure failure = storage::LastJetFailure();
    if (!failure.systemFailure) {
        ResetHistory(window, appDir);
        return;
    }
    if (!existed) {
        try {
            storage::RemoveDatabaseFile(HistoryPath(appDir));
        } catch (const ComponentError&) {
        }
    }
    window.ReportError(
        files::Utf8ToSystem("検索履歴に保存できませんでした（履歴はそのままです）: ") +
        failure.message);
}

// Prepares the table inside the open transaction: the word's old row goes
// (file existed), or the table and its key are made (file just created).
bool PrepareTable(storage::Connection& connection, const std::string& word, bool existed) {
    if (existed)
        return storage::ExecuteStatement(
            connection, "DELETE FROM tbl00 WHERE fld0 = " + storage::QuotedLiteral(word));
    return storage::ExecuteStatement(connection, kCreateTable) &&
           storage::ExecuteStatement(connection, kAddPrimaryKey);
}

// Adds the new row through an updatable recordset on the table. False on
// any failure; the recordset is closed on every path.
bool AppendRow(storage::Connection& connection, const std::string& word, const std::string& result,
               const storage::DateTime& stamp) {
    storage::Recordset recordset;
    if (!storage::OpenRecordset(connection, recordset, kNoRows, true)) return false;
    try {
        recordset.AddNew();
        recordset.Fields("fld0").SetValue(word);
        recordset.Fields("fld1").SetValue(result);
        recordset.Fields("fld2").SetValue(stamp);
        recordset.Update();
        recordset.Close();
        return true;
    } catch (const ComponentError& error) {
        storage::NoteJetFailure(error);
        CloseQuietly(recordset);
        return false;
    }
}

// Stores the entry in one transaction from the old row's deletion to the
// new row's insertion: a crash in between leaves the old row in place. False
// on any failure, noted for FailedStore; nothing of the entry stays then.
bool StoreEntry(storage::Connection& connection, const std::string& word, const std::string& result,
                const WordContext& context, bool existed) {
    try {
        storage::TransactionGuard transaction(connection);
        const storage::DateTime stamp = NextStamp();
        if (!PrepareTable(connection, word, existed)) return false;
        EnsureOrderIndex(connection);  // walks of "←" and "→" read it
        if (!AppendRow(connection, word, result, stamp)) return false;
        // The word book's row goes with the history row; without it the
        // lookup is still stored.
        StoreWordContext(connection, word, result, context, stamp.ToText());
        transaction.Commit();
        return true;
    } catch (const ComponentError& error) {
        storage::NoteJetFailure(error);
        return false;
    }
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
    storage::ClearJetFailure();
    const std::string path = HistoryPath(appDir);
    const bool existed = files::FileSystemObject().FileExists(path);
    if (!existed && !storage::CreateJetFile(path)) {
        FailedStore(window, appDir, existed);
        return;
    }

    bool stored = false;
    {
        storage::Connection connection;
        if (!storage::OpenJetConnection(connection, path)) {
            FailedStore(window, appDir, existed);
            return;
        }
        stored = StoreEntry(connection, word, result, context, existed);
        CloseQuietly(connection);
    }
    if (!stored) FailedStore(window, appDir, existed);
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
    return storage::CompactJetFile(HistoryPath(appDir), HistoryScratchPath(appDir), cursor);
}

}  // namespace yomitor::history
