// The heteronyms' table and CMUdict's rows by use.
#include "wordfacts/Pronunciations.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "wordfacts/Arpabet.h"

namespace yomitor::wordfacts {
namespace {

struct HeteronymUse {
    std::initializer_list<TagUse> uses;
    const char* ipa;
};
struct Heteronym {
    const char* word;
    std::initializer_list<HeteronymUse> uses;  // the most common first
};

using enum TagUse;
// Written in the style of PhonesToIpa, so that a heteronym reads like every
// other word. A noun "lead" is the front place as often as the metal, and
// a noun "tear" the drop as often as the rip: the noun shows both.
const std::array<Heteronym, 10> kHeteronyms = {{
    {"close", {{{Verb, PastVerb, Noun}, "kloʊz"}, {{Adjective, Adverb}, "kloʊs"}}},
    {"does", {{{Verb}, "dʌz"}, {{Noun}, "doʊz"}}},  // CMUdict has only the deer
    {"lead", {{{Verb}, "liːd"}, {{Noun}, "liːd, lɛd"}, {{PastVerb}, "lɛd"}}},
    {"live", {{{Verb, PastVerb}, "lɪv"}, {{Adjective, Adverb}, "laɪv"}}},
    {"present", {{{Noun, Adjective}, "ˈprɛzənt"}, {{Verb, PastVerb}, "prɪˈzɛnt"}}},
    {"read", {{{Verb, Noun}, "riːd"}, {{PastVerb}, "rɛd"}}},
    {"record", {{{Noun, Adjective}, "ˈrɛkɚd"}, {{Verb, PastVerb}, "rɪˈkɔːrd"}}},
    {"tear", {{{Noun}, "tɪr, tɛr"}, {{Verb, PastVerb}, "tɛr"}}},
    {"use", {{{Noun}, "juːs"}, {{Verb, PastVerb}, "juːz"}}},
    {"wind", {{{Noun}, "wɪnd"}, {{Verb, PastVerb}, "waɪnd"}}},
}};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Festival's part-of-speech names for the uses a CMUdict row is for.
bool RowIsFor(std::string_view partOfSpeech, TagUse use) {
    switch (use) {
        case Noun:
            return partOfSpeech == "n";
        case Verb:
        case PastVerb:
            return partOfSpeech == "v";
        case Adjective:
        case Adverb:
            return partOfSpeech == "j";
        case Unknown:
            return false;
    }
    return false;
}

}  // namespace

TagUse UseOfTag(std::string_view tag) {
    if (tag == "VBD" || tag == "VBN") return PastVerb;
    if (tag == "VB" || tag == "VBP" || tag == "VBZ" || tag == "VBG") return Verb;
    if (tag == "NN" || tag == "NNS") return Noun;
    if (StartsWith(tag, "JJ")) return Adjective;
    if (tag == "RB" || tag == "RBR" || tag == "RBS") return Adverb;
    return Unknown;
}

std::optional<std::string> HeteronymIpa(std::string_view word, TagUse use) {
    for (const Heteronym& heteronym : kHeteronyms) {
        if (word != heteronym.word) continue;
        for (const HeteronymUse& candidate : heteronym.uses)
            for (TagUse each : candidate.uses)
                if (each == use) return std::string(candidate.ipa);
        // Not decided by the use: every pronunciation, each once.
        std::vector<std::string_view> distinct;
        for (const HeteronymUse& candidate : heteronym.uses) {
            std::string_view ipa = candidate.ipa;
            while (!ipa.empty()) {
                const size_t comma = ipa.find(", ");
                const std::string_view one = ipa.substr(0, comma);
                if (std::find(distinct.begin(), distinct.end(), one) == distinct.end())
                    distinct.push_back(one);
                ipa = comma == std::string_view::npos ? std::string_view() : ipa.substr(comma + 2);
            }
        }
        std::string all;
        for (std::string_view one : distinct) (all += all.empty() ? "" : ", ") += one;
        return all;
    }
    return std::nullopt;
}

std::optional<std::string> PronunciationTable::Ipa(std::string_view word, TagUse use) const {
    std::optional<Phones> first;
    for (std::string_view row : rows_.Rows(word)) {
        std::optional<Phones> phones = ParsePhones(SortedTable::Field(row, 2));
        if (!phones) continue;
        if (RowIsFor(SortedTable::Field(row, 1), use)) return PhonesToIpa(*phones);
        if (!first) first = std::move(phones);
    }
    if (!first) return std::nullopt;
    return PhonesToIpa(*first);
}

}  // namespace yomitor::wordfacts
