// Fuzz target: WordNet entries written as popup text, and the text helpers
// they use. Sense lines are joined by CR LF only, UTF-8 stays whole, and a
// shortened text is no longer than asked plus "...".
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "dictionaries/TextParts.h"
#include "dictionaries/WordnetFormat.h"
#include "fuzz/FuzzChecks.h"

namespace {

using namespace yomitor::dictionaries;
using yomitor::fuzz::Check;
using yomitor::fuzz::HasOnlyCrLf;
using yomitor::fuzz::IsValidUtf8;

void CheckTextParts(const std::string& text, size_t maxBytes) {
    const std::string shortened = Shorten(text, maxBytes);
    if (text.size() <= maxBytes) {
        Check(shortened == text);
    } else {
        Check(shortened.size() <= maxBytes + 3);
        Check(shortened.size() >= 3 && shortened.compare(shortened.size() - 3, 3, "...") == 0);
        if (IsValidUtf8(text)) Check(IsValidUtf8(shortened));
    }
    std::string joined;
    const auto parts = Split(text, ',');
    Check(!parts.empty());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) joined += ',';
        joined.append(parts[i]);
    }
    Check(joined == text);
    const std::string collapsed = CollapseSpaces(text);
    Check(collapsed.find("  ") == std::string::npos);
    Check(Trim(collapsed) == collapsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const size_t maxBytes = provider.ConsumeIntegralInRange<size_t>(0, 200);
    const std::string text = provider.ConsumeRemainingBytesAsString();
    CheckTextParts(text, maxBytes);

    const auto entry = FormatWordnetEntry(text);
    if (!entry) return 0;
    Check(entry->headword.find_first_of("\r\n") == std::string::npos);
    Check(HasOnlyCrLf(entry->text));
    if (IsValidUtf8(text)) Check(IsValidUtf8(entry->headword) && IsValidUtf8(entry->text));
    return 0;
}
