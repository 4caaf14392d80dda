// FreeDict English-Japanese entries (dictd text) read into their parts and
// written back as short plain text for the popup.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::dictionaries {

struct FreedictSense {
    std::string japanese;              // "走る", "家, 家屋, お宅"
    std::vector<std::string> english;  // the glosses that explain it
};

struct FreedictEntry {
    std::string headword;               // as the entry writes it, case kept
    std::string pronunciation;          // the first one, without slashes; may be empty
    std::string partOfSpeech;           // "n", "v", "phraseologicalUnit", ...; may be empty
    std::vector<FreedictSense> senses;  // only senses that have Japanese
};

// One entry's text: the headword line "run //ɹʌn// <v>", then numbered
// ("1. 走る") or unnumbered Japanese lines, each followed by its English
// lines. The dictd formatter's stray sub-numbers ("走る 2.", " 3.") are
// dropped. An entry without a headword or without any Japanese gives nothing.
std::optional<FreedictEntry> ParseFreedictEntry(std::string_view text);

// The entries of one headword as lines: a "[v] /ɹʌn/" line per part of
// speech, then "1. 走る (to move quickly on two feet)" per sense, the
// Japanese list capped and the English shortened. At most maxLinesPerPart
// lines for one part of speech and maxLines in all, every part keeping its
// heading and first sense while the whole cap leaves room for it.
std::vector<std::string> FormatFreedictEntries(const std::vector<FreedictEntry>& entries,
                                               size_t maxLinesPerPart, size_t maxLines);

}  // namespace yomitor::dictionaries
