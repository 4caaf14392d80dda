// The rows of names in the English-Japanese dictionary: the katakana
// reading of a name that has no entry of its own ("Starbuck" →
// スターバック), from ENAMDICT. Their headword is the name behind a mark
// that no word of the lookup can begin with, so that the designed queries
// (a headword equal to the word, beginning with a stem, or holding the word
// between spaces) never find one; only the context step asks for them, for
// a capitalised word the dictionary lacks.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::lookup {

inline constexpr std::string_view kNameHeadwordMark = "@";

// "@Starbuck" for "Starbuck".
inline std::string NameHeadword(std::string_view name) {
    return std::string(kNameHeadwordMark) + std::string(name);
}

}  // namespace yomitor::lookup
