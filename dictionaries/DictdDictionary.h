// A user's dictd dictionary (.index with .dict.dz or .dict) read as rows:
// each index line one row, the headword in the case its entry writes it,
// the entry's text as it stands. dictd's own "00-database-..." entries give
// the dictionary's title and licence instead of rows.
#pragma once

#include <string>
#include <string_view>

#include "dictionaries/UserDictionary.h"

namespace yomitor::dictionaries {

// The headword and text of one entry listed in the index as indexHeadword
// (dictd folds it to lower case): when the entry's first line begins with
// the index headword in any case, that spelling is the headword, and a first
// line that holds nothing more is left out of the text.
DictionaryRow DictdEntryRow(std::string_view indexHeadword, std::string_view text);

// The licence lines of a "00-database-info" text: its paragraphs that speak
// of a licence or copyright, each on one line.
std::string DictdLicence(std::string_view info);

// The files of the dictionary at path (its .index, .dict.dz or .dict, or the
// path without extension): the index first, then the data. Raises
// ComponentError when either is missing.
std::vector<std::string> DictdFiles(const std::string& path);

// The whole dictionary. Raises ComponentError naming the file for a
// malformed index line, an entry that points past the end of the data, an
// entry that is not UTF-8, and data that ReadDictzipFile refuses.
UserDictionary ReadDictdDictionary(const std::string& path);

}  // namespace yomitor::dictionaries
