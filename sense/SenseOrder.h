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

// Below this confidence a tag does not order the senses by itself.
inline constexpr float kSureUse = 0.6f;

struct OrderedEntries {
    std::vector<Entry> entries;
    // The part of speech the blocks were ordered for, when the first entry
    // has a block of it; nothing when the order is the one without context.
    std::optional<WordClass> orderedFor;
};

// Orders the entries LookUpWord found for the word (lower-case a to z).
// use: the tagged use, nothing when there is no sentence.
OrderedEntries OrderEntries(std::vector<Entry> entries, const std::string& word,
                            const std::optional<WordUse>& use);

// The short line shown beside the entries: "動詞として" (English-Japanese,
// UTF-8) or "as a verb" (English-English); empty for a class it does not name.
std::string UseNote(WordClass cls, bool englishEnglish);

}  // namespace yomitor::sense
