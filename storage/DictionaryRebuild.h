// The dictionary rebuild behind "辞書修復": both dictionary files deleted,
// created anew with table and index, and filled from their text sources in
// appDir + "qmtDICDATA".
#pragma once

#include <string>
#include <vector>

namespace yomitor::storage {

// The dictionaries, always handled in this order.
inline const std::vector<std::string> kDictionaryNames = {"qmtDICEE", "qmtDICEJ"};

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

// Runs the rebuild for the dictionaries in appDir (which ends in '/').
// Catches what the rebuild catches and reports it; an error while opening a
// newly created dictionary passes to the caller as ComponentError.
RebuildReport RebuildDictionaries(const std::string& appDir);

// The statement that fills one dictionary from appDir + "qmtDICDATA/" +
// name + ".txt" through the text driver.
std::string DictionaryFillStatement(const std::string& appDir, const std::string& name);

}  // namespace yomitor::storage
