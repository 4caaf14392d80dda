// How often WordNet's tagged texts met a lemma as a noun, a verb, an
// adjective and an adverb (WordNet 3.0's cntlist.rev, built in): the order
// of an entry's blocks when there is no sentence to go by ("take" is met
// as a verb far more often than as a noun).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sense/ResultEntries.h"

namespace yomitor::sense {

struct TagCounts {
    std::array<uint32_t, 4> counts{};  // noun, verb, adjective, adverb

    // The count of an open class; 0 for every other class.
    uint32_t Of(WordClass cls) const;
    // The count of the block's classes (the largest of them).
    uint32_t OfClasses(ClassSet classes) const;
};

// The counts of a lemma, letter case aside; a multi-word lemma is written
// with spaces ("give up"). Nothing when WordNet's texts never met it.
std::optional<TagCounts> WordnetTagCounts(std::string_view lemma);

}  // namespace yomitor::sense
