// Summing up a rebuild report in one line.
#include "app/RebuildSummary.h"

#include <algorithm>
#include <vector>

namespace yomitor::app {
namespace {

std::string Rows(long long rows) { return GroupedNumber(rows) + (rows == 1 ? " row" : " rows"); }

std::string Outcome(const storage::DictionaryOutcome& d) {
    const std::string title = DictionaryTitle(d.name);
    if (d.kept) return title + " " + Rows(d.rowCount) + ", kept as it was (" + d.error + ")";
    if (!d.fileCreated) return title + " not created (" + d.error + ")";
    if (!d.tableCreated) return title + " created without its table (" + d.error + ")";
    if (!d.sourcePresent)
        return title + " " + Rows(0) + " (no source qmtDICDATA/" + d.name + ".txt)";
    if (!d.filled)
        return title + " " + Rows(d.rowCount) + " (the source could not be read: " + d.error + ")";
    return title + " " + Rows(d.rowCount);
}

}  // namespace

std::string DictionaryTitle(const std::string& name) {
    if (name == "qmtDICEJ") return "English-Japanese";
    if (name == "qmtDICEE") return "English-English";
    return name;
}

std::string GroupedNumber(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    if (negative) digits.erase(0, 1);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

std::string RebuildSummary(const storage::RebuildReport& report) {
    if (report.stoppedEarly) return "Nothing was rebuilt: " + report.stopReason;
    // The reader's order: English-Japanese, the main dictionary, first.
    std::vector<const storage::DictionaryOutcome*> order;
    for (const auto& d : report.dictionaries) order.push_back(&d);
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return a->name == "qmtDICEJ" && b->name != "qmtDICEJ";
    });
    std::string line;
    for (const auto* d : order) line += (line.empty() ? "" : ", ") + Outcome(*d);
    return line;
}

}  // namespace yomitor::app
