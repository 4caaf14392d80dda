// The context step: the sentence analysed, the clicked token's use, the
// entries ordered for it.
#include "sense/ContextStep.h"

#include "sense/ResultEntries.h"
#include "sense/SenseOrder.h"

namespace yomitor::sense {
namespace {

// The token holding the byte at the offset.
const AnalysedToken* TokenAt(const std::vector<AnalysedToken>& tokens, size_t offset) {
    for (const AnalysedToken& token : tokens) {
        if (token.begin <= offset && offset < token.end) return &token;
    }
    return nullptr;
}

}  // namespace

WordClass WordClassOfUpos(std::string_view upos) {
    struct Name {
        std::string_view upos;
        WordClass cls;
    };
    static constexpr Name kNames[] = {
        {"NOUN", WordClass::Noun},          {"VERB", WordClass::Verb},
        {"ADJ", WordClass::Adjective},      {"ADV", WordClass::Adverb},
        {"PROPN", WordClass::ProperNoun},   {"ADP", WordClass::Preposition},
        {"CCONJ", WordClass::Conjunction},  {"SCONJ", WordClass::Conjunction},
        {"PRON", WordClass::Pronoun},       {"DET", WordClass::Determiner},
        {"INTJ", WordClass::Interjection},  {"NUM", WordClass::Numeral},
        {"AUX", WordClass::Auxiliary},      {"PART", WordClass::Particle},
    };
    for (const Name& name : kNames) {
        if (name.upos == upos) return name.cls;
    }
    return WordClass::Other;
}

ContextResult ContextStep::Order(const std::string& designedResult, const std::string& word,
                                 const std::optional<ClickedSentence>& sentence,
                                 const DictionaryChoice& dictionary) const {
    ContextResult out;
    std::vector<Entry> entries = SplitResult(designedResult);
    if (entries.empty()) {
        out.text = designedResult;
        return out;
    }
    std::optional<WordUse> use;
    if (sentence) {
        const std::vector<AnalysedToken> tokens = analysis_.Analyse(sentence->text);
        if (const AnalysedToken* clicked = TokenAt(tokens, sentence->wordOffset)) use = clicked->use;
    }
    OrderedEntries ordered = OrderEntries(std::move(entries), word, use);
    out.text = JoinEntries(ordered.entries);
    if (ordered.orderedFor) out.useNote = UseNote(*ordered.orderedFor, dictionary.englishEnglish);
    return out;
}

}  // namespace yomitor::sense
