// The order of a result's entries, and of each entry's blocks, for the use
// the sentence makes of the clicked word: the entries of the word's base
// form for that use and those with blocks of its part of speech first, then
// the others in the order they came; inside each entry the blocks of that
// part of speech first. Without a use (no sentence, or the tag unsure and
// no form row to say otherwise) blocks go by how often WordNet's tagged
// texts met each part of speech. Entries and blocks are only moved: each
// entry's lines stay as they were, and an entry shown twice is shown once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sense/ResultEntries.h"

namespace yomitor::sense {

// How the sentence uses the clicked word, as the tagger saw it.
struct WordUse {
    WordClass cls = WordClass::Noun;  // the part of speech
    std::string xpos;                 // the Penn tag: "VBD", "NNS", "JJ", ...
    float confidence = 1;             // 0..1
};

// Below this confidence a tag does not order the senses by itself (tuned on
// the development part of the annotated data: 0.3 to 0.7 give the same
// figures within 0.2 points, 0.85 loses half a point).
inline constexpr float kSureUse = 0.5f;

struct OrderedEntries {
    std::vector<Entry> entries;
    // The part of speech the blocks were ordered for, when the first entry
    // has a block of it; nothing when the order is the one without context.
    std::optional<WordClass> orderedFor;
    bool phraseFirst = false;  // a phrase's entry comes first
};

// Orders the entries LookUpWord found for the word (lower-case a to z).
// use: the tagged use, nothing when there is no sentence. phrases: entries
// of phrases the word forms in its sentence, shown before all others with
// their verb blocks first.
OrderedEntries OrderEntries(std::vector<Entry> entries, const std::string& word,
                            const std::optional<WordUse>& use, std::vector<Entry> phrases = {});

// The base forms the tagged use gives the word ("call" for "called" as a
// verb in the past) when no entry of the result is one of them: the
// dictionary is asked for them, as the suffix rules miss some ("called"
// tries "cal"). Nothing for a word used in its base form or an unsure tag.
std::vector<std::string> MissingBaseForms(const std::vector<Entry>& entries,
                                          const std::string& word,
                                          const std::optional<WordUse>& use);

// Whether an entry of the result is the word's base form under a sure
// inflected use: "address" for "addressed" as a participle, which the
// suffix rules reach only as a near word.
bool HoldsBaseForm(const std::vector<Entry>& entries, const std::string& word,
                   const std::optional<WordUse>& use);

// The bases the word's own form rows in the result name ("take" for the
// "took → take（過去形）" row of "took").
std::vector<std::string> FormRowBases(const std::vector<Entry>& entries, const std::string& word);

// The short line shown beside the entries: "動詞として" (English-Japanese,
// UTF-8) or "as a verb" (English-English); empty for a class it does not name.
std::string UseNote(WordClass cls, bool englishEnglish);
// The line for a phrase shown first: "熟語として" / "as a phrase".
std::string PhraseNote(bool englishEnglish);

}  // namespace yomitor::sense
