// NavigateHistory: show, walk and remove history entries in the popup.
#include "history/HistoryNavigation.h"

#include <optional>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/Hourglass.h"
#include "history/HistoryOrderIndex.h"
#include "history/HistoryRepair.h"
#include "history/HistoryStore.h"
#include "history/QuietClose.h"
#include "history/WordBook.h"
#include "storage/Database.h"
#include "storage/Dialect.h"
#include "storage/JetFiles.h"
#include "storage/TransactionGuard.h"

namespace yomitor::history {
namespace {

constexpr const char* kHistoryQuery = "SELECT fld0, fld1 FROM tbl00 ORDER BY fld2";

// The Find criterion for the word: a single-quoted literal with every single
// quote doubled.
std::string WordCriterion(const std::string& word) {
    return "fld0 = " + storage::QuotedLiteral(word, '\'');
}

// Moves from the first row to the row of the word; false when it is not there.
bool FindWord(storage::Recordset& recordset, const std::string& word) {
    recordset.MoveFirst();
    recordset.Find(WordCriterion(word));
    return !recordset.Eof();
}

// Removes the word's row and moves to its neighbour: the next newer entry,
// else the next older one. False when the entry was the only one.
bool RemoveAndMoveToNeighbour(storage::Recordset& recordset, const std::string& word) {
    recordset.MoveNext();
    bool newer = !recordset.Eof();
    bool older = false;
    if (!newer) {
        FindWord(recordset, word);
        recordset.MovePrevious();
        older = !recordset.Bof();
    }
    FindWord(recordset, word);
    recordset.Delete();
    if (newer) recordset.MoveNext();
    if (older) recordset.MovePrevious();
    return newer || older;
}

// Moves to the entry the move asks for. False when there is none to show.
bool MoveToEntry(storage::Recordset& recordset, const std::string& word, HistoryMove move) {
    if (move == HistoryMove::ShowNewest) {
        recordset.MoveLast();
        return true;
    }
    if (!FindWord(recordset, word)) return false;
    switch (move) {
        case HistoryMove::RemoveEntry:
            return RemoveAndMoveToNeighbour(recordset, word);
        case HistoryMove::ShowOlder:
            recordset.MovePrevious();
            if (recordset.Bof()) recordset.MoveLast();
            return true;
        case HistoryMove::ShowNewest:
        case HistoryMove::ShowNewer:
            break;
    }
    recordset.MoveNext();
    if (recordset.Eof()) recordset.MoveFirst();
    return true;
}

std::string TextOrEmpty(const storage::FieldValue& value) { return value.value_or(std::string()); }

// Steps from the emptied fields to the shown entry. An error of the
// component cuts the walk short: the fields keep what was set before it.
HistoryEntryShown ShowEntry(storage::Recordset& recordset, const std::string& word,
                            HistoryMove move) {
    HistoryEntryShown shown;
    try {
        if (recordset.Bof() || recordset.Eof()) return shown;
        if (!MoveToEntry(recordset, word, move)) return shown;
        shown.word = TextOrEmpty(recordset.Fields("fld0").Value());
        shown.result = TextOrEmpty(recordset.Fields("fld1").Value());
    } catch (const ComponentError&) {
        shown.complete = false;
    }
    return shown;
}

// One walk on a connection of its own; nullopt when the file cannot be
// opened or queried.
std::optional<HistoryEntryShown> Walk(const std::string& path, const std::string& word,
                                      HistoryMove move) {
    storage::Connection connection;
    if (!storage::OpenJetConnection(connection, path)) return std::nullopt;
    // One transaction around the walk: the recordset reads its rows one at a
    // time, and outside a transaction each read would lock and unlock the
    // file anew, which on a large history costs more than the reads. A walk
    // whose transaction cannot begin still runs.
    std::optional<storage::TransactionGuard> transaction;
    try {
        transaction.emplace(connection);
    } catch (const ComponentError&) {
    }
    std::optional<HistoryEntryShown> shown = ShowEntryThroughOrderIndex(connection, word, move);
    if (!shown) {
        storage::Recordset recordset;
        if (!storage::OpenRecordset(connection, recordset, kHistoryQuery, true)) {
            CloseQuietly(connection);
            return std::nullopt;
        }
        shown = ShowEntry(recordset, word, move);
        CloseQuietly(recordset);
    }
    // The word book's row goes with the removed history row.
    if (move == HistoryMove::RemoveEntry) RemoveWordContextIfUnstored(connection, word);
    // Committed on every way out once the rows were read: a removal stands
    // even when showing its neighbour failed. A removal whose commit fails
    // did not happen, so its neighbour is not shown as if it had: the
    // fields stay emptied, the walk cut short.
    bool committed = true;
    if (transaction) {
        try {
            transaction->Commit();
        } catch (const ComponentError&) {
            committed = false;
        }
    }
    CloseQuietly(connection);
    if (!committed && move == HistoryMove::RemoveEntry) return HistoryEntryShown{{}, {}, false};
    return shown;
}

}  // namespace

HistoryMove HistoryMoveOfMode(int mode) {
    switch (mode) {
        case 0:
            return HistoryMove::RemoveEntry;
        case 1:
            return HistoryMove::ShowNewest;
        case 2:
            return HistoryMove::ShowOlder;
        default:
            return HistoryMove::ShowNewer;
    }
}

std::optional<HistoryEntryShown> NavigateHistory(const std::string& appDir, const std::string& word,
                                                 HistoryMove move, files::BusyCursor& cursor) {
    if (move != HistoryMove::ShowNewest && word.empty()) return std::nullopt;
    const std::string path = HistoryPath(appDir);
    if (!files::FileSystemObject().FileExists(path)) return std::nullopt;

    files::Hourglass hourglass(cursor);
    std::optional<HistoryEntryShown> shown = Walk(path, word, move);
    // A walk cut short by a damaged index: the history is rebuilt with every
    // entry and walked again. Damage met in the walk's transaction keeps it
    // from committing, so a removal it made is not made twice.
    if ((!shown || !shown->complete) &&
        CheckHistoryAfterFailure(appDir) == HistoryFileState::Repaired)
        shown = Walk(path, word, move);
    return shown;
}

}  // namespace yomitor::history
