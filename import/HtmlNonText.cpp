// Dropping style and script contents and comments from an HTML page.
#include "HtmlNonText.h"

#include <cstring>
#include <string_view>

namespace yomitor::import {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether text at pos starts with the lower-case word, in any case.
bool StartsWithFolded(std::string_view text, std::size_t pos, std::string_view word) {
    if (text.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(text[pos + i]) != word[i]) return false;
    return true;
}

// A tag name ends at white space, '/', '>' or the end: "<styles>" is no style.
bool EndsName(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return true;
    const char c = text[pos];
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The element name ("style" or "script") whose raw contents start at an
// opening tag at pos, or empty.
std::string_view RawTextElementAt(std::string_view page, std::size_t pos) {
    for (std::string_view name : {std::string_view("style"), std::string_view("script")})
        if (StartsWithFolded(page, pos + 1, name) && EndsName(page, pos + 1 + name.size()))
            return name;
    return {};
}

// Where the closing tag "</name" starts at or after from; npos when none.
std::size_t FindClosingTag(std::string_view page, std::size_t from, std::string_view name) {
    for (std::size_t at = page.find("</", from); at != std::string_view::npos;
         at = page.find("</", at + 2)) {
        if (StartsWithFolded(page, at + 2, name) && EndsName(page, at + 2 + name.size())) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string DropNonTextParts(std::string page) {
    // Most pages have neither: leave them untouched without a copy.
    const std::string_view source(page);
    std::string out;
    std::size_t copied = 0;  // source[copied..] not yet in out
    std::size_t at = source.find('<');
    auto skip = [&](std::size_t keepUntil, std::size_t resumeAt) {
        if (out.empty()) out.reserve(source.size());
        out.append(source, copied, keepUntil - copied);
        copied = resumeAt;
    };
    while (at != std::string_view::npos && copied < source.size()) {
        if (source.compare(at, 4, "<!--") == 0) {
            const std::size_t end = source.find("-->", at + 4);
            const std::size_t resume = end == std::string_view::npos ? source.size() : end + 3;
            skip(at, resume);
            at = source.find('<', resume);
            continue;
        }
        const std::string_view name = RawTextElementAt(source, at);
        if (name.empty()) {
            at = source.find('<', at + 1);
            continue;
        }
        const std::size_t tagEnd = source.find('>', at);
        if (tagEnd == std::string_view::npos) break;  // no tag: nothing to drop
        const std::size_t closing = FindClosingTag(source, tagEnd + 1, name);
        const std::size_t resume = closing == std::string_view::npos ? source.size() : closing;
        skip(tagEnd + 1, resume);
        at = source.find('<', resume == source.size() ? resume : resume + 1);
    }
    if (copied == 0 && out.empty()) return page;
    out.append(source, copied, std::string_view::npos);
    return out;
}

}  // namespace yomitor::import
