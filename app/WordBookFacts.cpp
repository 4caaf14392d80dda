// The word book's band and IPA columns.
#include "app/WordBookFacts.h"

#include <cstdio>

namespace yomitor::app {
namespace {

// Works out the frequency and IPA fields of a word book entry. The returned function finds the
// word's offset in the stored sentence, takes the tag of the token covering that offset, and
// passes it with the word and its result to the facts source. Without a facts source or a word,
// both fields stay empty.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The Penn tag of the word at offset in the sentence; empty when untagged.
std::string TagAt(const sense::SentenceAnalysis& analysis, const std::string& sentence,
                  size_t offset) {
    for (const sense::AnalysedToken& token : analysis.Analyse(sentence, offset))
        if (token.begin <= offset && offset < token.end) return token.use.xpos;
    return {};
}

}  // namespace

size_t WordOffsetInSentence(const std::string& sentence, const std::string& word) {
    if (word.empty()) return std::string::npos;
    // The sum on the left avoids an unsigned subtraction, which would wrap for a word longer than
    // its sentence.
    for (size_t i = 0; i + word.size() <= sentence.size(); ++i) {
        // A match may not begin inside a longer word: for "art" in "Start art", index 2 is skipped
        // because a letter precedes it, and 6 is returned.
        if (i > 0 && IsAsciiLetter(sentence[i - 1])) continue;
        size_t k = 0;
        while (k < word.size() && Lower(sentence[i + k]) == Lower(word[k])) ++k;
        if (k == word.size() && (i + k == sentence.size() || !IsAsciiLetter(sentence[i + k])))
            return i;
    }
    return std::string::npos;
}

std::string FrequencyField(const wordfacts::WordFacts& facts) {
    // Without stars the field is empty even when a Zipf value exists.
    if (facts.stars.empty() || !facts.zipf) return facts.stars;
    char zipf[16];
    std::snprintf(zipf, sizeof zipf, " %.1f", *facts.zipf);
    return facts.stars + zipf;
}

history::WordBookFactsOf MakeWordBookFacts(
    std::shared_ptr<wordfacts::WordFactsSource> facts,
    std::shared_ptr<const sense::SentenceAnalysis> analysis) {
    // The function holds both shared pointers, so the tables and the tagger live at least as long
    // as it does.
    return [facts = std::move(facts), analysis = std::move(analysis)](
               const history::WordBookEntry& entry) -> history::WordBookFacts {
        if (!facts || entry.word.empty()) return {};
        std::string tag;
        if (analysis && !entry.sentence.empty()) {
            // The clicked occurrence where the word book kept it, else the first.
            const size_t offset = entry.wordOffset < entry.sentence.size()
                                      ? entry.wordOffset
                                      : WordOffsetInSentence(entry.sentence, entry.word);
            if (offset != std::string::npos) tag = TagAt(*analysis, entry.sentence, offset);
        }
        // The tag is still empty here when there is no analysis, no sentence or no occurrence; the
        // facts are looked up all the same.
        const wordfacts::WordFacts shown = facts->FactsOf(entry.word, entry.result, tag);
        return {FrequencyField(shown), wordfacts::SlashedIpa(shown.ipa)};
    };
}

}  // namespace yomitor::app
