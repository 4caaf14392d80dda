// Fuzz target: the sense step's reading of a result text and its order.
// A result read into entries joins back to the same bytes; ordered for any
// use (or none) with any phrase entries, every line of the entries' texts
// is still shown (an entry already shown above goes, its headword with it),
// and the entries join to entry blocks that read back to themselves.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "sense/ResultEntries.h"
#include "sense/SenseOrder.h"

namespace {

using namespace yomitor::sense;
using yomitor::fuzz::Check;

// The lines of the entries' texts, headwords left out.
std::set<std::string> BodyLines(const std::vector<Entry>& entries) {
    std::set<std::string> lines;
    for (const Entry& entry : entries) {
        const std::string text = entry.Body();
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find("\r\n", start), text.size());
            lines.insert(text.substr(start, end - start));
            start = end + 2;
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string word = provider.ConsumeRandomLengthString(16);
    const auto cls = static_cast<WordClass>(provider.ConsumeIntegralInRange<int>(0, 14));
    const std::string xpos = provider.ConsumeRandomLengthString(4);
    const float confidence = provider.ConsumeFloatingPointInRange<float>(0, 1);
    const bool withUse = provider.ConsumeBool();
    const std::string phraseText = provider.ConsumeRandomLengthString(256);
    const std::string result = provider.ConsumeRemainingBytesAsString();

    const std::vector<Entry> entries = SplitResult(result);
    if (entries.empty()) return 0;
    Check(JoinEntries(entries) == result);
    // The order works on entry texts as the lookup writes them: blanks
    // trimmed from both ends (and so no empty line at either end).
    std::vector<Entry> phrases = SplitResult(phraseText);
    for (const std::vector<Entry>* list :
         {&entries, static_cast<const std::vector<Entry>*>(&phrases)}) {
        for (const Entry& entry : *list) {
            const std::string body = entry.Body();
            if (!body.empty() && (static_cast<unsigned char>(body.front()) <= 0x20 ||
                                  static_cast<unsigned char>(body.back()) <= 0x20))
                return 0;
        }
    }
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    std::optional<WordUse> use;
    if (withUse) use = WordUse{cls, xpos, confidence};
    const OrderedEntries ordered = OrderEntries(entries, lower, use, std::move(phrases));
    Check(!ordered.entries.empty());
    const std::set<std::string> after = BodyLines(ordered.entries);
    for (const std::string& line : BodyLines(entries)) Check(after.contains(line));
    const std::string joined = JoinEntries(ordered.entries);
    Check(JoinEntries(SplitResult(joined)) == joined);
    return 0;
}
