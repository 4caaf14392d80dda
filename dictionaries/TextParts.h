// Small byte-text helpers shared by the dictionary source readers and
// formatters. Texts are UTF-8 here; only ASCII bytes are ever classified.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/AsciiText.h"

namespace yomitor::dictionaries {

// Without leading and trailing ASCII white space (space, tab, CR, LF).
inline std::string_view Trim(std::string_view text) { return files::TrimSpaces(text); }

// Splits at every occurrence of the separator; an empty text gives one
// empty part, so the parts always join back to the text.
std::vector<std::string_view> Split(std::string_view text, char separator);

// ASCII letters folded to lower case; other bytes unchanged.
using files::AsciiLower;

// Runs of ASCII white space collapsed to one space, ends trimmed.
std::string CollapseSpaces(std::string_view text);

// The text cut to at most maxBytes at a word boundary, with "..." appended
// when anything was cut. Never cuts inside a UTF-8 sequence.
std::string Shorten(std::string_view text, size_t maxBytes);

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
inline bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

}  // namespace yomitor::dictionaries
