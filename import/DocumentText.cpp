// Document text decoding by byte-order mark and validity.
#include "DocumentText.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::import {
namespace {

bool IsAsciiAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The quotes, dashes and signs of English text among Windows-1252's 0x80 to
// 0x9F: € … ‘ ’ “ ” • – — ™. The rest of that row (ƒ ˆ ‰ Š ‹ Œ Ž ˜ š › œ ž
// Ÿ) is rare in English and is where Shift_JIS kana start (0x82, 0x83).
bool IsEnglishPunctuation(unsigned char c) {
    return c == 0x80 || c == 0x85 || (c >= 0x91 && c <= 0x97) || c == 0x99;
}

}  // namespace

bool IsValidAs(std::string_view text, files::CodePageKind kind, const std::string& iconvName) {
    if (kind == files::CodePageKind::Utf8) return files::IsValidUtf8(text);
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

// Every byte above ASCII stands alone between ASCII bytes and is a Latin
// letter (0xA0 on) touching an ASCII letter, or a quote or dash touching an
// ASCII letter or digit or followed by an ASCII byte below 0x40 (no
// Shift_JIS pair starts so). Followed by a
// letter such a byte is often valid Shift_JIS too ("it\x92s" reads "it痴"),
// so validity cannot tell the two apart; Japanese text can, since its
// characters come in runs of bytes above ASCII (kana, kanji, and the
// punctuation of 0x81, a byte Windows-1252 lacks) and katakana begin with
// bytes English does not use.
bool LooksLikeWindows1252(std::string_view bytes) {
    bool any = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) continue;
        any = true;
        const auto before = static_cast<unsigned char>(i > 0 ? bytes[i - 1] : '\0');
        const auto after = static_cast<unsigned char>(i + 1 < bytes.size() ? bytes[i + 1] : '\0');
        if (before >= 0x80 || after >= 0x80) return false;
        const bool inWord = IsAsciiAlnum(before) || IsAsciiAlnum(after);
        if (c >= 0xA0) {
            if (!inWord) return false;
        } else if (!IsEnglishPunctuation(c) || !(inWord || (after != '\0' && after < 0x40))) {
            return false;
        }
    }
    return any;
}

std::string DecodeDocumentText(const std::string& bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return ToSystem(std::string_view(bytes).substr(3), "UTF-8");
    if (bytes.starts_with("\xFF\xFE"))
        return ToSystem(std::string_view(bytes).substr(2), "UTF-16LE");
    if (bytes.starts_with("\xFE\xFF"))
        return ToSystem(std::string_view(bytes).substr(2), "UTF-16BE");
    if (LooksLikeWindows1252(bytes)) return ToSystem(bytes, "CP1252");
    const files::CodePage& page = files::SystemCodePage();
    if (IsValidAs(bytes, page.kind, page.iconvName)) return bytes;
    if (page.kind != files::CodePageKind::Utf8 && files::IsValidUtf8(bytes))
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
