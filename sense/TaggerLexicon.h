// The tagger model's word list: for English word forms, which parts of
// speech WordNet gives them as lemmas and which inflections of a WordNet
// lemma they are. A feature of the tagger, it tells an unseen "tsunamis"
// (a noun's plural) from an unseen "bespoke" (an adjective) where affixes
// alone cannot.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace yomitor::sense {

// The facts of a form, one bit each.
inline constexpr uint8_t kNounLemma = 1;
inline constexpr uint8_t kVerbLemma = 2;
inline constexpr uint8_t kAdjectiveLemma = 4;
inline constexpr uint8_t kAdverbLemma = 8;
inline constexpr uint8_t kNounInflection = 16;       // a plural
inline constexpr uint8_t kVerbInflection = 32;       // -s, -ed, -ing, or an irregular form
inline constexpr uint8_t kAdjectiveInflection = 64;  // -er, -est, or an irregular form

// Single-word lemmas of WordNet's index.noun, index.verb, index.adj and
// index.adv in `folder` (with its trailing '/'), their regular inflections
// and the irregular forms of noun.exc, verb.exc and adj.exc, each with its
// facts. Raises ComponentError when one of these files cannot be read.
std::map<std::string, uint8_t> ReadWordNetForms(const std::string& folder);

// The words of a word list: the first tab-separated field of each line
// that does not start with '#'. Raises ComponentError when the file cannot
// be read.
std::unordered_set<std::string> ReadWordList(const std::string& path);

// The forms as a model's word list: keys of their normalised forms,
// strictly increasing, with their facts (joined when two forms share a
// normalised form). Forms missing from `keep` are left out unless `keep`
// is empty.
void MakeWordList(const std::map<std::string, uint8_t>& forms,
                  const std::unordered_set<std::string>& keep, std::vector<uint32_t>& keys,
                  std::vector<uint8_t>& facts);

}  // namespace yomitor::sense
