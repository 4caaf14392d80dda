// A result text read back into its entries, and each entry's text into the
// blocks the dictionaries write: FreeDict's part-of-speech headings ("[v]
// /teɪk/" and the senses under it), the function word's one line ("[det,
// pron] これ, この"), the "EDICT:" part with its own headings, WordNet's
// "n 1:", "v 1:", "adj 1:", "adv 1:" blocks, and a form row's opening line.
// The context step reorders these pieces; joined again in any order they
// hold exactly the bytes they were cut from, so no entry's text changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/FormRows.h"

namespace yomitor::sense {

// The parts of speech a block can be written for, as bits.
enum class WordClass : uint8_t {
    Noun,
    Verb,
    Adjective,
    Adverb,
    ProperNoun,
    Preposition,
    Conjunction,
    Pronoun,
    Determiner,
    Interjection,
    Numeral,
    Auxiliary,
    Particle,
    Affix,  // FreeDict's "[suffix]", "[prefix]"
    Other,  // punctuation, symbols, anything else: no block is written for it
};
using ClassSet = uint16_t;
constexpr ClassSet ClassBit(WordClass c) {
    return static_cast<ClassSet>(1u << static_cast<int>(c));
}
inline constexpr ClassSet kOpenClasses = ClassBit(WordClass::Noun) | ClassBit(WordClass::Verb) |
                                         ClassBit(WordClass::Adjective) |
                                         ClassBit(WordClass::Adverb);

// The classes a heading's names stand for ("n", "v", "adj", "adv", "pn",
// "prep", "det, pron", ...); 0 for names it does not know.
ClassSet ClassesOfNames(std::string_view names);

// One block of an entry: whole lines without their line ends (entries end
// their lines with CR LF; a lone LF stays inside its line).
struct Block {
    std::vector<std::string> lines;
    ClassSet classes = 0;  // 0: written for no known part of speech
};

// The EDICT part of an English-Japanese entry: its "EDICT:" heading line
// (empty for a row that has EDICT text only) and its blocks, which stay
// together below the heading.
struct EdictPart {
    std::string heading;
    std::vector<Block> blocks;
};

// One entry block of a result: headword line and entry text.
struct Entry {
    std::string headword;
    std::optional<lookup::FormOfLine> formOf;  // a form row's first line, when it is one
    std::string lead;                          // the form row's line
    std::vector<Block> blocks;                 // the entry's own blocks, in order
    std::optional<EdictPart> edict;            // after the blocks, to the entry's end
    bool edictFirst = false;                   // the EDICT part shown before the blocks

    // Every class some block of the entry is written for.
    ClassSet Classes() const;
    // The entry block again: headword, CR LF, the pieces in their order,
    // CR LF CR LF.
    std::string Text() const;
    // The entry's text without its headword line (what the row holds).
    std::string Body() const;
};

// The entry blocks of a result text, in order. A result is a run of blocks
// "headword CR LF text CR LF CR LF"; the shipped dictionaries never hold an
// empty line inside an entry, so each empty line ends one. Text that is no
// such run (a result from elsewhere) gives nothing; joining the entries'
// Text() gives the result back byte for byte otherwise.
std::vector<Entry> SplitResult(std::string_view result);

// One entry's text (without its headword) cut into its pieces.
Entry ParseEntry(std::string headword, std::string_view body);

// The entries joined again as a result text.
std::string JoinEntries(const std::vector<Entry>& entries);

}  // namespace yomitor::sense
