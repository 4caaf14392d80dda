// WordNet entries (dictd text of dict-wn) written as plain text for the
// popup: one line per sense, no {cross-reference} braces, examples and
// synonym lists kept short.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/WordnetLexicon.h"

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

// A formatted entry cut by the spelling of each sense: dict-wn writes one
// entry per index key, headed by the first sense's spelling, so "tell"
// comes headed "Tell" (William Tell) with the verb's eight senses under it.
// Each spelling gets an entry of its own with its senses numbered again
// from 1 per part of speech ("Tell": "n 1: a Swiss patriot..."; "tell":
// "v 1: express in words..."), in the order the spellings first come. A
// sense the spellings do not cover is spelled as the index key.
std::vector<WordnetEntry> SplitWordnetEntryBySpelling(const WordnetEntry& entry,
                                                      const std::string& indexKey,
                                                      const SenseSpellings& spellings);

}  // namespace yomitor::dictionaries
