// Where the first entry of a result text comes from: the clicked word itself
// (a form row included, being keyed by the word), a candidate of the suffix
// rules, the word without a common prefix, or only the truncation and
// prefix-match fallbacks, a guess that the popup marks as one.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::lookup {

enum class FirstEntryOrigin {
    None,           // empty result
    Word,           // the first headword is the word itself
    Rule,           // a candidate of the suffix rules
    WithoutPrefix,  // the word without "en", "un", "re", "irr" or "dis", or a rule candidate of it
    Guess,          // only the truncation or prefix-match fallbacks found it
};

// The headword of the result's first entry block: its first line.
std::string_view FirstHeadword(std::string_view resultText);

// Classifies the first entry of the result text that LookUpWord gave for the
// word (a to z). It reads the result the way the search made it: the first
// block is the word's own when it was found, else a rule candidate's, and
// only when neither was found a truncation's or a prefix match's; the prefix
// retry runs only when the whole word found nothing and counts as a
// designed derivation, not a guess (its own fallbacks are guesses). Phrases
// put first by the context step ("give up" for a click on "gave") are
// passed over: the first headword of a single word is what counts; and
// where that is no word or candidate, a later block of the word or of a
// candidate (the context step puts a base form the rules miss first:
// "call" before "called") makes the result no guess either.
// Headwords compare without regard to letter case, as the queries do.
FirstEntryOrigin ClassifyFirstEntry(const std::string& word, std::string_view resultText);

// True when the first entry is a guess.
bool IsGuess(const std::string& word, std::string_view resultText);

// The note shown beside a guess, in UTF-8.
inline constexpr const char* kGuessNote = "近い語を表示しています";

}  // namespace yomitor::lookup
