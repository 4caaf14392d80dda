// Document text decoding by byte-order mark and validity.
#include "DocumentText.h"

#include <string_view>

#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::import {
namespace {

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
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
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return ToSystem(std::string_view(bytes).substr(3), "UTF-8");
    if (StartsWith(bytes, "\xFF\xFE")) return ToSystem(std::string_view(bytes).substr(2), "UTF-16LE");
    if (StartsWith(bytes, "\xFE\xFF")) return ToSystem(std::string_view(bytes).substr(2), "UTF-16BE");
    const files::CodePage& page = files::SystemCodePage();
    if (files::IsValidIn(bytes, page.iconvName)) return bytes;
    if (page.kind != files::CodePageKind::Utf8 && files::IsValidIn(bytes, "UTF-8"))
        return ToSystem(bytes, "UTF-8");
    if (page.kind != files::CodePageKind::ShiftJis && files::IsValidIn(bytes, "CP932"))
        return ToSystem(bytes, "CP932");
    return bytes;
}

std::string ToCrLf(const std::string& text) {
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
