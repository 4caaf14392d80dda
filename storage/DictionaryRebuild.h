// The dictionary rebuild behind "辞書修復": both dictionary files deleted,
// created anew with table and index, and filled from their text sources in
// appDir + "qmtDICDATA".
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
    long long rowCount = 0;     // rows in tbl00 after the fill (0 when there is no table)
    std::string error;          // the component's message of the first failure, if any
};

struct RebuildReport {
    bool stoppedEarly = false;  // a dictionary file could not be deleted: nothing was created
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

// Runs the rebuild for the dictionaries in appDir (which ends in '/').
// Catches what the rebuild catches and reports it; an error while opening a
// newly created dictionary passes to the caller as ComponentError. An
// observer, when given, hears the progress of each fill.
RebuildReport RebuildDictionaries(const std::string& appDir, RebuildObserver* observer = nullptr);

// The statement that fills one dictionary from appDir + "qmtDICDATA/" +
// name + ".txt" through the text driver.
std::string DictionaryFillStatement(const std::string& appDir, const std::string& name);

}  // namespace yomitor::storage
