// WordNet entries (dictd text of dict-wn) written as plain text for the
// popup: one line per sense, no {cross-reference} braces, examples and
// synonym lists kept short.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yomitor::dictionaries {

struct WordnetEntry {
    std::string headword;  // the entry's first line, case kept ("London")
    std::string text;      // sense lines joined by CR LF
};

// One entry's text: the headword line, then senses such as
// "    n 1: definition; \"example\" [syn: {a}, {b}]" wrapped over indented
// lines. Each sense becomes one line "n 1: definition; \"example\" [syn: a, b]";
// words broken at a hyphen across lines are joined again. An entry without
// senses gives nothing.
std::optional<WordnetEntry> FormatWordnetEntry(std::string_view text);

}  // namespace yomitor::dictionaries
