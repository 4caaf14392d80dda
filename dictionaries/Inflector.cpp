// English inflection rules and the irregular verb table.
#include "dictionaries/Inflector.h"

#include <algorithm>

#include "dictionaries/IrregularVerbsTable.h"
#include "dictionaries/TextParts.h"

namespace yomitor::dictionaries {
namespace {

struct KindName {
    FormKind kind;
    const char* japanese;
    const char* english;
};
// The order here is the order in which KindNames joins the names, whatever the values of the enum.
// A kind without a row would silently be missing from the text.
constexpr KindName kKindNames[] = {
    {FormKind::PastTense, "過去形", "past tense"},
    {FormKind::PastParticiple, "過去分詞", "past participle"},
    {FormKind::PresentParticiple, "現在分詞", "present participle"},
    {FormKind::ThirdPersonSingular, "三人称単数現在", "third person singular"},
    {FormKind::PresentTense, "現在形", "present tense"},
    {FormKind::Plural, "複数形", "plural"},
    {FormKind::Comparative, "比較級", "comparative"},
    {FormKind::Superlative, "最上級", "superlative"},
};

bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// The letter at i counted from the end (0 = last); '\0' before the start.
char FromEnd(const std::string& word, size_t i) {
    return i < word.size() ? word[word.size() - 1 - i] : '\0';
}

// The length test matters because FromEnd gives '\0' for a one-letter word, which would pass as a
// consonant. "carry" matches, "play" does not.
bool EndsInConsonantY(const std::string& word) {
    return word.size() >= 2 && word.back() == 'y' && !IsVowelLetter(FromEnd(word, 1));
}

// One syllable ending consonant, single vowel, consonant: "stop", "big".
bool DoublesFinalConsonant(const std::string& word) {
    const char last = FromEnd(word, 0), vowel = FromEnd(word, 1), before = FromEnd(word, 2);
    if (word.size() < 3 || IsVowelLetter(last) || last == 'w' || last == 'x' || last == 'y')
        return false;
    // The letter before the vowel must be a consonant, so "rain" with its two vowels is not
    // doubled.
    if (!IsVowelLetter(vowel) || before == '\0' || IsVowelLetter(before)) return false;
    // The syllable count keeps out longer words with the same ending, such as "visit".
    return CountSyllables(word) == 1;
}

bool EndsInSilentE(const std::string& word) {
    if (word.size() < 3 || word.back() != 'e') return false;
    const char before = FromEnd(word, 1);
    // After these letters the e stays before "-ing": "seeing", "dyeing", "hoeing". Words of two
    // letters are refused above, which gives "being".
    return before != 'e' && before != 'y' && before != 'o' && before != 'i';
}

// The base must not be empty, since back() is undefined then; RegularInflections checks this for
// the helpers it calls. The rules give "liked", "carried", "stopped" and "played" in turn.
std::string PastForm(const std::string& base) {
    if (base.back() == 'e') return base + "d";
    if (EndsInConsonantY(base)) return base.substr(0, base.size() - 1) + "ied";
    if (DoublesFinalConsonant(base)) return base + base.back() + "ed";
    return base + "ed";
}

std::string IngForm(const std::string& base) {
    // Handles "die" to "dying"; EndsInSilentE refuses words in "-ie", which would otherwise just
    // get "ing" added.
    if (base.size() >= 3 && base.ends_with("ie")) return base.substr(0, base.size() - 2) + "ying";
    if (EndsInSilentE(base)) return base.substr(0, base.size() - 1) + "ing";
    if (DoublesFinalConsonant(base)) return base + base.back() + "ing";
    return base + "ing";
}

// "er"/"est" added as comparatives are spelled.
std::string Graded(const std::string& base, const std::string& ending) {
    // The ending's own e is dropped, so "large" and "er" give "larger". The rules below give
    // "happier" and "bigger".
    if (base.back() == 'e') return base + ending.substr(1);
    if (EndsInConsonantY(base)) return base.substr(0, base.size() - 1) + "i" + ending;
    if (DoublesFinalConsonant(base)) return base + base.back() + ending;
    return base + ending;
}

bool TakesGrades(const std::string& base) {
    const int syllables = CountSyllables(base);
    return syllables == 1 || (syllables == 2 && base.back() == 'y');
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::string KindNames(KindSet kinds, bool japanese) {
    std::string names;
    for (const KindName& name : kKindNames) {
        if (!(kinds & KindBit(name.kind))) continue;
        if (!names.empty()) names += japanese ? "・" : ", ";
        names += japanese ? name.japanese : name.english;
    }
    return names;
}

int CountSyllables(std::string_view word) {
    int groups = 0;
    bool inVowels = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        // A y counts only after a consonant: "happy" has two groups, but the y in "play" follows a
        // vowel and adds none. That y also ends the group, so the e in "player" starts a second
        // one.
        const bool vowel = IsVowelLetter(c) || (c == 'y' && i > 0 && !inVowels);
        if (vowel && !inVowels) ++groups;
        inVowels = vowel;
    }
    // "make" has two groups and loses one for its final e, while "table" keeps both because its
    // "-le" is spoken. A word with a single group, like "the", is never reduced.
    if (groups > 1 && word.size() > 2 && word.back() == 'e' && !word.ends_with("le") &&
        !IsVowelLetter(word[word.size() - 2]))
        --groups;
    // A word without vowel letters still counts as one syllable.
    return std::max(groups, 1);
}

std::string WithSEnding(const std::string& base) {
    if (base.ends_with("s") || base.ends_with("x") || base.ends_with("z") || base.ends_with("ch") ||
        base.ends_with("sh"))
        return base + "es";
    if (EndsInConsonantY(base)) return base.substr(0, base.size() - 1) + "ies";
    // "hero" becomes "heroes", while "radio", with a vowel before the o, gets a plain "s".
    if (base.back() == 'o' && !IsVowelLetter(FromEnd(base, 1))) return base + "es";
    return base + "s";
}

std::vector<Inflection> RegularInflections(const std::string& base, PartOfSpeech pos) {
    if (base.empty()) return {};
    switch (pos) {
        case PartOfSpeech::Noun: {
            std::vector<Inflection> forms{{WithSEnding(base), FormKind::Plural}};
            // WithSEnding has already given the "-oes" form, so this adds the "-os" one: "photo"
            // yields both "photoes" and "photos".
            if (base.back() == 'o' && !IsVowelLetter(FromEnd(base, 1)))
                forms.push_back({base + "s", FormKind::Plural});
            return forms;
        }
        case PartOfSpeech::Verb:
            // The "-ed" form is listed twice, once per kind, because an Inflection holds a single
            // kind.
            return {{WithSEnding(base), FormKind::ThirdPersonSingular},
                    {PastForm(base), FormKind::PastTense},
                    {PastForm(base), FormKind::PastParticiple},
                    {IngForm(base), FormKind::PresentParticiple}};
        case PartOfSpeech::Adjective:
            if (!TakesGrades(base)) return {};
            return {{Graded(base, "er"), FormKind::Comparative},
                    {Graded(base, "est"), FormKind::Superlative}};
        case PartOfSpeech::Adverb:
            return {};
    }
    return {};
}

std::map<std::string, IrregularVerb> ParseIrregularVerbs(std::string_view text) {
    std::map<std::string, IrregularVerb> table;
    for (std::string_view line : Split(text, '\n')) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> fields;
        // Columns may be padded with several spaces; the empty fields this produces are dropped
        // before the count is checked.
        for (std::string_view field : Split(line, ' '))
            if (!field.empty()) fields.push_back(field);
        if (fields.size() != 3) continue;
        IrregularVerb verb;
        verb.base = std::string(fields[0]);
        for (std::string_view form : Split(fields[1], '/')) verb.past.emplace_back(form);
        for (std::string_view form : Split(fields[2], '/')) verb.participle.emplace_back(form);
        // A base listed twice keeps its later line. Using verb.base as the key here is fine,
        // because std::move by itself moves nothing and the map copies the key before the
        // assignment takes the contents.
        table[verb.base] = std::move(verb);
    }
    return table;
}

const std::map<std::string, IrregularVerb>& IrregularVerbs() {
    static const std::map<std::string, IrregularVerb> kTable =
        ParseIrregularVerbs(kIrregularVerbsText);
    return kTable;
}

KindSet VerbExceptionKinds(const std::string& form, const std::string& base,
                           const std::map<std::string, IrregularVerb>& table) {
    // The base itself, or a compound whose last part is in the table.
    for (size_t cut = 0; cut < base.size(); ++cut) {
        auto it = table.find(base.substr(cut));
        // The prefix test also ensures that the form is at least cut letters long; substr would
        // throw otherwise.
        if (it == table.end() || !form.starts_with(base.substr(0, cut))) continue;
        const std::string tail = form.substr(cut);
        KindSet kinds = 0;
        if (Contains(it->second.past, tail)) kinds |= KindBit(FormKind::PastTense);
        if (Contains(it->second.participle, tail)) kinds |= KindBit(FormKind::PastParticiple);
        // A table entry that does not list the form does not end the search: "undertaking" finds
        // "take" but matches neither list, and falls through to the "-ing" rule.
        if (kinds != 0) return kinds;
    }
    if (form.ends_with("ing")) return KindBit(FormKind::PresentParticiple);
    if (form == "am" || form == "are") return KindBit(FormKind::PresentTense);
    // "is" and "has" are named because adding an s to "be" or "have" does not produce them.
    if (form == "is" || form == "has" || form == WithSEnding(base))
        return KindBit(FormKind::ThirdPersonSingular);
    // The spelling cannot tell the two kinds apart here, so a form like "admitted" gets both.
    return KindBit(FormKind::PastTense) | KindBit(FormKind::PastParticiple);
}

}  // namespace yomitor::dictionaries
