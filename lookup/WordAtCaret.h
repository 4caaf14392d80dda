// The word at the caret: the run of lower-case letters a to z that touches a
// caret position in a text box's bytes, found in a small window around it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yomitor::lookup {

// Bytes taken on each side of the caret.
constexpr std::ptrdiff_t kCaretWindowSide = 15;

struct CaretWindowCut {
    std::string window;  // at most 15 bytes before the caret and 15 after, lower-cased
    int splitIndex = 0;  // how many window bytes lay before the caret (0 to 15)
};

// True for the bytes a to z only; every other byte (digits, punctuation, the
// apostrophe and hyphen, control bytes, 0x7F and above) ends a word.
bool IsWordLetter(unsigned char byte);

// Cuts the window around the caret and lower-cases A to Z in it; bytes of
// 0x80 and above stay as they are. A caret position outside the text is
// taken as the nearest end of the text.
CaretWindowCut CaretWindow(std::string_view text, std::ptrdiff_t caretPosition);

// The word at the caret, lower-case a to z only, possibly empty. Hyphen, CR,
// LF inside the window is removed first, so a word broken at a line end is
// joined; the split index is deliberately not moved for the removed bytes,
// which is why a click right after such a break lands three bytes further
// right. Works on single bytes: a Shift_JIS trail byte in A-Z or a-z just
// before a word is taken as a letter of it. Never fails.
std::string ExtractWordAt(std::string_view text, std::ptrdiff_t caretPosition);

}  // namespace yomitor::lookup
