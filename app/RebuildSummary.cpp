// Summing up a rebuild report in one line.
#include "app/RebuildSummary.h"

#include <algorithm>
#include <vector>

#include "files/DictionaryNames.h"

namespace yomitor::app {
namespace {

// "196,600 件": rows of a dictionary are its entries.
std::string Rows(long long rows) { return GroupedNumber(rows) + " 件"; }

std::string NoSource(const std::string& name) {
    return std::string("元データ ") + files::kDictionarySourceFolder + "/" + name +
           ".txt がありません";
}

// The tests follow the order of the work (file, table, source, filling), and the first that fails
// picks the wording. A kept dictionary is settled before them, as its rows are the old ones.
std::string Outcome(const storage::DictionaryOutcome& d) {
    const std::string title = DictionaryTitle(d.name);
    // For a kept dictionary a missing source is named as the reason in place of d.error.
    if (d.kept && !d.sourcePresent)
        return title + " " + Rows(d.rowCount) + "、元のまま (" + NoSource(d.name) + ")";
    if (d.kept) return title + " " + Rows(d.rowCount) + "、元のまま (" + d.error + ")";
    if (!d.fileCreated) return title + "を作れませんでした (" + d.error + ")";
    if (!d.tableCreated) return title + "の表を作れませんでした (" + d.error + ")";
    if (!d.sourcePresent) return title + " " + Rows(0) + " (" + NoSource(d.name) + ")";
    // The count is still given here, so rows that got in before the failure are reported.
    if (!d.filled)
        return title + " " + Rows(d.rowCount) + " (元データを読めませんでした: " + d.error + ")";
    return title + " " + Rows(d.rowCount);
}

}  // namespace

std::string DictionaryTitle(const std::string& name) {
    if (name == files::kEnglishJapaneseDictionary) return "英和辞典";
    if (name == files::kEnglishEnglishDictionary) return "英英辞典";
    return name;
}

std::string GroupedNumber(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    // With the sign left in, -196600 would come out as "-,196,600". Cutting it from the text, not
    // negating the value, also works for the smallest long long.
    if (negative) digits.erase(0, 1);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 196600 that is at i =
        // 3. At i = 0 six are left too, so the test on i prevents a leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

std::string RebuildSummary(const storage::RebuildReport& report) {
    if (report.stoppedEarly) return "辞書を作り直せませんでした: " + report.stopReason;
    // The reader's order: English-Japanese, the main dictionary, first.
    std::vector<const storage::DictionaryOutcome*> order;
    // The pointers refer into report, so sorting them copies no outcome and leaves the report's
    // own order alone.
    for (const auto& d : report.dictionaries) order.push_back(&d);
    // Only the main dictionary is ranked before others; the stable sort keeps the rest in the
    // report's order.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return a->name == files::kEnglishJapaneseDictionary &&
               b->name != files::kEnglishJapaneseDictionary;
    });
    std::string line;
    // The separator is skipped while the line is empty, and a report without dictionaries gives an
    // empty line.
    for (const auto* d : order) line += (line.empty() ? "" : "、") + Outcome(*d);
    return line;
}

}  // namespace yomitor::app
