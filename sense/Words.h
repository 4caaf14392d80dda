// Small helpers on the ASCII letters of English words, as the sense step
// compares headwords, tokens and forms (letter case aside, like the
// dictionary's own comparison).
#pragma once

#include <string>
#include <string_view>

namespace yomitor::sense {

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char AsciiLowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLowerChar(c);
    return lower;
}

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
