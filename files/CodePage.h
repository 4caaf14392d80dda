// The system code page: the 8-bit character set in which every text of the
// program is held. On Linux it is the locale's character set, the C/POSIX
// locale being taken as UTF-8; Shift_JIS (CP932) is supported with its
// lead-byte rules so that a Japanese system behaves as designed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yomitor::files {

enum class CodePageKind { Utf8, ShiftJis, Other };

struct CodePage {
    CodePageKind kind = CodePageKind::Utf8;
    std::string iconvName = "UTF-8";  // the name iconv knows it by
};

// The code page in force: the locale's, unless a test has set one.
const CodePage& SystemCodePage();

// Sets the code page by iconv name ("UTF-8", "CP932", "ISO-8859-1", ...);
// for tests and for tools that must match another system.
void SetSystemCodePage(const std::string& iconvName);

// Conversions between two character sets through iconv. What cannot be
// converted becomes one substitute ('?'; U+FFFD in UTF-8 and UTF-16) per
// character the target lacks or per invalid sequence (the longest start of a
// character, or one code unit of UTF-16), so the result is always usable and
// everything after a bad sequence stays whole.
std::string ConvertText(std::string_view text, const std::string& from, const std::string& to);

// System code page <-> UTF-8.
std::string SystemToUtf8(std::string_view text);
std::string Utf8ToSystem(std::string_view text);

// True when the byte starts a double-byte character in the system code page
// (Shift_JIS: 0x81-0x9F and 0xE0-0xFC). Always false for other code pages,
// where a path delimiter never occurs inside a character.
bool IsLeadByte(unsigned char byte);

// Strict UTF-8 as RFC 3629 defines it (no overlong forms, no surrogates,
// nothing past U+10FFFF, which glibc's iconv would still take), with a fast
// path over ASCII.
bool IsValidUtf8(std::string_view text);

// The length of the valid UTF-8 character at text[at] (1 for ASCII), or 0
// when none begins there; inline for loops that check text as they go.
inline size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const size_t left = text.size() - at;
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    // The lead byte gives the length and the range of the second byte (no
    // overlong form, no surrogate, nothing past U+10FFFF); every later byte
    // is 0x80 to 0xBF.
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && (p[1] & 0xC0) == 0x80 ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        return left >= 3 && p[1] >= low && p[1] <= high && (p[2] & 0xC0) == 0x80 ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && p[1] >= low && p[1] <= high && (p[2] & 0xC0) == 0x80 &&
                       (p[3] & 0xC0) == 0x80
                   ? 4
                   : 0;
    }
    return 0;
}

// True when the bytes are a valid text in the named character set.
bool IsValidIn(std::string_view text, const std::string& iconvName);

}  // namespace yomitor::files
