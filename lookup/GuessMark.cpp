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

FirstEntryOrigin ClassifyFirstEntry(const std::string& word, std::string_view resultText) {
    if (resultText.empty()) return FirstEntryOrigin::None;
    const std::string headword = AsciiLower(FirstHeadword(resultText));
    if (headword == word) return FirstEntryOrigin::Word;
    if (IsWordOrCandidate(word, headword)) return FirstEntryOrigin::Rule;
    const std::string rest = WordWithoutPrefix(word);
    if (!rest.empty() && IsWordOrCandidate(rest, headword)) return FirstEntryOrigin::WithoutPrefix;
    return FirstEntryOrigin::Guess;
}

bool IsGuess(const std::string& word, std::string_view resultText) {
    return ClassifyFirstEntry(word, resultText) == FirstEntryOrigin::Guess;
}

}  // namespace yomitor::lookup
