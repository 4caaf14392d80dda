// Fuzz target: the form row line, the suffix rules' candidates, the guess
// classifier and the builder's readers of WordNet files and inflections.
// A parsed line writes back to the same form, base and kind; every rule
// candidate is the word cut by at most six letters with at most three
// added; a result whose first headword is the word is never a guess; the
// readers never take a lemma that is not lower-case letters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "dictionaries/Inflector.h"
#include "dictionaries/WordnetLexicon.h"
#include "fuzz/FuzzChecks.h"
#include "lookup/FormRows.h"
#include "lookup/GuessMark.h"
#include "lookup/SuffixRules.h"

namespace {

using yomitor::fuzz::Check;

bool IsLowerLetters(const std::string& text) {
    for (char c : text)
        if (c < 'a' || c > 'z') return false;
    return true;
}

void CheckLine(const std::string& line) {
    const auto parsed = yomitor::lookup::ParseFormRowLine(line);
    if (!parsed) return;
    Check(!parsed->form.empty() && !parsed->base.empty() && !parsed->kind.empty());
    // The UTF-8 forms of the line write back to themselves.
    for (bool japanese : {true, false}) {
        const std::string again =
            yomitor::lookup::FormatFormRowLine(parsed->form, parsed->base, parsed->kind, japanese);
        const auto reparsed = yomitor::lookup::ParseFormRowLine(again);
        Check(reparsed.has_value());
        Check(reparsed->form == parsed->form && reparsed->base == parsed->base);
    }
}

void CheckWord(const std::string& word, const std::string& result) {
    for (const std::string& candidate : yomitor::lookup::RuleCandidates(word)) {
        Check(candidate.size() + 6 >= word.size() && candidate.size() <= word.size() + 3);
        Check(IsLowerLetters(candidate));
    }
    const std::string own = word + "\r\nentry\r\n\r\n" + result;
    Check(!word.empty() ? !yomitor::lookup::IsGuess(word, own) : true);
    yomitor::lookup::ClassifyFirstEntry(word, result);
    if (word.empty()) return;
    for (auto pos : yomitor::dictionaries::kPartsOfSpeech) {
        for (const auto& inflection : yomitor::dictionaries::RegularInflections(word, pos)) {
            Check(IsLowerLetters(inflection.form));
            Check(inflection.form.size() + 2 >= word.size());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    std::string word = provider.ConsumeRandomLengthString(24);
    for (char& c : word) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
    const std::string text = provider.ConsumeRemainingBytesAsString();
    CheckLine(text);
    CheckWord(word, text);

    yomitor::dictionaries::WordnetLexicon lexicon;
    yomitor::dictionaries::ReadIndexText(text, yomitor::dictionaries::PartOfSpeech::Verb, lexicon);
    yomitor::dictionaries::ReadExceptionText(text, yomitor::dictionaries::PartOfSpeech::Noun,
                                             lexicon);
    yomitor::dictionaries::ReadTagCountText(text, lexicon);
    for (const auto& [lemma, parts] : lexicon.partsOfSpeech)
        Check(IsLowerLetters(lemma) && parts != 0);
    for (const auto& exception : lexicon.exceptions)
        Check(IsLowerLetters(exception.form) && IsLowerLetters(exception.base) &&
              exception.form != exception.base);
    yomitor::dictionaries::ParseIrregularVerbs(text);
    return 0;
}
