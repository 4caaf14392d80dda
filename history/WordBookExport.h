// The word book as a file for flash-card programs: one line a stored
// lookup, oldest first, with the fields word, base form, meaning (the first
// senses of the first entry), entry (the whole result text), sentence (the
// clicked occurrence of the word marked <b>word</b>), document and date,
// then the word's frequency band and its IPA (empty when the caller gives
// no way to work them out). Fields are HTML (line breaks as <br>, &, < and > escaped) in UTF-8,
// whatever the system code page.
//
// Both formats open with the header lines Anki reads its import settings
// from, "#separator:...", "#html:true" and "#columns:" naming the fields,
// so that neither the column names nor anything else becomes a note.
// Tsv: tab-separated fields in which no tab, double quote or line break is
// left (they are written as HTML entities or <br>), so no field needs
// quoting. Csv: after the header lines, RFC 4180: fields quoted where they
// hold a comma, a double quote, a tab or a line break, records ended by CR
// LF; a field that a spreadsheet would take for a formula (it starts with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading "'".
//
// The file is written entry by entry through one reused buffer, so that
// its size never sets the memory it takes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/Output.h"
#include "history/WordBook.h"

namespace yomitor::history {

enum class WordBookFormat { Tsv, Csv };

// Senses of the first entry shown as the meaning.
constexpr size_t kMeaningLines = 3;

// What the columns "Frequency" and "IPA" hold for an entry, UTF-8 text:
// "★★★★★ 5.9" (the band and its Zipf value), "/teɪk/".
struct WordBookFacts {
    std::string frequency;
    std::string ipa;
};
// Works them out for an entry (the word, its result and sentence), once an
// entry; an empty function leaves both columns empty. It must raise nothing.
using WordBookFactsOf = std::function<WordBookFacts(const WordBookEntry&)>;

// The file's bytes for the entries, in their order.
std::string FormatWordBook(const std::vector<WordBookEntry>& entries, WordBookFormat format,
                           const WordBookFactsOf& factsOf = {});

// The sentence as HTML with the word marked <b>...</b>: the occurrence that
// begins at wordOffset (a byte offset into sentence) when a run of ASCII
// letters equal to the word (letter case aside) begins there, else every
// whole-word occurrence of the word. UTF-8 in and out.
std::string MarkedSentenceHtml(const std::string& sentence, const std::string& word,
                               size_t wordOffset = std::string::npos);

// "tsv" or "csv"; nullopt for anything else.
std::optional<WordBookFormat> ParseWordBookFormat(const std::string& name);

// The format a file name asks for: Csv for a name ending in ".csv" (any
// letter case), Tsv otherwise.
WordBookFormat WordBookFormatForFile(const std::string& path);

// A --since value as the prefix of a stored time to compare with:
// "YYYY-MM-DD", optionally followed by " HH:MM" or " HH:MM:SS" (or "T"
// instead of the space). nullopt when the text is not such a date.
std::optional<std::string> ParseSinceDate(const std::string& text);

// The stored word book (ForEachWordBookEntry) written to output, entry by
// entry as it is read. Raises ComponentError when the history cannot be
// read or output cannot be written; what was written before stays written.
void WriteWordBook(const std::string& appDir, WordBookFormat format, const std::string& since,
                   files::ByteOutput& output, const WordBookFactsOf& factsOf = {});

// WriteWordBook into a text. Raises as ReadWordBook does.
std::string ExportWordBook(const std::string& appDir, WordBookFormat format,
                           const std::string& since = {}, const WordBookFactsOf& factsOf = {});

// WriteWordBook into the file at path, which is replaced only when the
// whole export is written (files::ReplacingFile: through a link, keeping
// the file's mode; a read-only file is refused). Raises ComponentError
// when the history cannot be read or the file not written; the file at
// path is then as it was.
void SaveWordBook(const std::string& appDir, const std::string& path, WordBookFormat format,
                  const WordBookFactsOf& factsOf = {});

}  // namespace yomitor::history
