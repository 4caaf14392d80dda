// The word book as a file for flash-card programs: one line a stored
// lookup, oldest first, with the fields word, base form, meaning (the first
// lines of the first entry), entry (the whole result text), sentence (the
// word marked <b>word</b>), document and date, then the word's frequency
// band and its IPA (empty when the caller gives no way to work them out). Fields are HTML (line
// breaks as <br>, &, < and > escaped) in UTF-8, whatever the system code page.
//
// Tsv: what Anki imports as it is: header lines "#separator:tab",
// "#html:true" and "#columns:...", then tab-separated fields in which no
// tab, double quote or line break is left (they are written as HTML
// entities or <br>), so no field needs quoting. Csv: RFC 4180, a header
// record of the column names, fields quoted where they hold a comma, a
// double quote, a tab or a line break, records ended by CR LF.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/WordBook.h"

namespace yomitor::history {

enum class WordBookFormat { Tsv, Csv };

// Lines of the first entry shown as the meaning.
constexpr size_t kMeaningLines = 3;

// What the columns "Frequency" and "IPA" hold for an entry, UTF-8 text:
// "★★★★★ 5.9" (the band and its Zipf value), "/teɪk/".
struct WordBookFacts {
    std::string frequency;
    std::string ipa;
};
// Works them out for an entry (the word, its result and sentence); an empty
// function leaves both columns empty. It must raise nothing.
using WordBookFactsOf = std::function<WordBookFacts(const WordBookEntry&)>;

// The file's bytes for the entries, in their order.
std::string FormatWordBook(const std::vector<WordBookEntry>& entries, WordBookFormat format,
                           const WordBookFactsOf& factsOf = {});

// The sentence as HTML with every whole-word occurrence of the word (letter
// case aside) marked <b>...</b>. UTF-8 in and out.
std::string MarkedSentenceHtml(const std::string& sentence, const std::string& word);

// "tsv" or "csv"; nullopt for anything else.
std::optional<WordBookFormat> ParseWordBookFormat(const std::string& name);

// The format a file name asks for: Csv for a name ending in ".csv" (any
// letter case), Tsv otherwise.
WordBookFormat WordBookFormatForFile(const std::string& path);

// A --since value as the prefix of a stored time to compare with:
// "YYYY-MM-DD", optionally followed by " HH:MM" or " HH:MM:SS" (or "T"
// instead of the space). nullopt when the text is not such a date.
std::optional<std::string> ParseSinceDate(const std::string& text);

// ReadWordBook and FormatWordBook together. Raises ComponentError as
// ReadWordBook does.
std::string ExportWordBook(const std::string& appDir, WordBookFormat format,
                           const std::string& since = {}, const WordBookFactsOf& factsOf = {});

// ExportWordBook written to the file at path (replacing it). Raises
// ComponentError when the history cannot be read or the file not written.
void SaveWordBook(const std::string& appDir, const std::string& path, WordBookFormat format,
                  const WordBookFactsOf& factsOf = {});

}  // namespace yomitor::history
