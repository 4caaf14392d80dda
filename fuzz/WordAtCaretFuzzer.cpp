// Fuzz target: the word at the caret on arbitrary bytes and caret positions,
// checked against a plain second reading of the same rule.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "lookup/WordAtCaret.h"

namespace {

using yomitor::lookup::CaretWindow;
using yomitor::lookup::ExtractWordAt;
using yomitor::lookup::kCaretWindowSide;

void Check(bool condition) {
    if (!condition) std::abort();
}

// ASCII only and free of the locale; bytes from 0x80 up pass unchanged. Letter knows only a-z, so
// text must be lowered before it is tested.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }
bool Letter(char c) { return c >= 'a' && c <= 'z'; }

// The rule read once more: clamp the caret, cut 15 bytes each side, lower
// A-Z, drop each "-\r\n" met left to right, and grow the letter run from
// the unmoved split index.
std::string ReferenceWord(const std::string& text, std::int64_t caret) {
    const auto size = static_cast<std::int64_t>(text.size());
    // Clamping comes before the window arithmetic: the lowest 64-bit caret minus the window side
    // would overflow.
    if (caret < 0) caret = 0;
    if (caret > size) caret = size;
    const std::int64_t from = caret - kCaretWindowSide < 0 ? 0 : caret - kCaretWindowSide;
    const std::int64_t to = caret + kCaretWindowSide > size ? size : caret + kCaretWindowSide;
    std::string joined;
    for (std::int64_t i = from; i < to;) {
        // A "-\r\n" cut off by the window's end is kept. The joined text is not scanned again, so
        // "--\r\n\r\n" leaves "-\r\n" behind.
        if (i + 3 <= to && text.compare(static_cast<size_t>(i), 3, "-\r\n") == 0) {
            i += 3;
            continue;
        }
        joined += Lower(text[static_cast<size_t>(i)]);
        ++i;
    }
    // Counts the window's bytes before any are dropped, so it can lie past the end of joined,
    // hence the tests against n below. In "exam-\r\nple", caret 7 gives "example", but caret 9
    // gives nothing, as joined has only 7 bytes.
    const std::int64_t split = caret - from;
    std::int64_t start = split;
    std::int64_t end = split;
    const auto n = static_cast<std::int64_t>(joined.size());
    while (start > 0 && start - 1 < n && Letter(joined[static_cast<size_t>(start - 1)])) --start;
    while (end < n && Letter(joined[static_cast<size_t>(end)])) ++end;
    if (start >= end) return {};
    return joined.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    std::int64_t caret;
    // Six of the eight choices take the default branch, which keeps most carets in or near the
    // text; the others try the whole 64-bit range and its extremes.
    switch (provider.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            caret = provider.ConsumeIntegral<std::int64_t>();
            break;
        case 1:
            caret = provider.PickValueInArray<std::int64_t>(
                {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                 -1, 0});
            break;
        default:
            caret = provider.ConsumeIntegralInRange<std::int64_t>(-20, 4200);
            break;
    }
    const std::string text = provider.ConsumeRemainingBytesAsString();

    const auto cut = CaretWindow(text, caret);
    // The split index counts the window's bytes before the caret, so it is bounded by one side and
    // by the window itself.
    Check(cut.splitIndex >= 0 && cut.splitIndex <= kCaretWindowSide);
    Check(cut.window.size() <= static_cast<size_t>(2 * kCaretWindowSide));
    Check(static_cast<size_t>(cut.splitIndex) <= cut.window.size());
    const auto clamped = caret < 0                                        ? 0
                         : caret > static_cast<std::int64_t>(text.size()) ? text.size()
                                                                          : caret;
    // The window's first byte in text: caret 20 with split index 15 gives 5. The loop then shows
    // that the window is lowered but still holds its "-\r\n" bytes.
    const size_t from = static_cast<size_t>(clamped) - static_cast<size_t>(cut.splitIndex);
    for (size_t i = 0; i < cut.window.size(); ++i) Check(cut.window[i] == Lower(text[from + i]));

    const std::string word = ExtractWordAt(text, caret);
    for (char c : word) Check(Letter(c));
    Check(word.size() <= static_cast<size_t>(2 * kCaretWindowSide));
    // The reference works from text and caret, not from cut, so it shares no result with the code
    // under test.
    Check(word == ReferenceWord(text, caret));
    return 0;
}
