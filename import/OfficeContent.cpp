// Content classification by signature, markup and control bytes.
#include "OfficeContent.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace yomitor::import {
namespace {

constexpr std::size_t kHeadBytes = 4096;

std::string LowerHead(std::string_view bytes) {
    std::string head(bytes.substr(0, kHeadBytes));
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head;
}

// After a UTF-8 byte-order mark and white space the page opens with a tag,
// and one of the elements only a page has stands near the start.
bool LooksLikeHtml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::string head = LowerHead(bytes);
    const std::size_t first = head.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos || head[first] != '<') return false;
    for (const char* mark : {"<!doctype html", "<html", "<head", "<body"})
        if (head.find(mark) != std::string::npos) return true;
    return false;
}

// No control byte but the white space and the end-of-file mark of text
// files; UTF-16 with its byte-order mark is text too.
bool LooksLikeText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    const std::string_view head = bytes.substr(0, kHeadBytes);
    return std::none_of(head.begin(), head.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' &&
                byte != 0x1A) ||
               byte == 0x7F;
    });
}

}  // namespace

OfficeContent ClassifyOfficeContent(const std::string& bytes, bool excel, bool namedDoc) {
    static const std::string_view kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";  // 97-2003
    static const std::string_view kZip = "PK\x03\x04";  // 2007 and later
    if (bytes.empty()) return OfficeContent::Refused;
    if (bytes.starts_with(kCompoundFile) || bytes.starts_with(kZip)) return OfficeContent::Document;
    if (excel) return OfficeContent::Refused;
    if (bytes.starts_with("{\\rtf")) return OfficeContent::Document;
    if (!namedDoc) return OfficeContent::Refused;
    if (LooksLikeHtml(bytes)) return OfficeContent::Html;
    if (LooksLikeText(bytes)) return OfficeContent::PlainText;
    return OfficeContent::Refused;
}

}  // namespace yomitor::import
