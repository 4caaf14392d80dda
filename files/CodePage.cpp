// Code page detection and iconv conversions.
#include "CodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "AsciiText.h"
#include "ComponentError.h"

namespace yomitor::files {
namespace {

// What a UTF-8 lead byte asks of the bytes after it: how many bytes the
// character has, and the range its second byte must lie in (narrower after
// E0, ED, F0 and F4, which keeps out overlong forms, surrogates and code
// points beyond U+10FFFF). Nothing for a byte that cannot lead.
struct Utf8Lead {
    int length;
    unsigned char low, high;
};

inline std::optional<Utf8Lead> Utf8LeadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return Utf8Lead{2, 0x80, 0xBF};
    if (c >= 0xE0 && c <= 0xEF)
        return Utf8Lead{3, static_cast<unsigned char>(c == 0xE0 ? 0xA0 : 0x80),
                        static_cast<unsigned char>(c == 0xED ? 0x9F : 0xBF)};
    if (c >= 0xF0 && c <= 0xF4)
        return Utf8Lead{4, static_cast<unsigned char>(c == 0xF0 ? 0x90 : 0x80),
                        static_cast<unsigned char>(c == 0xF4 ? 0x8F : 0xBF)};
    return std::nullopt;
}

CodePage FromName(const std::string& name) {
    CodePage page;
    const std::string upper = AsciiUpper(name);
    page.iconvName = name;
    if (upper == "UTF-8" || upper == "UTF8" || upper.empty() || upper == "ANSI_X3.4-1968" ||
        upper == "ASCII" || upper == "US-ASCII") {
        // The C/POSIX locale reports ASCII; we take it as UTF-8.
        page.kind = CodePageKind::Utf8;
        page.iconvName = "UTF-8";
    } else if (upper == "CP932" || upper == "SHIFT_JIS" || upper == "SJIS" || upper == "MS932" ||
               upper == "WINDOWS-31J" || upper == "SHIFT-JIS") {
        page.kind = CodePageKind::ShiftJis;
        page.iconvName = "CP932";
    } else {
        page.kind = CodePageKind::Other;
    }
    return page;
}

CodePage DetectFromLocale() {
    // Read the environment's locale without leaving the process switched to it.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_CTYPE, "");
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, saved.c_str());
    return FromName(codeset);
}

CodePage& Current() {
    static CodePage page = DetectFromLocale();
    return page;
}

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};

}  // namespace

const CodePage& SystemCodePage() { return Current(); }

void SetSystemCodePage(const std::string& iconvName) { Current() = FromName(iconvName); }

namespace {

// How a character set lays out its characters, for telling where the
// sequence that iconv stopped at ends.
enum class Layout { SingleByte, Utf8, Utf16Le, Utf16Be, Utf32, ShiftJis };

Layout LayoutOf(const std::string& name) {
    const std::string upper = AsciiUpper(name);
    if (upper == "UTF-8" || upper == "UTF8") return Layout::Utf8;
    if (upper == "UTF-16LE" || upper == "UCS-2LE") return Layout::Utf16Le;
    if (upper == "UTF-16BE" || upper == "UCS-2BE" || upper == "UTF-16") return Layout::Utf16Be;
    if (upper.rfind("UTF-32", 0) == 0 || upper.rfind("UCS-4", 0) == 0) return Layout::Utf32;
    if (FromName(name).kind == CodePageKind::ShiftJis) return Layout::ShiftJis;
    return Layout::SingleByte;
}

// The character that stands for what could not be converted, in the target.
std::string Substitute(Layout target) {
    switch (target) {
        case Layout::Utf8:
            return "\xEF\xBF\xBD";
        case Layout::Utf16Le:
            return std::string("\xFD\xFF", 2);
        case Layout::Utf16Be:
            return std::string("\xFF\xFD", 2);
        case Layout::Utf32:
            return std::string("\x00\x00\xFF\xFD", 4);
        default:
            return "?";
    }
}

// The bytes at p (left of them) that iconv could not convert: one whole
// character of the source when it is one (the target lacks it), else the
// longest start of a character there (UTF-8's "maximal subpart"), and for
// UTF-16 one code unit; never less than one byte. So one bad sequence costs
// one substitute and the characters after it stay whole.
std::size_t StuckLength(Layout source, const unsigned char* p, std::size_t left) {
    switch (source) {
        case Layout::Utf8: {
            const std::optional<Utf8Lead> lead = Utf8LeadOf(p[0]);
            if (!lead) return 1;
            const auto length = static_cast<std::size_t>(lead->length);
            std::size_t k = 1;
            while (k < length && k < left && p[k] >= (k == 1 ? lead->low : 0x80) &&
                   p[k] <= (k == 1 ? lead->high : 0xBF))
                ++k;
            return k;
        }
        case Layout::Utf16Le:
        case Layout::Utf16Be: {
            if (left < 2) return left;
            const auto unit = [&](std::size_t at) {
                return source == Layout::Utf16Le ? p[at] | p[at + 1] << 8 : p[at] << 8 | p[at + 1];
            };
            const int first = unit(0);
            if (first >= 0xD800 && first <= 0xDBFF && left >= 4 && unit(2) >= 0xDC00 &&
                unit(2) <= 0xDFFF)
                return 4;  // a whole pair the target lacks
            return 2;
        }
        case Layout::Utf32:
            return left < 4 ? left : 4;
        case Layout::ShiftJis: {
            const unsigned char c = p[0];
            const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
            if (!lead || left < 2) return 1;
            const unsigned char trail = p[1];
            return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC) ? 2 : 1;
        }
        default:
            return 1;
    }
}

}  // namespace

std::string ConvertText(std::string_view text, const std::string& from, const std::string& to) {
    if (text.empty()) return {};
    if (AsciiUpper(from) == AsciiUpper(to)) return std::string(text);
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw ComponentError("Unknown character set conversion: " + from + " to " + to);
    std::unique_ptr<void, IconvCloser> guard(cd);
    const Layout source = LayoutOf(from);
    const std::string substitute = Substitute(LayoutOf(to));
    std::string out;
    out.reserve(text.size() + text.size() / 2 + 16);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // An invalid sequence, one cut off at the end (EINVAL), or a
        // character the target lacks: one substitute, and on after it.
        const size_t stuck =
            errno == EINVAL ? inLeft
                            : StuckLength(source, reinterpret_cast<unsigned char*>(in), inLeft);
        out += substitute;
        in += stuck;
        inLeft -= stuck;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    return out;
}

std::string SystemToUtf8(std::string_view text) {
    const CodePage& page = SystemCodePage();
    if (page.kind == CodePageKind::Utf8) return std::string(text);
    return ConvertText(text, page.iconvName, "UTF-8");
}

std::string Utf8ToSystem(std::string_view text) {
    const CodePage& page = SystemCodePage();
    if (page.kind == CodePageKind::Utf8) return std::string(text);
    return ConvertText(text, "UTF-8", page.iconvName);
}

bool IsLeadByte(unsigned char byte) {
    if (SystemCodePage().kind != CodePageKind::ShiftJis) return false;
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsValidIn(std::string_view text, const std::string& iconvName) {
    if (text.empty()) return true;
    const std::string upper = AsciiUpper(iconvName);
    if (upper == "UTF-8" || upper == "UTF8") return IsValidUtf8(text);
    iconv_t cd = iconv_open("UTF-8", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::unique_ptr<void, IconvCloser> guard(cd);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG)
            return false;
    }
    return true;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            uint64_t block;
            std::memcpy(&block, text.data() + i, 8);
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace yomitor::files
