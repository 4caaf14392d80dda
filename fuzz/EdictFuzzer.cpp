// Fuzz target: EDICT lines. An entry read has a word and glosses; glosses
// never hold the '/' that separates them; UTF-8 in gives UTF-8 out.
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/EdictReader.h"
#include "fuzz/FuzzChecks.h"

namespace {

using namespace yomitor::dictionaries;
using yomitor::fuzz::Check;
using yomitor::fuzz::IsValidUtf8;

void CheckEntry(const EdictEntry& entry, bool utf8) {
    Check(!entry.word.empty());
    Check(!entry.senses.empty());
    if (utf8) Check(IsValidUtf8(entry.word) && IsValidUtf8(entry.reading));
    for (const auto& sense : entry.senses) {
        for (const auto& gloss : sense.glosses) {
            Check(gloss.find('/') == std::string::npos);
            Check(gloss.find('\n') == std::string::npos);
            if (utf8) Check(IsValidUtf8(gloss));
        }
        for (const auto& tag : sense.tags) {
            Check(tag.find('/') == std::string::npos);
            (void)IsVerbTag(tag);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool utf8 = IsValidUtf8(text);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';

    const auto entries = ParseEdict(text);
    Check(entries.size() <= lines);
    for (size_t i = 0; i < entries.size(); ++i) {
        CheckEntry(entries[i], utf8);
        if (i > 0) Check(entries[i].order > entries[i - 1].order);
    }
    const size_t firstEnd = text.find('\n');
    if (const auto one = ParseEdictLine(text.substr(0, firstEnd))) CheckEntry(*one, utf8);
    return 0;
}
