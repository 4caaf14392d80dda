// Small byte-text helpers shared by the dictionary source readers and
// formatters.
#include "dictionaries/TextParts.h"

namespace yomitor::dictionaries {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        // The part after the last separator is added here, so "a," split at the comma gives "a"
        // and an empty part.
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string CollapseSpaces(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    for (char c : Trim(text)) {
        if (IsSpace(c)) {
            pendingSpace = true;
            continue;
        }
        // The space waits until another word follows, so a run such as space, tab, space is
        // written as one.
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

std::string Shorten(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t cut = maxBytes;
    // Back off to the start of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The search includes the byte at cut, so a word that ends right at the limit stays whole:
    // "alpha beta gamma" with maxBytes 10 gives "alpha beta...".
    size_t space = text.rfind(' ', cut);
    // With maxBytes 10, a space at index 5 or before is ignored and the word is cut instead.
    if (space != std::string_view::npos && space > maxBytes / 2) cut = space;
    std::string out(Trim(text.substr(0, cut)));
    while (!out.empty() && (out.back() == ',' || out.back() == ';' || out.back() == ':'))
        out.pop_back();
    // The dots are not counted in the limit, so the result can reach maxBytes + 3 bytes.
    return out + "...";
}

}  // namespace yomitor::dictionaries
