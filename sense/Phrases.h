// The phrases a clicked word may form with its neighbours, as headwords to
// ask the dictionary for: a verb with its particle, next to it or up to
// three words after it ("gave up", "gave it up", "carried the plan out" →
// "give up", "carry out"), and a verb with the words that follow it when
// the first of them is a particle or an adverb ("looking forward to" →
// "look forward to"). The tagger's tags decide: "up" in "looked up the
// street" is a preposition, so no "look up" is asked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sense/SentenceAnalysis.h"

namespace yomitor::sense {

// The base forms of a verb, most likely first: the word itself for a base
// tag, else the regular ones and those of the irregular verb table ("gave"
// → "give"). Lower case.
std::vector<std::string> VerbBaseForms(const std::string& word, std::string_view xpos);

// The phrase headwords to try for a click on the token at index clicked,
// longest and likeliest first, without repeats; each holds the clicked
// token. verbBases, when not empty, are the clicked token's own base forms
// (from its result's form rows) tried before the rules'.
std::vector<std::string> PhraseCandidates(std::string_view sentence,
                                          const std::vector<AnalysedToken>& tokens, size_t clicked,
                                          const std::vector<std::string>& verbBases);

}  // namespace yomitor::sense
