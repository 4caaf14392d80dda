// Builds and writes the two dictionary sources.
#include "dictionaries/SourceBuilder.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "dictionaries/EdictInversion.h"
#include "dictionaries/FreedictFormat.h"
#include "dictionaries/NameRows.h"
#include "dictionaries/SourcesStatement.h"
#include "dictionaries/TextParts.h"
#include "dictionaries/WordnetFormat.h"
#include "files/ComponentError.h"
#include "files/DictionaryNames.h"

namespace yomitor::dictionaries {

namespace {

// Reads the open dictionaries, makes an English-Japanese and an English-English table of them and
// writes both as files. BuildDictionarySources drives it all: it checks the paths, reads the
// sources, has each table built, adds function words, then form rows, then names, and only after
// that touches the output folder. The WordNet lexicon is shared by both tables: it narrows the
// parts of speech of the Japanese equivalents and cuts English entries by spelling. The order of
// the additions matters, because form rows are made from the rows already present.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += "\r\n";
        out += line;
    }
    return out;
}

void CheckSource(bool present, const std::string& what, const std::string& path) {
    if (!present) throw ComponentError(what + " not found: " + path);
}

// What the headword is in an equivalent's sense, narrowed by WordNet where
// it knows the word: "site" is a noun whatever the Japanese word's tags add,
// and a headword EDICT's tags say nothing of takes WordNet's one part of
// speech.
EnglishClasses NarrowedClasses(EnglishClasses classes, const std::string& headword,
                               const WordnetLexicon* lexicon) {
    if (lexicon == nullptr) return classes;
    const auto found = lexicon->partsOfSpeech.find(AsciiLower(headword));
    if (found == lexicon->partsOfSpeech.end()) return classes;
    EnglishClasses known = 0;
    if (found->second & PosBit(PartOfSpeech::Noun)) known |= kEnglishNoun;
    if (found->second & PosBit(PartOfSpeech::Verb)) known |= kEnglishVerb;
    if (found->second & PosBit(PartOfSpeech::Adjective)) known |= kEnglishAdjective;
    if (found->second & PosBit(PartOfSpeech::Adverb)) known |= kEnglishAdverb;
    constexpr EnglishClasses kOpen =
        kEnglishNoun | kEnglishVerb | kEnglishAdjective | kEnglishAdverb;
    // A number and itself less one share no bit when it has at most one bit set. So an untagged
    // equivalent takes WordNet's class if that is a single one, and stays unknown (0) if WordNet
    // knows several or none.
    if (classes == 0) return (known & (known - 1)) == 0 ? known : 0;
    const EnglishClasses narrowed = classes & known;
    // Where the tags and WordNet have no open class in common, the tags stand. Adjective against a
    // WordNet noun stays adjective, while noun and verb against a noun becomes noun.
    if ((classes & kOpen) == 0 || (narrowed & kOpen) == 0) return classes;
    // WordNet has no say on classes outside the four open ones, so those bits are carried over.
    return static_cast<EnglishClasses>(narrowed | (classes & ~kOpen));
}

// The EDICT equivalents as lines, grouped under a heading of their part of
// speech ("[v]") in the order the groups' best equivalents come; the
// equivalents whose part of speech is not known come last, unheaded.
std::vector<std::string> EquivalentLines(const std::vector<JapaneseEquivalent>& chosen,
                                         const std::vector<EdictEntry>& edict,
                                         const std::string& headword,
                                         const WordnetLexicon* lexicon) {
    // A vector rather than a map, so groups keep the order in which their first member comes. The
    // key is the whole set of classes: noun alone and noun with verb are two groups.
    std::vector<std::pair<EnglishClasses, std::vector<std::string>>> groups;
    std::vector<std::string> unknown;
    for (const auto& equivalent : chosen) {
        const EnglishClasses classes = NarrowedClasses(equivalent.classes, headword, lexicon);
        if (classes == 0) {
            unknown.push_back(FormatEquivalent(equivalent, edict));
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [classes](const auto& g) { return g.first == classes; });
        // The insertion may move the vector's storage, so the iterator it returns replaces the old
        // one.
        if (group == groups.end()) group = groups.insert(groups.end(), {classes, {}});
        group->second.push_back(FormatEquivalent(equivalent, edict));
    }
    std::vector<std::string> lines;
    for (auto& [classes, members] : groups) {
        lines.push_back("[" + ClassNames(classes) + "]");
        for (auto& line : members) lines.push_back(std::move(line));
    }
    for (auto& line : unknown) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::vector<DictionaryRow> BuildEnglishJapanese(const std::vector<DictdEntry>& freedict,
                                                const std::vector<EdictEntry>& edict,
                                                const WordnetLexicon* lexicon) {
    // std::map keeps FreeDict's parts of speech in index order per headword.
    std::map<std::string, std::vector<FreedictEntry>> freedictByHeadword;
    // Entries that cannot be parsed are left out. The rest are gathered by the exact headword, so
    // several parts of speech of one word end up in one row.
    for (const auto& item : freedict)
        if (auto entry = ParseFreedictEntry(item.text))
            freedictByHeadword[entry->headword].push_back(*entry);

    EdictInversion inversion = InvertEdict(edict);

    std::vector<DictionaryRow> rows;
    rows.reserve(freedictByHeadword.size() + inversion.size());
    for (const auto& [headword, entries] : freedictByHeadword) {
        std::vector<std::string> lines =
            FormatFreedictEntries(entries, kMaxFreedictLinesPerPart, kMaxFreedictLines);
        auto found = inversion.find(headword);
        if (found != inversion.end()) {
            // The candidates are moved out here, which leaves the inversion's element spent; it is
            // erased below. The limit is lower than in the second loop because FreeDict's lines
            // already take up room.
            auto chosen = ChooseEquivalents(std::move(found->second), edict, true,
                                            kMaxEquivalentsBesideFreedict);
            if (!chosen.empty()) lines.push_back(kEdictHeading);
            for (auto& line : EquivalentLines(chosen, edict, headword, lexicon))
                lines.push_back(std::move(line));
            // What remains in the inversion after this loop is just the headwords FreeDict lacks,
            // so the next loop cannot make a second row for the same headword.
            inversion.erase(found);
        }
        rows.push_back({headword, JoinLines(lines)});
    }
    for (auto& [headword, candidates] : inversion) {
        auto chosen = ChooseEquivalents(std::move(candidates), edict, false, kMaxEquivalentsAlone);
        std::vector<std::string> lines = EquivalentLines(chosen, edict, headword, lexicon);
        // A headword for which no equivalent was chosen gets no row, rather than an empty one.
        if (!lines.empty()) rows.push_back({headword, JoinLines(lines)});
    }
    SortRows(rows);
    return rows;
}

std::vector<DictionaryRow> BuildEnglishEnglish(const std::vector<DictdEntry>& wordnet,
                                               const WordnetLexicon* lexicon) {
    std::vector<DictionaryRow> rows;
    rows.reserve(wordnet.size());
    for (const auto& item : wordnet) {
        auto entry = FormatWordnetEntry(item.text);
        if (!entry) continue;
        const SenseSpellings* spellings = nullptr;
        if (lexicon) {
            // Looked up by the index's headword, not the entry's own; the same key is passed to
            // the split below.
            const auto found = lexicon->senseSpellings.find(item.indexHeadword);
            if (found != lexicon->senseSpellings.end()) spellings = &found->second;
        }
        // Without a lexicon, or for a word it does not hold, the entry stays whole as one row.
        // Otherwise it may become several, each with its own headword.
        if (!spellings) {
            rows.push_back({entry->headword, entry->text});
            continue;
        }
        for (WordnetEntry& part :
             SplitWordnetEntryBySpelling(*entry, item.indexHeadword, *spellings))
            rows.push_back({std::move(part.headword), std::move(part.text)});
    }
    SortRows(rows);
    return rows;
}

std::map<std::string, PosSet> FreedictPartsOfSpeech(const std::vector<DictdEntry>& freedict) {
    static const std::map<std::string, PartOfSpeech> kTags = {{"n", PartOfSpeech::Noun},
                                                              {"v", PartOfSpeech::Verb},
                                                              {"adj", PartOfSpeech::Adjective},
                                                              {"adv", PartOfSpeech::Adverb}};
    std::map<std::string, PosSet> parts;
    for (const auto& item : freedict) {
        auto entry = ParseFreedictEntry(item.text);
        if (!entry) continue;
        auto tag = kTags.find(entry->partOfSpeech);
        // Bits are added up over the entries of a headword: one tagged "n" and one tagged "v"
        // leave both set. A headword whose tags are all outside the table is absent from the
        // result.
        if (tag != kTags.end()) parts[entry->headword] |= PosBit(tag->second);
    }
    return parts;
}

void AddFunctionWordsAndForms(std::vector<DictionaryRow>& rows,
                              const std::vector<FunctionWord>* functionWords,
                              const FormSources* formSources, bool japanese) {
    if (functionWords != nullptr) {
        for (auto& row : FunctionWordRows(*functionWords, japanese)) rows.push_back(std::move(row));
    }
    // Sorted before the form rows are made, so MakeFormRows reads the function words in their
    // final place among the rows. It also leaves the table sorted when there are no form sources
    // and the function returns early.
    SortRows(rows);
    if (formSources == nullptr) return;
    // The form rows are complete before the first is appended, so no form is derived from another
    // form, and growing the vector does not disturb their making.
    for (auto& row : MakeFormRows(rows, *formSources, japanese)) rows.push_back(std::move(row));
    SortRows(rows);
}

BuildResult BuildDictionarySources(const BuildOptions& options) {
    namespace fs = std::filesystem;
    if (options.outDir.empty()) throw ComponentError("no output folder given");
    CheckSource(fs::is_regular_file(options.freedictBase + ".index"),
                "FreeDict English-Japanese index", options.freedictBase + ".index");
    CheckSource(fs::is_regular_file(options.edictPath), "EDICT file", options.edictPath);
    CheckSource(fs::is_regular_file(options.wordnetBase + ".index"), "WordNet index",
                options.wordnetBase + ".index");
    // This one setting governs more than the form rows: with an empty folder both builders also
    // get no lexicon, so classes are not narrowed and English entries are not cut by spelling.
    const bool withForms = !options.wordnetDictFolder.empty();
    if (!options.enamdictPath.empty())
        CheckSource(fs::is_regular_file(options.enamdictPath), "ENAMDICT file",
                    options.enamdictPath);
    if (withForms) {
        const std::string index = (fs::path(options.wordnetDictFolder) / "index.verb").string();
        CheckSource(fs::is_regular_file(index), "WordNet database", index);
    }

    const auto freedict = ReadDictdDatabase(options.freedictBase);
    const auto edict = ReadEdictFile(options.edictPath);
    const auto wordnet = ReadDictdDatabase(options.wordnetBase);

    const WordnetLexicon lexicon =
        withForms ? ReadWordnetLexicon(options.wordnetDictFolder) : WordnetLexicon();

    std::vector<DictionaryRow> englishJapanese =
        BuildEnglishJapanese(freedict, edict, withForms ? &lexicon : nullptr);
    std::vector<DictionaryRow> englishEnglish =
        BuildEnglishEnglish(wordnet, withForms ? &lexicon : nullptr);
    const std::vector<FunctionWord>* functionWords =
        options.functionWords ? &FunctionWords() : nullptr;
    // The FreeDict parts of speech go to the English-Japanese forms alone; the English-English
    // ones get an empty map, as their rows do not come from FreeDict.
    const FormSources japaneseForms{lexicon, IrregularVerbs(), FreedictPartsOfSpeech(freedict)};
    const FormSources englishForms{lexicon, IrregularVerbs(), {}};
    AddFunctionWordsAndForms(englishJapanese, functionWords, withForms ? &japaneseForms : nullptr,
                             true);
    AddFunctionWordsAndForms(englishEnglish, functionWords, withForms ? &englishForms : nullptr,
                             false);
    // The names go in last: no form row is made of them.
    size_t nameRows = 0;
    if (!options.enamdictPath.empty()) {
        // ENAMDICT is read later than the other sources but still before the output folder is
        // created, so a failure here leaves the folder as it was.
        std::vector<DictionaryRow> names = EnamdictNameRows(ReadEdictFile(options.enamdictPath));
        nameRows = names.size();
        for (auto& row : names) englishJapanese.push_back(std::move(row));
        SortRows(englishJapanese);
    }

    BuildResult result;
    result.sourceFolder = (fs::path(options.outDir) / files::kDictionarySourceFolder).string();
    std::error_code error;
    // A folder that already exists is no error. The error code form is used so that a failure can
    // be raised as ComponentError with the path in it.
    fs::create_directories(result.sourceFolder, error);
    if (error)
        throw ComponentError("cannot create " + result.sourceFolder + ": " + error.message());

    // Both tables are formatted in full before the first file is written, so an exception in
    // formatting replaces no file.
    const std::string ej = FormatTable(englishJapanese);
    const std::string ee = FormatTable(englishEnglish);
    const std::string ejFile = std::string(files::kEnglishJapaneseDictionary) + ".txt";
    const std::string eeFile = std::string(files::kEnglishEnglishDictionary) + ".txt";
    // The schema is made from the same strings that name the files below, which keeps the two in
    // step.
    const std::string schema = FormatSchemaIni({ejFile, eeFile});
    const fs::path folder(result.sourceFolder);
    WriteFileReplacing((folder / ejFile).string(), ej);
    WriteFileReplacing((folder / eeFile).string(), ee);
    WriteFileReplacing((folder / "schema.ini").string(), schema);
    WriteFileReplacing((folder / "SOURCES.txt").string(), SourcesStatement());

    // Counted after everything is added, so the English-Japanese total includes the function word,
    // form and name rows.
    result.englishJapaneseRows = englishJapanese.size();
    result.englishEnglishRows = englishEnglish.size();
    auto formRows = [](const std::vector<DictionaryRow>& rows) {
        return static_cast<size_t>(
            std::count_if(rows.begin(), rows.end(),
                          [](const DictionaryRow& row) { return row.origin == RowOrigin::Form; }));
    };
    result.englishJapaneseFormRows = formRows(englishJapanese);
    result.englishEnglishFormRows = formRows(englishEnglish);
    result.nameRows = nameRows;
    // The sizes of the four texts handed to the writer, not what the files take up on disk.
    result.bytesWritten = ej.size() + ee.size() + schema.size() + SourcesStatement().size();
    return result;
}

const std::string& SourcesStatement() {
    // Made on the first call and kept from then on, so callers may hold on to the reference.
    static const std::string kStatement = kSourcesStatementText;
    return kStatement;
}

}  // namespace yomitor::dictionaries
