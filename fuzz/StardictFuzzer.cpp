// Fuzz target: the StarDict reader. The input is the .ifo text, "\n%%\n",
// the .idx bytes, "\n%%\n", the data bytes and optionally "\n%%\n" and the
// .syn bytes; the first byte chooses a .dict or a dictzip .dict.dz. The
// dictionary is read or refused with ComponentError; every row read has a
// clean UTF-8 headword and a UTF-8 entry with CR LF line ends, and there
// are no more rows than entries and synonyms. Markup made plain stays UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/MarkupText.h"
#include "dictionaries/StardictReader.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzTempFolder.h"
#include "tests/dictionaries/UserDictionaryWriters.h"

namespace {

using yomitor::ComponentError;
using yomitor::fuzz::Check;
using yomitor::fuzz::IsValidUtf8;
namespace dictionaries = yomitor::dictionaries;

std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t at = text.find("\n%%\n");
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 4);
    }
}

void CheckRows(const dictionaries::UserDictionary& dictionary) {
    for (const auto& row : dictionary.rows) {
        Check(!row.headword.empty() && IsValidUtf8(row.headword));
        for (char c : row.headword) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        Check(!row.entryText.empty() && IsValidUtf8(row.entryText));
        Check(yomitor::fuzz::HasOnlyCrLf(row.entryText));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool dictzip = data[0] & 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto parts = Parts(rest);

    if (IsValidUtf8(rest)) {
        for (auto kind :
             {dictionaries::Markup::Html, dictionaries::Markup::Xdxf, dictionaries::Markup::Pango})
            Check(IsValidUtf8(dictionaries::MarkupToPlainText(rest, kind)));
    }

    using yomitor::fuzz::RemoveScratchFile;
    using yomitor::fuzz::WriteScratchFile;
    for (const char* name : {"s.ifo", "s.idx", "s.dict", "s.dict.dz", "s.syn"})
        RemoveScratchFile(name);
    WriteScratchFile("s.ifo", parts[0]);
    if (parts.size() > 1) WriteScratchFile("s.idx", parts[1]);
    if (parts.size() > 2) {
        const std::string bytes(parts[2]);
        WriteScratchFile(dictzip ? "s.dict.dz" : "s.dict",
                         dictzip ? dictionaries::testing::Dictzip(bytes, 50) : bytes);
    }
    if (parts.size() > 3) WriteScratchFile("s.syn", parts[3]);
    try {
        const auto dictionary =
            dictionaries::ReadStardictDictionary(yomitor::fuzz::ScratchFolder() + "/s.ifo");
        const auto info = dictionaries::ParseStardictIfo(parts[0], "s.ifo");
        Check(dictionary.rows.size() + dictionary.skipped <= info.wordCount + info.synWordCount);
        CheckRows(dictionary);
    } catch (const ComponentError&) {
    }
    return 0;
}
