// The candidate base forms that the fixed table of English suffix rules makes
// of a word: the plural-s candidate, then those of the first suffix group
// and branch that apply. The inflection search queries them in this order,
// and the guess mark uses them to tell a rule's result from a fallback's.
#pragma once

#include <string>
#include <vector>

namespace yomitor::lookup {

// True for "a", "e", "i", "o", "u" and for the empty text (a letter before
// the start of a short word), so the doubled-letter rules never fire on
// short words. "y" is no vowel.
bool IsVowel(const std::string& letter);

// The candidates in the order they are tried, repeats and empty texts
// included (a candidate is tried even when it is empty); nothing for words
// of two letters or less.
std::vector<std::string> RuleCandidates(const std::string& word);

}  // namespace yomitor::lookup
