// The base forms a word can have under its Penn tag, by the regular rules
// of English spelling: "years" NNS → "year", "studied" VBD → "study",
// "stopped" → "stop", "making" VBG → "make", "bigger" JJR → "big". Irregular
// forms ("took", "children") are the dictionary's form rows' business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yomitor::sense {

// Whether the Penn tag marks an inflected form: a plural noun, a verb in
// the past, a participle or the third person, a comparative or superlative.
bool IsInflectedTag(std::string_view xpos);

// The regular base forms of a lower-case word for an inflected tag, most
// likely first, without repeats; nothing for any other tag.
std::vector<std::string> RegularBaseForms(const std::string& word, std::string_view xpos);

// The base of an adverb compared irregularly ("better" and "best" of
// "well", "further" of "far"), as WordNet's adv.exc lists them; empty for
// any other word.
std::string_view IrregularAdverbBase(std::string_view word);

// Whether a form row's kind ("過去形・過去分詞", "past tense, past participle",
// in UTF-8 or Shift_JIS) names the form the Penn tag says the word is.
bool KindFitsTag(std::string_view kind, std::string_view xpos);

}  // namespace yomitor::sense
