// What the entries of a result say of their headword themselves: the
// headword the popup's first line stands for (a form row's base), and the
// pronunciation FreeDict writes on an entry's first part-of-speech line
// ("[v] /teɪk/").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yomitor::wordfacts {

// The word whose frequency the popup shows for a result (system code page,
// entry blocks "headword CR LF text CR LF CR LF"): the first entry's
// headword, or its base form when the entry is a form row ("took → take"),
// in lower case. Empty when the result has no entry or the headword is no
// single word of letters (a phrase, a name written otherwise).
std::string FrequencyHeadword(std::string_view result);

// The pronunciation on the part-of-speech line of the first entry headed
// by word itself (letter case aside; a form row is the form's, not its
// base's, so it is passed over), in UTF-8 without its slashes. nullopt
// when no such entry writes one.
std::optional<std::string> FreedictIpa(std::string_view result, std::string_view word);

}  // namespace yomitor::wordfacts
