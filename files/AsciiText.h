// The ASCII side of byte texts, in any code page the program reads: letters,
// letter case and the two kinds of blank the program trims. Bytes of 0x80
// and above are never letters or blanks here, so a Shift_JIS or UTF-8
// character is left as it is.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::files {

// A to Z and a to z.
constexpr bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// 0 to 9.
constexpr bool IsAsciiDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// True when the text is not empty and every byte is an ASCII digit 0 to 9.
inline bool IsDigitsOnly(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsAsciiDigit(static_cast<unsigned char>(c))) return false;
    return true;
}

inline std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Equal but for the letter case of A to Z (a recordset's field names are
// compared on every read: no call into the C library's locale).
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i], y = b[i];
        if (x == y) continue;
        if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z') return false;
    }
    return true;
}

// The text without the spaces, tabs, CRs and LFs at either end: the blanks
// of the formats' own syntax (names, settings lines, table fields).
inline std::string_view TrimSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The text without the bytes up to 0x20 (spaces and every control byte) at
// either end: the blanks of a text shown to the reader.
inline std::string_view TrimControlBytes(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace yomitor::files
