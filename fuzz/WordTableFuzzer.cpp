// Fuzz target: the TSV/CSV word list reader. The first byte chooses tab or
// comma, the rest is the text. Its records, written again with every field
// quoted, read back the same; the rows taken from them have clean
// headwords and CR LF entries, no more than there are records.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/DictionaryTable.h"
#include "dictionaries/WordTableReader.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzChecks.h"

namespace {

using yomitor::ComponentError;
using yomitor::fuzz::Check;
namespace dictionaries = yomitor::dictionaries;

std::string Write(const std::vector<std::vector<std::string>>& records, char delimiter) {
    std::string out;
    for (const auto& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            if (i > 0) out += delimiter;
            out += dictionaries::QuoteCsvField(record[i]);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const char delimiter = data[0] & 1 ? '\t' : ',';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::vector<std::string>> records;
    try {
        records = dictionaries::ParseDelimitedText(text, delimiter, "f.csv");
    } catch (const ComponentError&) {
        return 0;
    }
    // A record of one empty field is a blank line, which the reader drops.
    std::vector<std::vector<std::string>> kept;
    for (const auto& record : records)
        if (!(record.size() == 1 && record[0].empty())) kept.push_back(record);
    Check(kept.size() == records.size());
    Check(dictionaries::ParseDelimitedText(Write(records, delimiter), delimiter, "g.csv") ==
          records);

    const dictionaries::UserDictionary dictionary = dictionaries::WordTableRows(records);
    Check(dictionary.rows.size() + dictionary.skipped <= records.size());
    for (const auto& row : dictionary.rows) {
        Check(!row.headword.empty() && !row.entryText.empty());
        Check(yomitor::fuzz::HasOnlyCrLf(row.entryText));
        for (char c : row.headword) Check(c != '\r' && c != '\n' && c != '\t');
    }
    return 0;
}
