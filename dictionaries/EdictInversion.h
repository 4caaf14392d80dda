// EDICT turned round: every usable English gloss becomes an English headword
// whose equivalents are the Japanese words that gloss it, ranked so that the
// reader sees the common, ordinary word first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionaries/EdictReader.h"

namespace yomitor::dictionaries {

struct GlossHeadword {
    std::string headword;
    std::string note;     // a parenthesised note taken off ("cable" of "to run (cable)")
    bool exact = false;   // nothing but "to " or an article was taken off
    bool toVerb = false;  // the gloss was a verb's "to ..."
};

// The parts of speech of the English headword a gloss makes, as bits, read
// from its sense's EDICT tags: "to ..." glosses of verb senses are verbs;
// otherwise nouns (n, n-adv, n-t, n-suf, n-pref), adjectives (adj-i,
// adj-na, adj-no, adj-t, adj-pn, adj-f, ...), adverbs (adv, adv-to, n-adv),
// pronouns (pn), conjunctions (conj), interjections (int), numerals (num).
// Expressions (exp) and particles say nothing.
using EnglishClasses = uint8_t;
enum : EnglishClasses {
    kEnglishNoun = 1,
    kEnglishVerb = 2,
    kEnglishAdjective = 4,
    kEnglishAdverb = 8,
    kEnglishPronoun = 16,
    kEnglishConjunction = 32,
    kEnglishInterjection = 64,
    kEnglishNumeral = 128,
};
EnglishClasses ClassesOfSenseTags(const std::vector<std::string>& tags, bool toVerb);

// The heading names of the classes, FreeDict's way: "n", "v", "adj, adv".
std::string ClassNames(EnglishClasses classes);

// The English headword a gloss stands for: "to " taken off verbs, leading
// and trailing parenthesised notes and a leading article taken off. Glosses
// that make no good headword give nothing: a note in the middle, characters
// other than ASCII letters, digits, space, hyphen, apostrophe and period,
// more than four words or more than 32 bytes.
std::optional<GlossHeadword> GlossToHeadword(std::string_view gloss, bool verb);

struct JapaneseEquivalent {
    uint32_t entry = 0;  // index into the entries the inversion was made from
    std::string note;
    bool common = false;
    bool noise = false;  // child language, onomatopoeia, archaic, dialect, odd spelling
    bool exact = false;
    bool kanji = false;          // the written form holds more than kana
    uint16_t sense = 0;          // 0 for the first sense
    uint16_t position = 0;       // the gloss's place within its sense
    uint16_t senseGlosses = 0;   // how many glosses that sense has
    EnglishClasses classes = 0;  // what the English headword is in this sense
};

using EdictInversion = std::unordered_map<std::string, std::vector<JapaneseEquivalent>>;

// Every headword GlossToHeadword finds, with each entry that glosses it
// (once per entry: the best-placed gloss wins). Headwords keep their case.
EdictInversion InvertEdict(const std::vector<EdictEntry>& entries);

// The equivalents to show, best first: common before the rest, then earlier
// senses, exact glosses, earlier glosses, kanji forms before kana-only
// ones, senses with fewer glosses, file order last. One per reading, and no
// kana-only word whose sense has the same glosses as one already chosen:
// spelling variants share the reading or the glosses.
// Noise is dropped when anything else is left or when another source already
// has the headword. At most cap equivalents.
std::vector<JapaneseEquivalent> ChooseEquivalents(std::vector<JapaneseEquivalent> candidates,
                                                  const std::vector<EdictEntry>& entries,
                                                  bool otherSourceHasHeadword, size_t cap);

// "走る [はしる]", "すし", "引っ張る [ひっぱる] (cable)".
std::string FormatEquivalent(const JapaneseEquivalent& equivalent,
                             const std::vector<EdictEntry>& entries);

}  // namespace yomitor::dictionaries
