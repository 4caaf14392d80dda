// What the form rows need from WordNet's database files (Debian package
// wordnet-base, /usr/share/wordnet): the parts of speech of every lemma
// (index.noun, index.verb, index.adj, index.adv), the irregular forms of the
// exception lists (noun.exc, verb.exc, adj.exc, adv.exc: "took take",
// "better good well") and how often each lemma was met in WordNet's tagged
// texts (cntlist.rev), which ranks a form's bases.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::dictionaries {

enum class PartOfSpeech : uint8_t { Noun, Verb, Adjective, Adverb };
inline constexpr PartOfSpeech kPartsOfSpeech[] = {PartOfSpeech::Noun, PartOfSpeech::Verb,
                                                  PartOfSpeech::Adjective, PartOfSpeech::Adverb};

// A set of parts of speech as bits.
using PosSet = uint8_t;
constexpr PosSet PosBit(PartOfSpeech pos) {
    return static_cast<PosSet>(1u << static_cast<int>(pos));
}

struct ExceptionForm {
    std::string form;  // "took"
    std::string base;  // "take"
    PartOfSpeech pos;
};

// How WordNet spells a lemma in each of its senses, per part of speech in
// sense order: "tell" is "Tell" in its one noun sense (William Tell) and
// "tell" in its eight verb senses.
using SenseSpellings = std::map<PartOfSpeech, std::vector<std::string>>;

struct WordnetLexicon {
    std::map<std::string, PosSet> partsOfSpeech;  // single-word lemmas only
    // Lemmas (lower case, words apart by spaces) spelled with a capital in
    // some sense; the others are spelled as their key in every sense.
    std::map<std::string, SenseSpellings> senseSpellings;
    std::vector<ExceptionForm> exceptions;  // in file order, noun, verb, adj, adv
    std::map<std::pair<std::string, PartOfSpeech>, uint32_t> tagCounts;

    uint32_t TagCount(const std::string& lemma, PartOfSpeech pos) const;
    uint32_t TagCount(const std::string& lemma) const;  // over every part of speech
};

// The lemmas of one index file's text with the part of speech; the licence
// lines (which start with spaces) and multi-word lemmas ("take_off") are
// skipped.
void ReadIndexText(std::string_view text, PartOfSpeech pos, WordnetLexicon& lexicon);

// The lines of one exception list: form and one or more bases, words of
// letters only (multi-word and hyphenated entries are skipped, and so is a
// form listed as its own base).
void ReadExceptionText(std::string_view text, PartOfSpeech pos, WordnetLexicon& lexicon);

// cntlist.rev: "lemma%SS:..:.. sense count" lines, summed per lemma and
// part of speech (5, the adjective satellite, counts as an adjective).
void ReadTagCountText(std::string_view text, WordnetLexicon& lexicon);

// The spellings of one part of speech: the data file's synsets give each
// word's letter case, the index file each lemma's synsets in sense order.
// Only lemmas with a capital in some sense are kept.
void ReadSenseSpellings(std::string_view indexText, std::string_view dataText, PartOfSpeech pos,
                        WordnetLexicon& lexicon);

// Every file of the folder; cntlist.rev may be missing (all counts zero),
// and so may the data files (no spellings then).
// Raises ComponentError naming a missing index or exception file.
WordnetLexicon ReadWordnetLexicon(const std::string& folder);

}  // namespace yomitor::dictionaries
