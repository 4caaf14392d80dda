// Reader of word lists kept in spreadsheets: TSV or CSV with the headword in
// the first column and the entry in the second (further columns become
// further lines of the entry), with a header line or without. Quoting as
// spreadsheets write it: a field in double quotes may hold the delimiter,
// doubled quotes and line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/UserDictionary.h"
#include "dictionaries/UserTextDecoding.h"

namespace yomitor::dictionaries {

// The records of the text. Raises ComponentError naming `name` for a quote
// that is never closed.
std::vector<std::vector<std::string>> ParseDelimitedText(std::string_view text, char delimiter,
                                                         const std::string& name);

// True when the record names the columns instead of holding an entry: its
// first field is a name for the headword column ("headword", "word",
// "見出し語", ...) and its second one for the entry column ("entry",
// "meaning", "訳", ...), in any case.
bool IsHeaderRecord(const std::vector<std::string>& record);

// The delimiter of a file: tab for ".tsv", comma for ".csv", else tab when
// the first line holds one and comma otherwise.
char DelimiterFor(const std::string& path, std::string_view text);

// The rows of the records, a header record left out.
UserDictionary WordTableRows(const std::vector<std::vector<std::string>>& records);

// The dictionary in the decoded text of the file at path. Raises
// ComponentError naming the file when a quote is never closed or no record
// holds a headword and an entry.
UserDictionary WordTableDictionary(const DecodedText& text, const std::string& path);

// The same for the file, which DecodeUserText may also refuse.
UserDictionary ReadWordTableFile(const std::string& path);

}  // namespace yomitor::dictionaries
