// Name rows from ENAMDICT (Debian package enamdict, EDRDG, CC BY-SA 3.0):
// the names written in katakana alone, each single-word English spelling
// with its readings ("Powell" → パウエル, パウェル, ポーエル) and what kind of
// name it is. Japanese names written in kanji are left out: their readings
// are many and their romaji spellings ordinary words' ("Hana").
#pragma once

#include <vector>

#include "dictionaries/DictionaryTable.h"
#include "dictionaries/EdictReader.h"

namespace yomitor::dictionaries {

// At most this many readings of one name.
inline constexpr size_t kMaxNameReadings = 3;

// One row per spelling, headword lookup::NameHeadword(spelling), text
// "[pn]" and a line of its readings, the reading met most often as a part
// of ENAMDICT's longer names first ("コリン・パウエル" makes パウエル the
// likelier), then in file order, with the kind of name ("(人名)", "(地名)").
std::vector<DictionaryRow> EnamdictNameRows(const std::vector<EdictEntry>& enamdict);

}  // namespace yomitor::dictionaries
