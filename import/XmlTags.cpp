// Tag and attribute scanning, and entity decoding.
#include "XmlTags.h"

#include <charconv>
#include <cstdint>

namespace yomitor::import {
namespace {

// How far after an '&' its ';' may stand: a reference's body is at most
// "#x" and eight digits, and nothing longer is ever decoded.
constexpr std::size_t kLongestReference = 12;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character a reference body ("amp", "#38", "#x26") stands for.
std::optional<std::uint32_t> Reference(std::string_view body) {
    if (body == "amp") return '&';
    if (body == "lt") return '<';
    if (body == "gt") return '>';
    if (body == "quot") return '"';
    if (body == "apos") return '\'';
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const bool valid = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) return std::nullopt;
    return code;
}

// Where the construct starting at '<' + "!" or "?" ends (just past it).
std::size_t SkipMarkup(std::string_view text, std::size_t at) {
    auto past = [&](std::string_view terminator) {
        const std::size_t end = text.find(terminator, at);
        return end == std::string_view::npos ? text.size() : end + terminator.size();
    };
    if (text.compare(at, 4, "<!--") == 0) return past("-->");
    if (text.compare(at, 9, "<![CDATA[") == 0) return past("]]>");
    if (text.compare(at, 2, "<?") == 0) return past("?>");
    return past(">");
}

}  // namespace

std::optional<XmlTag> NextXmlTag(std::string_view text, std::size_t from) {
    std::size_t at = text.find('<', from);
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const char next = text[at + 1];
        if (next == '!' || next == '?') {
            at = text.find('<', SkipMarkup(text, at));
            continue;
        }
        XmlTag tag;
        tag.begin = at;
        std::size_t name = at + 1;
        if (next == '/') {
            tag.closing = true;
            ++name;
        }
        std::size_t nameEnd = name;
        while (nameEnd < text.size() && !IsSpace(text[nameEnd]) && text[nameEnd] != '>' &&
               text[nameEnd] != '/')
            ++nameEnd;
        // The tag ends at the first '>' outside a quoted attribute value.
        char quote = 0;
        std::size_t close = nameEnd;
        for (; close < text.size(); ++close) {
            const char c = text[close];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (close >= text.size()) return std::nullopt;
        tag.name = text.substr(name, nameEnd - name);
        std::size_t attributesEnd = close;
        if (attributesEnd > nameEnd && text[attributesEnd - 1] == '/') {
            tag.empty = true;
            --attributesEnd;
        }
        tag.attributes = text.substr(nameEnd, attributesEnd - nameEnd);
        tag.end = close + 1;
        if (!tag.name.empty()) return tag;
        at = text.find('<', tag.end);
    }
    return std::nullopt;
}

std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<std::string> XmlAttribute(std::string_view attributes, std::string_view name) {
    std::size_t at = SkipSpace(attributes, 0);
    while (at < attributes.size()) {
        const std::size_t nameStart = at;
        while (at < attributes.size() && !IsSpace(attributes[at]) && attributes[at] != '=') ++at;
        const std::string_view attributeName = attributes.substr(nameStart, at - nameStart);
        at = SkipSpace(attributes, at);
        if (at >= attributes.size() || attributes[at] != '=') {
            at = SkipSpace(attributes, at + 1);  // a name without value: step over
            continue;
        }
        at = SkipSpace(attributes, at + 1);
        if (at >= attributes.size()) return std::nullopt;
        const char quote = attributes[at];
        std::string_view value;
        if (quote == '"' || quote == '\'') {
            const std::size_t end = attributes.find(quote, at + 1);
            if (end == std::string_view::npos) return std::nullopt;
            value = attributes.substr(at + 1, end - at - 1);
            at = end + 1;
        } else {
            const std::size_t start = at;
            while (at < attributes.size() && !IsSpace(attributes[at])) ++at;
            value = attributes.substr(start, at - start);
        }
        if (LocalName(attributeName) == name) return DecodeXmlEntities(value);
        at = SkipSpace(attributes, at);
    }
    return std::nullopt;
}

std::string DecodeXmlEntities(std::string_view text, bool keepMarkup) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (amp != std::string_view::npos) {
        // The ';' is looked for only as far as the longest reference reaches,
        // so a text of many '&' and no ';' is read once, not once per '&'.
        const std::size_t found = text.substr(amp + 1, kLongestReference).find(';');
        const std::size_t semicolon = found == std::string_view::npos ? found : amp + 1 + found;
        if (semicolon == std::string_view::npos) {
            amp = text.find('&', amp + 1);
            continue;
        }
        const auto code = Reference(text.substr(amp + 1, semicolon - amp - 1));
        if (code) {
            out.append(text, copied, amp - copied);
            if (keepMarkup && *code == '<') {
                out += "&lt;";
            } else if (keepMarkup && *code == '>') {
                out += "&gt;";
            } else if (keepMarkup && *code == '&') {
                out += "&amp;";
            } else {
                AppendUtf8(out, *code);
            }
            copied = semicolon + 1;
        }
        amp = text.find('&', code ? copied : amp + 1);
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}

}  // namespace yomitor::import
