// The walk through the search history from the popup: the word the popup
// shows is the position, and every call reads the history afresh.
#pragma once

#include <optional>
#include <string>

#include "files/Hourglass.h"

namespace yomitor::history {

// What a walk asks for. The designed mode numbers are 0 to 3, in this order.
enum class HistoryMove {
    RemoveEntry,  // "X": remove the entry on display, show a neighbour
    ShowNewest,   // double clicks: the newest entry, and the popup shown
    ShowOlder,    // "←": next older entry, wrapping to the newest
    ShowNewer,    // "→": next newer entry, wrapping to the oldest
};

// The designed mode number as a move: 0, 1 and 2 as listed, every other
// value ShowNewer.
HistoryMove HistoryMoveOfMode(int mode);

// The entry a walk puts on view: both fields are emptied first and then
// filled, so a word not in the history (or an emptied history) gives two
// empty texts. complete is false when an error of the database component
// cut the walk short: the fields are then as far as they were filled
// (the word may be there without its text).
struct HistoryEntryShown {
    std::string word;    // fld0, empty for Null
    std::string result;  // fld1, empty for Null
    bool complete = true;
    bool operator==(const HistoryEntryShown&) const = default;
};

// Walks from `word` (the popup's word field) to the entry the move asks
// for, removing the word's entry first for RemoveEntry. The caller checks
// that the history is on.
// nullopt, with nothing done (not even the cursor), when the word is empty
// for a move other than ShowNewest or when there is no history file; nullopt
// after the hourglass when the file cannot be opened or queried (the popup
// keeps what it showed). Errors of the database component are caught (see
// complete); a walk that a damaged index cut short rebuilds the history
// with every entry (CheckHistoryAfterFailure) and runs again. Nothing here
// shows a message. The cursor shows the hourglass from the first read of
// the file on (a caller without a display passes none).
std::optional<HistoryEntryShown> NavigateHistory(const std::string& appDir, const std::string& word,
                                                 HistoryMove move,
                                                 files::BusyCursor& cursor = files::NoBusyCursor());

}  // namespace yomitor::history
