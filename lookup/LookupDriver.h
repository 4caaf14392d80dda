// The lookup driver: the one entry point of the word lookup. Picks one
// dictionary, opens it for this lookup only, runs the inflection search and,
// when that finds nothing, tries once more with a common prefix taken off.
#pragma once

#include <string>

namespace yomitor::lookup {

// The word without the prefix that the retry takes off ("en", "un", "re" and
// "irr" lose two letters, "dis" three); empty when it has none of them or
// is nothing but the prefix.
std::string WordWithoutPrefix(const std::string& word);

// The result text for the word: entry blocks with nothing before, between or
// after them, empty exactly when nothing was found. Only the chosen file is
// read (English-English when useEnglishEnglish).
// Turned into the empty result: an empty word, a missing file, a file the
// database component cannot open, a file without the table tbl00.
// Let through: any failure of a query once the table is there (a statement
// the database rejects, a Null headword or entry text) as ComponentError,
// and std::invalid_argument for a word holding anything but a to z.
std::string LookUpWord(const std::string& word, const std::string& englishJapanesePath,
                       const std::string& englishEnglishPath, bool useEnglishEnglish,
                       bool withIdioms);

}  // namespace yomitor::lookup
