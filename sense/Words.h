// Small helpers on the ASCII letters of English words, as the sense step
// compares headwords, tokens and forms (letter case aside, like the
// dictionary's own comparison).
#pragma once

#include <string>
#include <string_view>

#include "files/AsciiText.h"

namespace yomitor::sense {

using files::IsAsciiLetter;
constexpr char AsciiLowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

using files::AsciiLower;

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
    }
    return true;
}

// True when the text is one or more ASCII letters and nothing else.
inline bool IsLetterWord(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsAsciiLetter(c)) return false;
    }
    return true;
}

}  // namespace yomitor::sense
