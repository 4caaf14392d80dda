// The context step: the sentence analysed, the clicked token's use, the
// dictionary asked once for the phrases around it and the base forms the
// result lacks, the entries ordered for that use.
#include "sense/ContextStep.h"

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "lookup/EntryQueries.h"
#include "sense/Phrases.h"
#include "sense/ResultEntries.h"
#include "sense/SenseOrder.h"
#include "sense/Words.h"
#include "storage/Database.h"
#include "storage/HeadwordRows.h"

namespace yomitor::sense {
namespace {

// The index of the token holding the byte at the offset; tokens.size()
// when none does.
size_t TokenAt(const std::vector<AnalysedToken>& tokens, size_t offset) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].begin <= offset && offset < tokens[i].end) return i;
    }
    return tokens.size();
}

// The entries of the rows whose headword is the text, in the rows' order.
std::vector<Entry> EntriesOf(const std::vector<storage::HeadwordRow>& rows, const std::string& text) {
    std::vector<Entry> entries;
    for (const storage::HeadwordRow& row : rows) {
        if (!EqualsIgnoringAsciiCase(row.headword, text)) continue;
        std::vector<Entry> parsed = SplitResult(lookup::EntryBlock(row.headword, row.entryText));
        for (Entry& entry : parsed) entries.push_back(std::move(entry));
    }
    return entries;
}

// Asks the chosen dictionary for the headwords in one statement. Nothing
// when there is nothing to ask or the file cannot be opened (the lookup
// has then reported it already); a failing statement raises.
std::vector<storage::HeadwordRow> AskDictionary(const std::string& path,
                                                const std::vector<std::string>& headwords) {
    if (headwords.empty() || !files::FileSystemObject().FileExists(path)) return {};
    storage::Connection connection;
    try {
        connection.OpenForReading(storage::ConnectionString(path));
    } catch (const ComponentError&) {
        return {};
    }
    std::vector<storage::HeadwordRow> rows = storage::RowsOfHeadwords(connection, headwords);
    connection.Close();
    return rows;
}

}  // namespace

WordClass WordClassOfUpos(std::string_view upos) {
    struct Name {
        std::string_view upos;
        WordClass cls;
    };
    static constexpr Name kNames[] = {
        {"NOUN", WordClass::Noun},         {"VERB", WordClass::Verb},
        {"ADJ", WordClass::Adjective},     {"ADV", WordClass::Adverb},
        {"PROPN", WordClass::ProperNoun},  {"ADP", WordClass::Preposition},
        {"CCONJ", WordClass::Conjunction}, {"SCONJ", WordClass::Conjunction},
        {"PRON", WordClass::Pronoun},      {"DET", WordClass::Determiner},
        {"INTJ", WordClass::Interjection}, {"NUM", WordClass::Numeral},
        {"AUX", WordClass::Auxiliary},     {"PART", WordClass::Particle},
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
    if (entries.empty() && !designedResult.empty()) {
        out.text = designedResult;  // no run of entry blocks: shown as it is
        return out;
    }
    std::optional<WordUse> use;
    std::vector<std::string> phrases;
    if (sentence) {
        const std::vector<AnalysedToken> tokens = analysis_.Analyse(sentence->text);
        const size_t clicked = TokenAt(tokens, sentence->wordOffset);
        if (clicked < tokens.size()) {
            use = tokens[clicked].use;
            phrases = PhraseCandidates(sentence->text, tokens, clicked, FormRowBases(entries, word));
        }
    }
    const std::vector<std::string> bases = MissingBaseForms(entries, word, use);

    std::vector<std::string> asked = phrases;
    asked.insert(asked.end(), bases.begin(), bases.end());
    if (asked.size() > storage::kMaxHeadwordsAsked) asked.resize(storage::kMaxHeadwordsAsked);
    const std::string& path =
        dictionary.englishEnglish ? dictionary.englishEnglishPath : dictionary.englishJapanesePath;
    const std::vector<storage::HeadwordRow> rows = AskDictionary(path, asked);

    std::vector<Entry> phraseEntries;
    for (const std::string& phrase : phrases) {
        for (Entry& entry : EntriesOf(rows, phrase)) phraseEntries.push_back(std::move(entry));
    }
    for (const std::string& base : bases) {
        for (Entry& entry : EntriesOf(rows, base)) entries.push_back(std::move(entry));
    }
    if (entries.empty() && phraseEntries.empty()) return out;

    OrderedEntries ordered = OrderEntries(std::move(entries), word, use, std::move(phraseEntries));
    out.text = JoinEntries(ordered.entries);
    if (ordered.phraseFirst) {
        out.useNote = PhraseNote(dictionary.englishEnglish);
    } else if (ordered.orderedFor) {
        out.useNote = UseNote(*ordered.orderedFor, dictionary.englishEnglish);
    }
    return out;
}

}  // namespace yomitor::sense
