// The search history file "shdic": storing one lookup, throwing the whole
// history away after a failure, and compacting it when the program closes.
#pragma once

#include <string>

#include "files/Hourglass.h"
#include "history/HistoryWindow.h"
#include "history/WordBook.h"

namespace yomitor::history {

constexpr const char* kHistoryFileName = "shdic";
constexpr const char* kHistoryScratchName = "shdic000";

// appDir + "shdic"; appDir ends in the path delimiter.
inline std::string HistoryPath(const std::string& appDir) { return appDir + kHistoryFileName; }
inline std::string HistoryScratchPath(const std::string& appDir) {
    return appDir + kHistoryScratchName;
}

// Stores the word and its result text as the newest entry, replacing the
// word's older row (words differing in letter case are one word). Stores
// nothing when the word or the result is blank (only bytes up to code 32);
// the values stored are the ones passed, untrimmed. The caller checks that
// the history check box is on; this routine does not read it.
// Catches every error of the database component. After a failure the file
// is checked afresh: only a file shown to be no usable history (it does not
// open as a database, it has no tbl00 with fld0, fld1 and fld2, or damaged
// pages leave tbl00's rows unreadable) ends in ResetHistory (the message
// box, then the file is deleted). A history whose damage spares its rows (a
// damaged index) is rebuilt with every entry, and the store runs again.
// Every other failure (a full disk, an I/O error, a read-only file or
// folder, the file locked by another instance, anything the check cannot
// pin on the file) is reported by the standard error box and leaves the
// file and its entries as they were. The deletion of the old row and the
// insertion of the new one are one transaction, so a crash or a failure
// leaves one of the two rows. The word book's row for the word (the
// context, and the base form read from the result) is replaced in the same
// transaction; a context that cannot be written does not fail the store.
void AddToHistory(HistoryWindow& window, const std::string& appDir, const std::string& word,
                  const std::string& result, const WordContext& context = {});

// Shows the box "大したことじゃない" / "ちょっとしたトラブルの後始末" and, after
// the user closed it, deletes appDir + "shdic" if it exists, with its side
// files (a journal left beside it would be played back into the next
// history). A failed deletion is not reported; the next AddToHistory tries
// the file again.
void ResetHistory(HistoryWindow& window, const std::string& appDir);

// The close step's compaction: CompactJetFile on "shdic" through "shdic000",
// when at least a quarter of the file's pages are free (or their share
// cannot be read); a file with fewer free pages is left as it is.
// True when the file was replaced by its compacted copy; never raises, and
// does nothing at all when there is no history file. Another instance of
// the program running on the same folder may have the file open, and its
// stores would be lost in the replaced file: then nothing is compacted.
bool CompactHistory(const std::string& appDir, files::BusyCursor& cursor = files::NoBusyCursor());

}  // namespace yomitor::history
