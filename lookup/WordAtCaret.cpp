// The word at the caret, on single bytes of the system code page.
#include "lookup/WordAtCaret.h"

#include <algorithm>

namespace yomitor::lookup {
namespace {

constexpr std::string_view kHyphenatedBreak = "-\r\n";

// Removes every hyphen-CR-LF of the window as cut, left to right; bytes
// brought together by a removal are not looked at again.
std::string JoinHyphenatedBreaks(const std::string& window) {
    std::string joined;
    joined.reserve(window.size());
    std::string_view rest(window);
    while (!rest.empty()) {
        if (rest.starts_with(kHyphenatedBreak)) {
            rest.remove_prefix(kHyphenatedBreak.size());
            continue;
        }
        joined.push_back(rest.front());
        rest.remove_prefix(1);
    }
    return joined;
}

}  // namespace

bool IsWordLetter(unsigned char byte) { return byte >= 'a' && byte <= 'z'; }

CaretWindowCut CaretWindow(std::string_view text, std::ptrdiff_t caretPosition) {
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    const std::ptrdiff_t caret = std::clamp<std::ptrdiff_t>(caretPosition, 0, length);
    const std::ptrdiff_t before = std::min(kCaretWindowSide, caret);
    const std::ptrdiff_t after = std::min(kCaretWindowSide, length - caret);

    CaretWindowCut cut;
    cut.window = std::string(
        text.substr(static_cast<size_t>(caret - before), static_cast<size_t>(before + after)));
    for (char& byte : cut.window) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 'A' && value <= 'Z') byte = static_cast<char>(value + 0x20);
    }
    cut.splitIndex = static_cast<int>(before);
    return cut;
}

std::string ExtractWordAt(std::string_view text, std::ptrdiff_t caretPosition) {
    const CaretWindowCut cut = CaretWindow(text, caretPosition);
    const std::string joined = JoinHyphenatedBreaks(cut.window);
    const auto split = static_cast<size_t>(cut.splitIndex);
    auto isLetterAt = [&joined](size_t index) {
        return index < joined.size() && IsWordLetter(static_cast<unsigned char>(joined[index]));
    };

    size_t start = split;
    while (start > 0 && isLetterAt(start - 1)) --start;
    size_t end = split;
    while (isLetterAt(end)) ++end;
    // A split beyond the joined window's end finds no letter on either side.
    if (start >= end) return {};
    return joined.substr(start, end - start);
}

}  // namespace yomitor::lookup
