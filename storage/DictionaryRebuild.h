// The dictionary rebuild behind "辞書修復": both dictionary files made anew
// with table and index and filled from their text sources in appDir +
// "qmtDICDATA". Each new file is made whole under a scratch name beside the
// old one and then renamed over it, so a lookup at any moment finds the old
// dictionary or the new one, never none; a new one that cannot be made
// whole leaves the old one as it was.
#pragma once

#include <string>
#include <vector>

#include "files/DictionaryNames.h"

namespace yomitor::storage {

// The dictionaries, always handled in this order.
inline const std::vector<std::string> kDictionaryNames = {files::kEnglishEnglishDictionary,
                                                          files::kEnglishJapaneseDictionary};

struct DictionaryOutcome {
    std::string name;
    bool sourcePresent = false;
    bool fileCreated = false;
    bool tableCreated = false;  // table and index
    bool filled = false;        // the fill statement ran without error
    // The dictionary that was there stays as it was: its source is missing
    // while it has rows, or the new one could not be made whole or put in its place (error says
    // why). The fields above then tell how far the new one got.
    bool kept = false;
    long long rowCount = 0;  // rows in tbl00 of the dictionary now in place (0 without a table)
    std::string error;       // the component's message of the first failure, if any
};

struct RebuildReport {
    // Nothing was done: another change of the dictionaries runs, or one
    // that a killed process left half made cannot be completed.
    bool stoppedEarly = false;
    std::string stopReason;
    std::vector<DictionaryOutcome> dictionaries;
};

// Told how the fill of each dictionary goes, for a progress display. Calls
// come on the rebuild's own thread, between its steps; they change nothing
// the rebuild does and should not throw.
class RebuildObserver {
  public:
    virtual ~RebuildObserver() = default;
    // Rows loaded so far into the dictionary name from its source, and bytes
    // of the source read, out of its size: first with no rows, last with all.
    virtual void RowsLoaded(const std::string& name, long long rows, long long bytesRead,
                            long long sourceBytes) = 0;
};

// Runs the rebuild for the dictionaries in appDir (which ends in '/'),
// holding the dictionary lock of its source folder (files/DictionaryLock.h)
// and waiting a few seconds for another holder before it stops early.
// Catches what the rebuild catches and reports it; an error while opening a
// newly created dictionary passes to the caller as ComponentError, the old
// dictionary left in place. An observer, when given, hears the progress of
// each fill.
RebuildReport RebuildDictionaries(const std::string& appDir, RebuildObserver* observer = nullptr);

// The statement that fills one dictionary from appDir + "qmtDICDATA/" +
// name + ".txt" through the text driver.
std::string DictionaryFillStatement(const std::string& appDir, const std::string& name);

}  // namespace yomitor::storage
