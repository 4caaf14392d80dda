// The walk through the search history from the popup: the word in the
// popup's word field is the position, and every call reads the history afresh.
#pragma once

#include <string>

#include "history/HistoryWindow.h"

namespace yomitor::history {

// Modes of NavigateHistory; every other value acts as kShowNewer.
constexpr int kRemoveEntry = 0;  // "X": remove the entry on display, show a neighbour
constexpr int kShowNewest = 1;   // double clicks: newest entry and show the popup
constexpr int kShowOlder = 2;    // "←": next older entry, wrapping to the newest
constexpr int kShowNewer = 3;    // "→": next newer entry, wrapping to the oldest

// Does nothing (not even the cursor) when the history is off, when the
// popup's word is empty in a mode other than kShowNewest, or when there is
// no history file. A file that cannot be opened or queried leaves the popup
// as it was. Otherwise both fields are emptied and then filled with the
// entry to show, if any; a word not in the history leaves them empty.
// Errors of the database component are caught: an error while moving,
// searching, deleting or reading values ends the call with the fields as
// they were set so far and, in kShowNewest, the popup neither shown nor
// hidden. Nothing here shows a message.
void NavigateHistory(HistoryWindow& window, const std::string& appDir, int mode);

}  // namespace yomitor::history
