// Phrase headwords from the tagged tokens around a click.
#include "sense/Phrases.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "dictionaries/Inflector.h"
#include "sense/BaseForms.h"
#include "sense/Words.h"

namespace yomitor::sense {
namespace {

// At most this many words between a verb and its particle.
constexpr size_t kMaxWordsBetween = 3;
// At most this many words after the verb in a phrase read in one piece.
constexpr size_t kMaxWordsAfter = 3;

// The bases of the irregular verb table's past forms and participles.
const std::multimap<std::string, std::string>& IrregularBases() {
    static const std::multimap<std::string, std::string> kBases = [] {
        std::multimap<std::string, std::string> bases;
        for (const auto& [base, verb] : dictionaries::IrregularVerbs()) {
            for (const std::string& form : verb.past) bases.emplace(form, base);
            for (const std::string& form : verb.participle) bases.emplace(form, base);
        }
        return bases;
    }();
    return kBases;
}

void AddOnce(std::vector<std::string>& list, std::string text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

bool IsVerb(const AnalysedToken& token) { return token.use.cls == WordClass::Verb; }
// A particle by its tag, or by the share its particle label has among the
// tagger's scores: tuned on the development part of the annotated data,
// where the tag alone finds 44 of the 61 phrasal verbs the dictionaries
// hold and this share 57 (at the cost of 28 phrases the annotation does
// not mark, most of them phrasal verbs still: "pick up", "go out").
constexpr float kParticleShare = 0.05f;
bool IsParticle(const AnalysedToken& token) {
    return token.use.xpos == "RP" || token.particle >= kParticleShare;
}
bool IsAdverb(const AnalysedToken& token) {
    return token.use.xpos == "RB" || token.use.cls == WordClass::Adverb;
}

// Nouns of a way or a slope: after them a particle heads the phrase of a
// place ("looked up the street", "ran down the hill"), not a phrasal verb
// ("looked up the word"), whatever the tagger says of it.
bool IsPathNoun(const std::string& word) {
    static constexpr std::string_view kNouns[] = {
        "aisle",     "alley",    "avenue",   "bank",     "block",    "boulevard", "bridge",
        "canyon",    "coast",    "corridor", "creek",    "driveway", "escalator", "field",
        "hall",      "hallway",  "highway",  "hill",     "hillside", "lane",      "ladder",
        "mountain",  "passage",  "path",     "pavement", "pole",     "ramp",      "river",
        "road",      "rope",     "shore",    "sidewalk", "slope",    "stair",     "stairs",
        "staircase", "stairway", "steps",    "stream",   "street",   "track",     "trail",
        "tree",      "tunnel",   "valley",   "wall",     "way",      "road"};
    return std::find(std::begin(kNouns), std::end(kNouns), word) != std::end(kNouns);
}

// Whether the words after a particle at index p open the phrase of a way:
// a determiner or a possessive, maybe an adjective, then a path noun.
bool OpensPlace(const std::vector<AnalysedToken>& tokens, const std::vector<std::string>& words,
                size_t p) {
    size_t k = p + 1;
    while (k < tokens.size() && k <= p + 3 &&
           (tokens[k].use.cls == WordClass::Determiner || tokens[k].use.xpos == "PRP$" ||
            tokens[k].use.cls == WordClass::Adjective))
        ++k;
    return k > p + 1 && k < tokens.size() && IsPathNoun(words[k]);
}

// The token's text in lower case when it is a word of letters (a phrase's
// part); empty otherwise.
std::string WordOf(std::string_view sentence, const AnalysedToken& token) {
    assert(token.begin <= token.end && token.end <= sentence.size());
    const std::string_view text = sentence.substr(token.begin, token.end - token.begin);
    return IsLetterWord(text) ? AsciiLower(text) : std::string();
}

}  // namespace

std::vector<std::string> VerbBaseForms(const std::string& word, std::string_view xpos) {
    std::vector<std::string> bases;
    if (!IsInflectedTag(xpos)) AddOnce(bases, word);
    const auto [first, last] = IrregularBases().equal_range(word);
    for (auto it = first; it != last; ++it) AddOnce(bases, it->second);
    for (std::string& base : RegularBaseForms(word, xpos)) AddOnce(bases, std::move(base));
    AddOnce(bases, word);
    return bases;
}

std::vector<std::string> PhraseCandidates(std::string_view sentence,
                                          const std::vector<AnalysedToken>& tokens, size_t clicked,
                                          const std::vector<std::string>& verbBases) {
    std::vector<std::string> candidates;
    if (clicked >= tokens.size()) return candidates;
    std::vector<std::string> words;
    words.reserve(tokens.size());
    for (const AnalysedToken& token : tokens) words.push_back(WordOf(sentence, token));
    if (words[clicked].empty()) return candidates;

    // Every verb whose phrase could hold the clicked token: the token itself
    // or one at most kMaxWordsBetween + 1 words before it.
    const size_t reach = kMaxWordsBetween + 1;
    const size_t firstVerb = clicked > reach ? clicked - reach : 0;
    for (size_t v = clicked + 1; v-- > firstVerb;) {
        if (!IsVerb(tokens[v]) || words[v].empty()) continue;
        std::vector<std::string> bases =
            v == clicked && !verbBases.empty() ? verbBases : std::vector<std::string>();
        for (std::string& base : VerbBaseForms(words[v], tokens[v].use.xpos))
            AddOnce(bases, std::move(base));

        // In one piece: the verb and the next words, the first of them a
        // particle (or an adverb when more words follow: "look forward to").
        size_t end = v + 1;
        while (end < tokens.size() && end - v <= kMaxWordsAfter && !words[end].empty()) ++end;
        for (size_t last = end; last-- > v + 1;) {
            if (clicked > last) break;
            const bool opens =
                IsParticle(tokens[v + 1]) || (last > v + 1 && IsAdverb(tokens[v + 1]));
            if (!opens || (last == v + 1 && OpensPlace(tokens, words, v + 1))) continue;
            std::string rest;
            for (size_t k = v + 1; k <= last; ++k) rest += " " + words[k];
            for (const std::string& base : bases) AddOnce(candidates, base + rest);
        }

        // Apart: the verb, up to three words that are no verb, the particle.
        for (size_t p = v + 2; p < tokens.size() && p <= v + reach; ++p) {
            if (words[p].empty()) break;
            if (IsVerb(tokens[p - 1]) && p - 1 != v) break;
            if (!IsParticle(tokens[p])) continue;
            if (clicked != v && clicked != p) continue;
            for (const std::string& base : bases) AddOnce(candidates, base + " " + words[p]);
        }
    }
    return candidates;
}

}  // namespace yomitor::sense
