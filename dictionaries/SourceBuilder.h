// Builds the two dictionary sources from the open dictionaries: the
// English-Japanese table from FreeDict eng-jpn merged with EDICT turned
// round, the English-English table from WordNet, and writes them with their
// schema.ini and the sources' licence statement into OUT/qmtDICDATA.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dictionaries/DictdReader.h"
#include "dictionaries/DictionaryTable.h"
#include "dictionaries/EdictReader.h"
#include "dictionaries/FormRowBuilder.h"
#include "dictionaries/FunctionWords.h"

namespace yomitor::dictionaries {

// At most this many lines of FreeDict text for one part of speech and in
// one English-Japanese entry (each part keeps at least its heading and
// first sense, so that the context step can bring the one the sentence uses
// first), and this many EDICT equivalents with and without FreeDict text
// beside them.
inline constexpr size_t kMaxFreedictLinesPerPart = 6;
inline constexpr size_t kMaxFreedictLines = 16;
inline constexpr size_t kMaxEquivalentsBesideFreedict = 5;
inline constexpr size_t kMaxEquivalentsAlone = 12;

// The line that opens the EDICT part of an entry that also has FreeDict text.
inline constexpr const char* kEdictHeading = "EDICT:";

// One row per distinct headword (exact bytes, case kept): its FreeDict
// entries first (every part of speech), then the EDICT equivalents under
// headings of their part of speech ("[v]"; WordNet's lexicon, when given,
// narrows what EDICT's tags say). Rows sorted by SortRows.
std::vector<DictionaryRow> BuildEnglishJapanese(const std::vector<DictdEntry>& freedict,
                                                const std::vector<EdictEntry>& edict,
                                                const WordnetLexicon* lexicon = nullptr);

// One row per WordNet entry (dictd keeps one entry per index key), cut by
// the spelling of its senses where the lexicon, when given, knows them
// ("tell" and "Tell" apart), sorted.
std::vector<DictionaryRow> BuildEnglishEnglish(const std::vector<DictdEntry>& wordnet,
                                               const WordnetLexicon* lexicon = nullptr);

// The parts of speech FreeDict gives its single-word headwords ("<v>",
// "<n>", "<adj>", "<adv>").
std::map<std::string, PosSet> FreedictPartsOfSpeech(const std::vector<DictdEntry>& freedict);

// Adds the function word rows (when given) and the form rows (when sources
// are given) to a dictionary's rows and sorts them all by SortRows. The form
// rows are made after the function words are in, so a base's entry holds
// its function word text first.
void AddFunctionWordsAndForms(std::vector<DictionaryRow>& rows,
                              const std::vector<FunctionWord>* functionWords,
                              const FormSources* formSources, bool japanese);

struct BuildOptions {
    std::string outDir;
    std::string freedictBase = "/usr/share/dictd/freedict-eng-jpn";
    std::string edictPath = "/usr/share/edict/edict";
    std::string wordnetBase = "/usr/share/dictd/wn";
    // ENAMDICT, for the katakana readings of names; empty: no name rows.
    std::string enamdictPath;
    // WordNet's database files for the form rows; empty: no form rows.
    std::string wordnetDictFolder = "/usr/share/wordnet";
    bool functionWords = true;
};

struct BuildResult {
    std::string sourceFolder;  // OUT/qmtDICDATA
    size_t englishJapaneseRows = 0;
    size_t englishEnglishRows = 0;
    size_t englishJapaneseFormRows = 0;
    size_t englishEnglishFormRows = 0;
    size_t nameRows = 0;  // among the English-Japanese rows
    size_t bytesWritten = 0;
};

// Reads every source first (so a missing one leaves the folder untouched),
// then writes qmtDICEJ.txt, qmtDICEE.txt, schema.ini and SOURCES.txt.
// Raises ComponentError naming the missing or unreadable source or the file
// that could not be written.
BuildResult BuildDictionarySources(const BuildOptions& options);

// The statement of sources and licences written as SOURCES.txt.
const std::string& SourcesStatement();

}  // namespace yomitor::dictionaries
