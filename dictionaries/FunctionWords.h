// The function word table (data/function-words.txt, written for Yomitor):
// articles, pronouns, auxiliaries, prepositions and conjunctions, each with
// a short Japanese equivalent and a short English definition, merged into
// both dictionaries before the other rows of the same headword.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/DictionaryTable.h"

namespace yomitor::dictionaries {

struct FunctionWord {
    std::string word;          // "an"
    std::string partOfSpeech;  // "art", "det, pron", ...
    std::string japanese;
    std::string english;
};

// Lines "word | part of speech | Japanese | English"; "#" starts a comment
// line. A line of another shape, or whose word is not lower-case letters,
// is skipped.
std::vector<FunctionWord> ParseFunctionWords(std::string_view text);

// The table built into the program.
const std::vector<FunctionWord>& FunctionWords();

// One row per word: "[art] ひとつの, ある" for English-Japanese,
// "art: one, any; ..." for English-English.
std::vector<DictionaryRow> FunctionWordRows(const std::vector<FunctionWord>& words, bool japanese);

}  // namespace yomitor::dictionaries
