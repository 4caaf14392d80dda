// CMUdict's phones (ARPAbet, as Festival's copy of CMUdict writes them: in
// lower case, "ax" for the unstressed schwa) turned into IPA by a table of
// ours, in the style of a learner's dictionary of American English: length
// marked on the tense vowels (/riːd/), "r" for the r, a stress mark before
// each stressed syllable of a word of more than one (/rɪˈkɔːrd/).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::wordfacts {

struct Syllable {
    std::vector<std::string> phones;  // "b", "ae", "n"
    int stress = 0;                   // 0 none, 1 primary, 2 secondary
};
using Phones = std::vector<Syllable>;

// A pronunciation as the shipped table writes it: syllables separated by
// '.', phones by ' ', the syllable's stress as a digit after one of its
// phones (its vowel): "ax0.b ae1 n.d ax0 n". nullopt for a phone the table
// of IPA does not know, a missing or second stress digit, an empty syllable.
std::optional<Phones> ParsePhones(std::string_view text);

// The same written back, for the table maker.
std::string FormatPhones(const Phones& phones);

// True for the phones that are vowels (a syllable's nucleus).
bool IsVowelPhone(std::string_view phone);

// The pronunciation in IPA, UTF-8, without slashes. Every phone of a parsed
// pronunciation is known; asserts so.
std::string PhonesToIpa(const Phones& phones);

}  // namespace yomitor::wordfacts
