// Document text decoding by byte-order mark and validity.
#include "DocumentText.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::import {
namespace {

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::string_view(text).substr(0, prefix.size()) == prefix;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF),
// with a fast path over ASCII; iconv is several times slower on large files.
bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t block;
            std::memcpy(&block, p, 8);
            if ((block & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int k = 2; k < length; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += length;
    }
    return true;
}

bool IsValidAs(std::string_view text, files::CodePageKind kind, const std::string& iconvName) {
    if (kind == files::CodePageKind::Utf8) return IsValidUtf8(text);
    return files::IsValidIn(text, iconvName);
}

std::string ToSystem(std::string_view text, const std::string& from) {
    const files::CodePage& page = files::SystemCodePage();
    try {
        return files::ConvertText(text, from, page.iconvName);
    } catch (const ComponentError&) {
        return std::string(text);  // iconv lacks the pair: show the bytes
    }
}

}  // namespace

std::string DecodeDocumentText(const std::string& bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return ToSystem(std::string_view(bytes).substr(3), "UTF-8");
    if (StartsWith(bytes, "\xFF\xFE"))
        return ToSystem(std::string_view(bytes).substr(2), "UTF-16LE");
    if (StartsWith(bytes, "\xFE\xFF"))
        return ToSystem(std::string_view(bytes).substr(2), "UTF-16BE");
    const files::CodePage& page = files::SystemCodePage();
    if (IsValidAs(bytes, page.kind, page.iconvName)) return bytes;
    if (page.kind != files::CodePageKind::Utf8 && IsValidUtf8(bytes))
        return ToSystem(bytes, "UTF-8");
    if (page.kind != files::CodePageKind::ShiftJis && files::IsValidIn(bytes, "CP932"))
        return ToSystem(bytes, "CP932");
    return bytes;
}

std::string ToCrLf(const std::string& text) {
    // Most files already end every line in CR LF: find the first line end
    // that does not, and copy only from there.
    std::size_t first = 0;
    for (;;) {
        const void* hit = std::memchr(text.data() + first, '\n', text.size() - first);
        const std::size_t lf = hit ? static_cast<const char*>(hit) - text.data() : text.size();
        const void* cr = std::memchr(text.data() + first, '\r', lf - first);
        const bool loneCr = cr != nullptr && static_cast<const char*>(cr) + 1 != text.data() + lf;
        if (loneCr || (hit && (lf == 0 || text[lf - 1] != '\r'))) break;
        if (!hit) {
            if (!text.empty() && text.back() == '\r') break;
            return text;
        }
        first = lf + 1;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace yomitor::import
