// Fuzz target: FreeDict entries read and written as popup lines. The lines
// never exceed the cap, hold no line feed, and keep UTF-8 whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dictionaries/FreedictFormat.h"
#include "fuzz/FuzzChecks.h"

namespace {

using namespace yomitor::dictionaries;
using yomitor::fuzz::Check;
using yomitor::fuzz::IsValidUtf8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const size_t maxLines = provider.ConsumeIntegralInRange<size_t>(0, 40);
    std::vector<FreedictEntry> entries;
    bool utf8 = true;
    // One or more entries of one headword, separated as the fuzzer likes.
    while (provider.remaining_bytes() > 0 && entries.size() < 8) {
        const std::string text = provider.ConsumeRandomLengthString(4096);
        utf8 = utf8 && IsValidUtf8(text);
        const auto entry = ParseFreedictEntry(text);
        if (!entry) continue;
        Check(!entry->headword.empty() && !entry->senses.empty());
        for (const auto& sense : entry->senses) Check(!sense.japanese.empty());
        if (IsValidUtf8(text)) {
            Check(IsValidUtf8(entry->headword) && IsValidUtf8(entry->pronunciation));
            for (const auto& sense : entry->senses) {
                Check(IsValidUtf8(sense.japanese));
                for (const auto& english : sense.english) Check(IsValidUtf8(english));
            }
        }
        entries.push_back(*entry);
    }
    const size_t perPart = 2 + maxLines / 2;
    const auto lines = FormatFreedictEntries(entries, perPart, maxLines);
    Check(lines.size() <= maxLines);
    for (const auto& line : lines) {
        Check(line.find('\n') == std::string::npos);
        if (utf8) Check(IsValidUtf8(line));
    }
    return 0;
}
