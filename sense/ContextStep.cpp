// The context step: the sentence analysed, the clicked token's use, the
// dictionary asked once for the phrases around it and the base forms the
// result lacks, the entries ordered for that use.
#include "sense/ContextStep.h"

#include <algorithm>
#include <cassert>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "lookup/EntryQueries.h"
#include "lookup/GuessMark.h"
#include "lookup/LookupDriver.h"
#include "lookup/NameRows.h"
#include "lookup/SuffixRules.h"
#include "sense/Contractions.h"
#include "sense/Phrases.h"
#include "sense/ResultEntries.h"
#include "sense/SenseOrder.h"
#include "sense/Words.h"
#include "storage/Database.h"
#include "storage/HeadwordRows.h"

namespace yomitor::sense {
namespace {

// The line that opens an English-English entry shown in the
// English-Japanese dictionary's result.
constexpr std::string_view kEnglishEnglishMark = "（英英辞典）";

// The index of the token holding the byte at the offset; tokens.size()
// when none does.
size_t TokenAt(const std::vector<AnalysedToken>& tokens, size_t offset) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].begin <= offset && offset < tokens[i].end) return i;
    }
    return tokens.size();
}

std::string_view TokenText(std::string_view sentence, const AnalysedToken& token) {
    assert(token.begin <= token.end && token.end <= sentence.size());
    return sentence.substr(token.begin, token.end - token.begin);
}

// The entries of the rows whose headword is the text, in the rows' order.
std::vector<Entry> EntriesOf(const std::vector<storage::HeadwordRow>& rows,
                             const std::string& text) {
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

// Whether the word clicked at the offset is written with a capital.
bool IsCapitalised(const std::string& sentence, size_t offset) {
    return offset < sentence.size() && sentence[offset] >= 'A' && sentence[offset] <= 'Z';
}

// The name as ENAMDICT spells it: "Starbuck" for "starbuck".
std::string NameSpelling(const std::string& word) {
    std::string name = word;
    if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// The English-English dictionary's entries of the word or its base, each
// marked as from that dictionary; nothing when it too has only a near word.
std::vector<Entry> EnglishEnglishEntries(const std::string& word,
                                         const DictionaryChoice& dictionary) {
    const std::string result = lookup::LookUpWord(word, dictionary.englishJapanesePath,
                                                  dictionary.englishEnglishPath, true, false);
    if (result.empty() || lookup::IsGuess(word, result)) return {};
    std::vector<Entry> entries = SplitResult(result);
    if (entries.empty()) return {};
    // The first headword's entries: the word's own, or its base's.
    const std::string first = entries.front().headword;
    std::vector<Entry> shown;
    for (Entry& entry : entries) {
        if (!EqualsIgnoringAsciiCase(entry.headword, first)) break;
        shown.push_back(
            ParseEntry(entry.headword, std::string(kEnglishEnglishMark) + "\r\n" + entry.Body()));
    }
    return shown;
}

// Whether the headword is one the designed search can give for the word: the
// word itself, a base its suffix rules make, a stem's truncation or prefix
// match, a headword holding it between spaces (an idiom), or any of these
// for the word without its prefix.
bool SearchCanGive(const std::string& word, const std::string& headword) {
    if (word.empty()) return false;
    const std::string lower = AsciiLower(headword);
    if (lower == word) return true;
    const std::vector<std::string> candidates = lookup::RuleCandidates(word);
    if (std::find(candidates.begin(), candidates.end(), lower) != candidates.end()) return true;
    const size_t stem = word.size() > 3 ? word.size() - 3 : 1;
    if (lower.starts_with(word.substr(0, stem))) return true;
    if ((" " + lower + " ").find(" " + word + " ") != std::string::npos) return true;
    const std::string rest = lookup::WordWithoutPrefix(word);
    return !rest.empty() && SearchCanGive(rest, headword);
}

// Whether the entries are the blocks LookUpWord writes for the word: texts
// trimmed, headwords its search can give. A user's entry with an empty line
// inside reads as two entries, the second headed by a line of text: such a
// result is shown as it is rather than taken apart.
bool ReadAsTheLookupWrote(const std::vector<Entry>& entries, const std::string& word) {
    for (const Entry& entry : entries) {
        if (!SearchCanGive(word, entry.headword)) return false;
        const std::string body = entry.Body();
        if (!body.empty() && (static_cast<unsigned char>(body.front()) <= 0x20 ||
                              static_cast<unsigned char>(body.back()) <= 0x20))
            return false;
    }
    return true;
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
    if (!designedResult.empty() && (entries.empty() || !ReadAsTheLookupWrote(entries, word))) {
        out.text = designedResult;  // not the lookup's run of entry blocks: shown as it is
        return out;
    }
    std::optional<WordUse> use;
    std::vector<std::string> phrases;
    // The word the entries are ordered for: the clicked one, or the whole
    // word of the contraction clicked ("is" for the "s" of "it's").
    std::string whole = word;
    if (sentence) {
        const std::vector<AnalysedToken> tokens =
            analysis_.Analyse(sentence->text, sentence->wordOffset);
        const size_t clicked = TokenAt(tokens, sentence->wordOffset);
        if (clicked < tokens.size()) {
            use = tokens[clicked].use;
            out.wordTag = use->xpos;
            phrases =
                PhraseCandidates(sentence->text, tokens, clicked, FormRowBases(entries, word));
            const std::string contracted = WordOfContraction(
                TokenText(sentence->text, tokens[clicked]), word, use->xpos,
                clicked + 1 < tokens.size() ? TokenText(sentence->text, tokens[clicked + 1])
                                            : std::string_view());
            if (!contracted.empty() && contracted != word) whole = contracted;
        }
    }
    std::vector<std::string> bases = MissingBaseForms(entries, whole, use);
    if (whole != word) bases.insert(bases.begin(), whole);
    // A word the English-Japanese dictionary has only a near word for: not
    // one whose base under a sure tag the lookup found ("address" for
    // "addressed"), nor a contraction's piece, whose whole word is shown.
    const bool nearWordOnly = !dictionary.englishEnglish && whole == word &&
                              lookup::IsGuess(word, designedResult) &&
                              !HoldsBaseForm(entries, word, use);
    std::string name;
    if (nearWordOnly && sentence && IsCapitalised(sentence->text, sentence->wordOffset))
        name = lookup::NameHeadword(NameSpelling(word));

    std::vector<std::string> asked = phrases;
    asked.insert(asked.end(), bases.begin(), bases.end());
    if (!name.empty()) asked.push_back(name);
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
    // Before the near word: the name's reading, then the English-English
    // entry of the word or its base.
    std::vector<Entry> leading;
    if (!name.empty()) {
        for (Entry& entry : EntriesOf(rows, name)) {
            entry.headword.erase(0, lookup::kNameHeadwordMark.size());
            leading.push_back(std::move(entry));
        }
    }
    if (nearWordOnly) {
        for (Entry& entry : EnglishEnglishEntries(word, dictionary))
            leading.push_back(std::move(entry));
    }
    if (entries.empty() && phraseEntries.empty()) return out;

    OrderedEntries ordered = OrderEntries(std::move(entries), whole, use, std::move(phraseEntries));
    if (!leading.empty()) {
        ordered.entries.insert(ordered.entries.begin(), std::make_move_iterator(leading.begin()),
                               std::make_move_iterator(leading.end()));
        ordered.orderedFor.reset();
    }
    out.text = JoinEntries(ordered.entries);
    if (ordered.phraseFirst) {
        out.useNote = PhraseNote(dictionary.englishEnglish);
    } else if (ordered.orderedFor) {
        out.useNote = UseNote(*ordered.orderedFor, dictionary.englishEnglish);
    }
    return out;
}

}  // namespace yomitor::sense
