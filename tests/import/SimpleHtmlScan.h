// An independent plain scan of HtmlToText's rule, for tests and the
// benchmark: comments and style and script contents dropped, then runs
// between ">" and the next "<", joined, four entities decoded without
// regard to case ("&amp;" last), trimmed of bytes 0..32.
#pragma once

#include <string>

namespace yomitor::import::testing {

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Replaces every occurrence of the lower-case literal, matched in any case.
inline std::string ReplaceFolded(const std::string& text, const std::string& literal,
                                 const std::string& replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (;;) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string::npos) break;
        out.append(text, i, amp - i);
        bool same = amp + literal.size() <= text.size();
        for (std::size_t k = 1; same && k < literal.size(); ++k)
            same = LowerAscii(text[amp + k]) == literal[k];
        if (same) {
            out += replacement;
            i = amp + literal.size();
        } else {
            out += '&';
            i = amp + 1;
        }
    }
    out.append(text, i, std::string::npos);
    return out;
}

// Byte by byte: comments out, style and script elements emptied.
inline std::string SimpleDropNonText(const std::string& page) {
    std::string lower = page;
    for (char& c : lower) c = LowerAscii(c);
    auto endsName = [&](std::size_t at) {
        return at >= page.size() || std::string(">/ \t\r\n\f").find(page[at]) != std::string::npos;
    };
    std::string out;
    std::size_t i = 0;
    while (i < page.size()) {
        if (lower.compare(i, 4, "<!--") == 0) {
            const std::size_t end = page.find("-->", i + 4);
            i = end == std::string::npos ? page.size() : end + 3;
            continue;
        }
        bool emptied = false;
        for (const std::string name : {"style", "script"}) {
            if (page[i] != '<' || lower.compare(i + 1, name.size(), name) != 0 ||
                !endsName(i + 1 + name.size()))
                continue;
            const std::size_t tagEnd = page.find('>', i);
            if (tagEnd == std::string::npos) return out + page.substr(i);
            out.append(page, i, tagEnd + 1 - i);
            std::size_t close = lower.find("</" + name, tagEnd + 1);
            while (close != std::string::npos && !endsName(close + 2 + name.size()))
                close = lower.find("</" + name, close + 1);
            i = close == std::string::npos ? page.size() : close;
            emptied = true;
            break;
        }
        if (!emptied) out += page[i++];
    }
    return out;
}

inline std::string SimpleHtmlToText(const std::string& source) {
    const std::string page = SimpleDropNonText(source);
    std::string joined;
    std::size_t i = page.find('>');
    while (i != std::string::npos) {
        std::size_t j = i + 1;
        while (j < page.size() && page[j] != '<' && page[j] != '>') ++j;
        if (j == page.size()) break;
        if (page[j] == '<' && j > i + 1) {
            joined.append(page, i + 1, j - i - 1);
            i = page.find('>', j + 1);
        } else {
            i = page[j] == '>' ? j : page.find('>', j + 1);
        }
    }
    joined = ReplaceFolded(joined, "&nbsp;", " ");
    joined = ReplaceFolded(joined, "&lt;", "<");
    joined = ReplaceFolded(joined, "&gt;", ">");
    joined = ReplaceFolded(joined, "&amp;", "&");
    std::size_t begin = 0;
    std::size_t end = joined.size();
    while (begin < end && static_cast<unsigned char>(joined[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(joined[end - 1]) <= 32) --end;
    return joined.substr(begin, end - begin);
}

}  // namespace yomitor::import::testing
