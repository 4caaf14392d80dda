// Fuzz target: a user's dictd dictionary read as rows. The input is an
// options byte, the index text, "\n%%\n" and the data (written as .dict, or
// as dictzip .dict.dz). The dictionary is read or refused with
// ComponentError; rows have clean UTF-8 headwords and CR LF entries, one
// at most per index line, and the headword of a row is its index
// headword in some letter case.
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/DictdDictionary.h"
#include "dictionaries/TextParts.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzTempFolder.h"
#include "tests/dictionaries/UserDictionaryWriters.h"

namespace {

using yomitor::ComponentError;
using yomitor::fuzz::Check;
using yomitor::fuzz::IsValidUtf8;
namespace dictionaries = yomitor::dictionaries;

size_t Lines(std::string_view text) {
    size_t count = 0;
    for (auto line : dictionaries::Split(text, '\n'))
        if (!line.empty()) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool dictzip = data[0] & 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t separator = rest.find("\n%%\n");
    const std::string_view index = rest.substr(0, separator);
    const std::string bytes(separator == std::string_view::npos ? std::string_view()
                                                                : rest.substr(separator + 4));

    // The headword rule on the index text and data taken as one entry.
    const auto row = dictionaries::DictdEntryRow(dictionaries::Trim(index.substr(0, 40)), bytes);
    Check(dictionaries::AsciiLower(row.headword) ==
          dictionaries::AsciiLower(
              dictionaries::CleanHeadword(dictionaries::Trim(index.substr(0, 40)))));

    using yomitor::fuzz::RemoveScratchFile;
    using yomitor::fuzz::WriteScratchFile;
    RemoveScratchFile("d.dict");
    RemoveScratchFile("d.dict.dz");
    WriteScratchFile("d.index", index);
    WriteScratchFile(dictzip ? "d.dict.dz" : "d.dict",
                     dictzip ? dictionaries::testing::Dictzip(bytes, 40) : bytes);
    try {
        const auto dictionary =
            dictionaries::ReadDictdDictionary(yomitor::fuzz::ScratchFolder() + "/d.index");
        Check(dictionary.rows.size() + dictionary.skipped <= Lines(index));
        for (const auto& r : dictionary.rows) {
            Check(!r.headword.empty() && IsValidUtf8(r.headword) && IsValidUtf8(r.entryText));
            Check(yomitor::fuzz::HasOnlyCrLf(r.entryText));
        }
        Check(IsValidUtf8(dictionary.title) && IsValidUtf8(dictionary.licence));
    } catch (const ComponentError&) {
    }
    return 0;
}
