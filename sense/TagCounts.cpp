// The built-in table of WordNet's tag counts, sorted by lemma.
#include "sense/TagCounts.h"

#include <algorithm>
#include <string>

#include "sense/Words.h"

namespace yomitor::sense {
namespace {

// Finds a lemma's row by binary search in a table built into the program and hands its four counts
// back by value. The lemma is first brought to the table's spelling, so "Give up" is looked up as
// "give_up". The counts then answer for one word class or for the largest in a set of classes.
struct Row {
    const char* lemma;  // lower case, "_" between words
    std::array<uint32_t, 4> counts;
};

constexpr Row kRows[] = {
#include "sense/WordnetTagCountTable.inc"
};

}  // namespace

uint32_t TagCounts::Of(WordClass cls) const {
    switch (cls) {
        case WordClass::Noun:
            return counts[0];
        case WordClass::Verb:
            return counts[1];
        case WordClass::Adjective:
            return counts[2];
        case WordClass::Adverb:
            return counts[3];
        default:
            return 0;
    }
}

uint32_t TagCounts::OfClasses(ClassSet classes) const {
    uint32_t best = 0;
    for (WordClass cls :
         {WordClass::Noun, WordClass::Verb, WordClass::Adjective, WordClass::Adverb}) {
        if (classes & ClassBit(cls)) best = std::max(best, Of(cls));
    }
    return best;
}

std::optional<TagCounts> WordnetTagCounts(std::string_view lemma) {
    std::string key = AsciiLower(lemma);
    std::replace(key.begin(), key.end(), ' ', '_');
    const auto* end = std::end(kRows);
    // The search compares bytes, so the rows must stand in ascending byte order; one out of place
    // could be missed.
    const auto* found = std::lower_bound(
        std::begin(kRows), end, key,
        [](const Row& row, const std::string& k) { return std::string_view(row.lemma) < k; });
    // The search stops at the first row not below the key, which may be another lemma.
    if (found == end || std::string_view(found->lemma) != key) return std::nullopt;
    return TagCounts{found->counts};
}

}  // namespace yomitor::sense
