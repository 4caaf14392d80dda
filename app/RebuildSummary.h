// The one line that sums up a dictionary rebuild for the reader: rows in
// each dictionary, English-Japanese first, or what went wrong. Plain code.
#pragma once

#include <string>

#include "storage/DictionaryRebuild.h"

namespace yomitor::app {

// "英和辞典" for qmtDICEJ, "英英辞典" for qmtDICEE (the words of the
// captions "英英辞典使用"), else the file name itself.
std::string DictionaryTitle(const std::string& name);

// A count with a comma between each three digits: 196600 -> "196,600".
std::string GroupedNumber(long long value);

// "英和辞典 196,600 件、英英辞典 147,306 件"; a dictionary that is not as it
// should be says so in its place ("0 件 (元データ qmtDICDATA/qmtDICEJ.txt が
// ありません)", "...を作れませんでした (...)", a dictionary kept as it was
// "196,600 件、元のまま (...)"), and a rebuild stopped
// before it created anything says that and why. UTF-8.
std::string RebuildSummary(const storage::RebuildReport& report);

}  // namespace yomitor::app
