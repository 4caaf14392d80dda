// Classifying a result's first entry by the candidates the search tried.
#include "lookup/GuessMark.h"

#include <algorithm>
#include <vector>

#include "lookup/LookupDriver.h"
#include "lookup/SuffixRules.h"

namespace yomitor::lookup {
namespace {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The word itself or one of its rule candidates.
bool IsWordOrCandidate(const std::string& word, const std::string& headword) {
    if (headword == word) return true;
    const std::vector<std::string> candidates = RuleCandidates(word);
    return std::find(candidates.begin(), candidates.end(), headword) != candidates.end();
}

}  // namespace

std::string_view FirstHeadword(std::string_view resultText) {
    return resultText.substr(0, resultText.find("\r\n"));
}

namespace {

// The headword of the first block that is no phrase: the context step puts
// the phrase a clicked word forms ("give up" for "gave" in "gave it up")
// before the word's own entries, and the phrase is no near word. A result
// of phrases only gives its first headword.
std::string_view FirstSingleWordHeadword(std::string_view resultText) {
    size_t start = 0;
    while (start < resultText.size()) {
        const std::string_view headword = FirstHeadword(resultText.substr(start));
        if (headword.find(' ') == std::string_view::npos) return headword;
        const size_t end = resultText.find("\r\n\r\n", start);
        if (end == std::string_view::npos) break;
        start = end + 4;
    }
    return FirstHeadword(resultText);
}

// Where one headword comes from for the word.
FirstEntryOrigin OriginOf(const std::string& word, const std::string& headword) {
    if (headword == word) return FirstEntryOrigin::Word;
    if (IsWordOrCandidate(word, headword)) return FirstEntryOrigin::Rule;
    const std::string rest = WordWithoutPrefix(word);
    if (!rest.empty() && IsWordOrCandidate(rest, headword)) return FirstEntryOrigin::WithoutPrefix;
    return FirstEntryOrigin::Guess;
}

}  // namespace

FirstEntryOrigin ClassifyFirstEntry(const std::string& word, std::string_view resultText) {
    if (resultText.empty()) return FirstEntryOrigin::None;
    const FirstEntryOrigin first = OriginOf(word, AsciiLower(FirstSingleWordHeadword(resultText)));
    if (first != FirstEntryOrigin::Guess) return first;
    // The context step may put a base form the rules miss before the
    // word's own entries ("call" before "called"): a result that holds the
    // word itself, or a rule's candidate, anywhere shows more than a near
    // word. LookUpWord's own results never do (its fallbacks run only when
    // neither was found), so for them this is the first block's origin.
    FirstEntryOrigin best = FirstEntryOrigin::Guess;
    size_t start = 0;
    while (start < resultText.size()) {
        const std::string headword = AsciiLower(FirstHeadword(resultText.substr(start)));
        const FirstEntryOrigin origin = OriginOf(word, headword);
        if (origin != FirstEntryOrigin::Guess && (best == FirstEntryOrigin::Guess || origin < best))
            best = origin;
        const size_t end = resultText.find("\r\n\r\n", start);
        if (end == std::string_view::npos) break;
        start = end + 4;
    }
    return best;
}

bool IsGuess(const std::string& word, std::string_view resultText) {
    return ClassifyFirstEntry(word, resultText) == FirstEntryOrigin::Guess;
}

}  // namespace yomitor::lookup
