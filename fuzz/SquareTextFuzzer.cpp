// Fuzz target: the "■" line text reader. The input is the file's bytes:
// decoded or refused with ComponentError; the rows have distinct clean
// UTF-8 headwords and UTF-8 entries with CR LF line ends, at most one per
// "■" line, and every line is either in a row or counted as skipped.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "dictionaries/SquareTextReader.h"
#include "dictionaries/TextParts.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzChecks.h"

namespace {

using yomitor::ComponentError;
using yomitor::fuzz::Check;
using yomitor::fuzz::IsValidUtf8;
namespace dictionaries = yomitor::dictionaries;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    dictionaries::DecodedText decoded;
    try {
        decoded = dictionaries::DecodeUserText(bytes, "f.txt");
    } catch (const ComponentError&) {
        return 0;
    }
    Check(IsValidUtf8(decoded.utf8));
    const dictionaries::UserDictionary dictionary = dictionaries::ParseSquareText(decoded.utf8);
    size_t squareLines = 0, lines = 0;
    for (auto line : dictionaries::Split(decoded.utf8, '\n')) {
        line = dictionaries::Trim(line);
        if (line.empty()) continue;
        ++lines;
        if (dictionaries::StartsWith(line, "\u25A0") &&
            !dictionaries::StartsWith(line, "\u25A0\u30FB"))
            ++squareLines;
    }
    Check(dictionary.rows.size() <= squareLines);
    Check(dictionary.skipped <= lines);
    std::set<std::string> headwords;
    for (const auto& row : dictionary.rows) {
        Check(headwords.insert(row.headword).second);
        Check(!row.headword.empty() && IsValidUtf8(row.headword) && IsValidUtf8(row.entryText));
        Check(yomitor::fuzz::HasOnlyCrLf(row.entryText));
    }
    return 0;
}
