// NavigateHistory: show, walk and remove history entries in the popup.
#include "history/HistoryNavigation.h"

#include <optional>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/Hourglass.h"
#include "history/HistoryOrderIndex.h"
#include "history/HistoryStore.h"
#include "history/QuietClose.h"
#include "history/WordBook.h"
#include "storage/Database.h"
#include "storage/JetFiles.h"
#include "storage/TransactionGuard.h"

namespace yomitor::history {
namespace {

constexpr const char* kHistoryQuery = "SELECT fld0, fld1 FROM tbl00 ORDER BY fld2";

// The Find criterion for the word: a single-quoted literal with every single
// quote doubled.
std::string WordCriterion(const std::string& word) {
    std::string criterion = "fld0 = '";
    for (char c : word) {
        criterion += c;
        if (c == '\'') criterion += '\'';
    }
    criterion += '\'';
    return criterion;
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

// Moves to the entry the mode asks for. False when there is none to show.
bool MoveToEntry(storage::Recordset& recordset, const std::string& word, int mode) {
    if (mode == kShowNewest) {
        recordset.MoveLast();
        return true;
    }
    if (!FindWord(recordset, word)) return false;
    switch (mode) {
        case kRemoveEntry:
            return RemoveAndMoveToNeighbour(recordset, word);
        case kShowOlder:
            recordset.MovePrevious();
            if (recordset.Bof()) recordset.MoveLast();
            return true;
        default:
            recordset.MoveNext();
            if (recordset.Eof()) recordset.MoveFirst();
            return true;
    }
}

std::string TextOrEmpty(const storage::FieldValue& value) { return value.value_or(std::string()); }

// Steps from the emptied fields to the shown entry. False when an error of
// the component cut the walk short; the fields keep what was set before it.
bool ShowEntry(HistoryWindow& window, storage::Recordset& recordset, const std::string& word,
               int mode) {
    try {
        if (recordset.Bof() || recordset.Eof()) return true;
        if (!MoveToEntry(recordset, word, mode)) return true;
        window.SetPopupWord(TextOrEmpty(recordset.Fields("fld0").Value()));
        window.SetPopupText(TextOrEmpty(recordset.Fields("fld1").Value()));
        return true;
    } catch (const ComponentError&) {
        return false;
    }
}

}  // namespace

void NavigateHistory(HistoryWindow& window, const std::string& appDir, int mode) {
    if (!window.HistoryEnabled()) return;
    const std::string word = window.PopupWord();
    if (mode != kShowNewest && word.empty()) return;
    const std::string path = HistoryPath(appDir);
    if (!files::FileSystemObject().FileExists(path)) return;

    files::Hourglass hourglass;
    storage::Connection connection;
    if (!storage::OpenJetConnection(connection, path)) return;
    // One transaction around the walk: the recordset reads its rows one at a
    // time, and outside a transaction each read would lock and unlock the
    // file anew, which on a large history costs more than the reads. A walk
    // whose transaction cannot begin still runs.
    storage::TransactionGuard transaction(connection, std::nothrow);
    bool completed = false;
    if (const auto indexed = ShowEntryThroughOrderIndex(window, connection, word, mode)) {
        completed = *indexed;
    } else {
        storage::Recordset recordset;
        if (!storage::OpenRecordset(connection, recordset, kHistoryQuery, true)) {
            CloseQuietly(connection);
            return;
        }
        window.SetPopupWord(std::string());
        window.SetPopupText(std::string());
        completed = ShowEntry(window, recordset, word, mode);
        CloseQuietly(recordset);
    }
    // The word book's row goes with the removed history row.
    if (mode == kRemoveEntry) RemoveWordContextIfUnstored(connection, word);
    // Committed on every way out once the rows were read: a removal stands
    // even when showing its neighbour failed.
    transaction.Commit(std::nothrow);
    CloseQuietly(connection);
    if (!completed || mode != kShowNewest) return;

    if (window.PopupWord().empty()) {
        window.HidePopup();
    } else if (!window.PopupShowing()) {
        window.ShowHistoryButtons(window.HistoryEnabled());
        window.ShowPopup();
    }
}

}  // namespace yomitor::history
