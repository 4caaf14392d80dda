// The first line of a form row: a dictionary row keyed by an inflected form
// ("took") whose entry opens with the line naming its base form and the kind
// of form, "took → take（過去形）" in the English-Japanese dictionary and
// "took → take (past tense)" in the English-English one, followed by the base
// form's own entry. The dictionary builder writes these lines; the word book
// reads the base form back from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yomitor::lookup {

struct FormOfLine {
    std::string form;  // "took"
    std::string base;  // "take"
    std::string kind;  // "過去形" or "past tense", in the line's own bytes
};

// The line in UTF-8, as the dictionary sources hold it: the form, " → "
// (U+2192 with a space each side), the base, then the kind in full-width
// parentheses when japanese, else in ASCII parentheses after a space.
std::string FormatFormRowLine(std::string_view form, std::string_view base, std::string_view kind,
                              bool japanese);

// The form, base and kind of a form row's first line, in UTF-8 or in
// Shift_JIS (the two system code pages the program runs in); a trailing CR
// is allowed. Anything else gives nothing: form or base empty or holding
// other bytes than ASCII letters, no arrow, an empty or unclosed kind, or
// text after the closing parenthesis. So an ordinary entry's first line is
// never taken for a form line.
std::optional<FormOfLine> ParseFormRowLine(std::string_view firstLine);

}  // namespace yomitor::lookup
