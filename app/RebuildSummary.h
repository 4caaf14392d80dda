// The one line that sums up a dictionary rebuild for the reader: rows in
// each dictionary, English-Japanese first, or what went wrong. Plain code.
#pragma once

#include <string>

#include "storage/DictionaryRebuild.h"

namespace yomitor::app {

// "English-Japanese" for qmtDICEJ, "English-English" for qmtDICEE, else the
// file name itself.
std::string DictionaryTitle(const std::string& name);

// A count with a comma between each three digits: 196600 -> "196,600".
std::string GroupedNumber(long long value);

// "English-Japanese 196,600 rows, English-English 147,306 rows"; a
// dictionary that is not as it should be says so in its place ("0 rows (no
// source qmtDICDATA/qmtDICEJ.txt)", "not created (...)", ...), and a rebuild
// stopped before it created anything says that and why.
std::string RebuildSummary(const storage::RebuildReport& report);

}  // namespace yomitor::app
