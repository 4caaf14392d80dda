// Letter case and blanks of names and settings (tables, columns, connection
// string keys, schema.ini lines), which are ASCII in the engine's dialect.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace yomitor::storage {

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

inline std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The text without the spaces, tabs, CRs and LFs at either end.
inline std::string Trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

}  // namespace yomitor::storage
