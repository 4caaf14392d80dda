// Fuzz target: the merge of users' rows into a source table. The input is
// the built-in table text, "\n%%\n", and user rows as "headword<TAB>entry"
// lines (the first half placed after, the second before). The merge is
// refused with ComponentError or gives a table whose records are the
// built-in ones byte for byte plus one per user row, in ascending folded
// order, the built-in records in their own order within a headword.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/TableMerge.h"
#include "dictionaries/TextParts.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzChecks.h"

namespace {

using yomitor::ComponentError;
using yomitor::fuzz::Check;
namespace dictionaries = yomitor::dictionaries;

std::vector<dictionaries::DictionaryRow> UserRows(std::string_view text) {
    std::vector<dictionaries::DictionaryRow> rows;
    for (auto line : dictionaries::Split(text, '\n')) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        rows.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t separator = input.find("\n%%\n");
    const std::string_view builtIn = input.substr(0, separator);
    auto rows = UserRows(separator == std::string_view::npos ? std::string_view()
                                                             : input.substr(separator + 4));
    const std::vector<dictionaries::DictionaryRow> after(rows.begin(),
                                                         rows.begin() + rows.size() / 2);
    const std::vector<dictionaries::DictionaryRow> first(rows.begin() + rows.size() / 2,
                                                         rows.end());

    std::vector<dictionaries::TableRecord> records;
    std::string merged;
    try {
        records = dictionaries::SplitTableRecords(builtIn, "t");
        merged = dictionaries::MergeTable(builtIn, first, after, "t");
    } catch (const ComponentError&) {
        return 0;
    }
    const auto out = dictionaries::SplitTableRecords(merged, "merged");
    Check(out.size() == records.size() + rows.size());
    for (size_t i = 1; i < out.size(); ++i) Check(out[i - 1].key <= out[i].key);
    // Per headword, the built-in records keep their bytes and order.
    std::map<std::string, std::vector<std::string>> before, kept;
    for (const auto& record : records)
        before[record.key].emplace_back(dictionaries::Trim(record.bytes));
    size_t user = 0;
    for (const auto& record : out) {
        auto& list = before[record.key];
        auto& seen = kept[record.key];
        if (seen.size() < list.size() &&
            std::string(dictionaries::Trim(record.bytes)) == list[seen.size()]) {
            seen.emplace_back(dictionaries::Trim(record.bytes));
        } else {
            ++user;
        }
    }
    Check(user == rows.size());
    for (const auto& [key, list] : before) Check(kept[key] == list);
    return 0;
}
