// English inflection for the form rows: the kinds of form with their names
// in Japanese and English, the regular forms of a base by part of speech
// (plural, third person singular, -ed, -ing, comparative and superlative,
// with the spelling rules for -e, consonant + y, sibilants and doubled final
// consonants), and the principal parts of irregular verbs from our table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/WordnetLexicon.h"

namespace yomitor::dictionaries {

enum class FormKind : uint8_t {
    PastTense,
    PastParticiple,
    PresentParticiple,
    ThirdPersonSingular,
    PresentTense,  // "am", "are"
    Plural,
    Comparative,
    Superlative,
};

using KindSet = uint16_t;
constexpr KindSet KindBit(FormKind kind) {
    return static_cast<KindSet>(1u << static_cast<int>(kind));
}

// The kinds in a fixed order joined by "・" ("過去形・過去分詞") or ", "
// ("past tense, past participle").
std::string KindNames(KindSet kinds, bool japanese);

struct Inflection {
    std::string form;
    FormKind kind;
};

// Syllables counted as groups of vowel letters (y after a consonant
// counting), a silent final e taken off; at least 1.
int CountSyllables(std::string_view word);

// The regular forms of a lower-case base: nouns a plural (after a consonant
// + o both "-os" and "-oes"), verbs the third person singular, one "-ed"
// form for past tense and past participle, and "-ing"; adjectives of one
// syllable, or of two ending in y, the comparative and superlative. The
// final consonant is doubled after a single vowel in one syllable ("stop",
// "big"), never after w, x or y; longer words that double ("admit") come
// from the exception lists. Adverbs have none.
std::vector<Inflection> RegularInflections(const std::string& base, PartOfSpeech pos);

// "s" or "es" added as the plural and the third person singular are spelled.
std::string WithSEnding(const std::string& base);

struct IrregularVerb {
    std::string base;
    std::vector<std::string> past;
    std::vector<std::string> participle;
};

// The irregular verb table: lines "base past participle" with alternatives
// joined by "/" ("be was/were been"); "#" starts a comment line. Lines of
// another shape are skipped.
std::map<std::string, IrregularVerb> ParseIrregularVerbs(std::string_view text);

// The table that ships in data/irregular-verbs.txt, built into the program.
const std::map<std::string, IrregularVerb>& IrregularVerbs();

// The kinds of a verb form from the exception lists: from the irregular
// table when the base or its last part is there ("undertook" as "took"),
// else by its ending ("-ing", the third person "-s", else past tense and
// past participle).
KindSet VerbExceptionKinds(const std::string& form, const std::string& base,
                           const std::map<std::string, IrregularVerb>& table);

}  // namespace yomitor::dictionaries
