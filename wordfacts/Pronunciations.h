// How a word sounds, from the tables the program holds: our own table of
// heteronyms, whose pronunciation follows the word's use in its sentence
// (its Penn tag), and CMUdict's pronunciations (from Festival's copy,
// Debian's festlex-cmu) written in ARPAbet and turned into IPA here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "wordfacts/SortedTable.h"

namespace yomitor::wordfacts {

// The file the program ships (data/cmudict/), found through files::DataFile.
constexpr const char* kPronunciationTableName = "cmudict-pronunciations.tsv";

// What a Penn tag says of a word's use, as far as its pronunciation goes.
enum class TagUse { Unknown, Noun, Verb, PastVerb, Adjective, Adverb };
// "NN", "NNS" -> Noun; "VBD", "VBN" -> PastVerb; "VB", "VBP", "VBZ", "VBG" ->
// Verb; "JJ", "JJR", "JJS" -> Adjective; "RB", "RBR", "RBS" -> Adverb; any
// other tag, or none, Unknown.
TagUse UseOfTag(std::string_view pennTag);

// The word's pronunciation in IPA (UTF-8, no slashes) when it is one of the
// heteronyms we list ("read", "lead", "close", "present", "record", "live",
// "wind", "tear", "use", "does"): the one of its use, or all of them joined by ", "
// when the use does not decide ("riːd, rɛd"). nullopt for other words.
std::optional<std::string> HeteronymIpa(std::string_view word, TagUse use);

class PronunciationTable {
  public:
    // Rows "word TAB part of speech TAB phones" sorted by word: the part of
    // speech empty or Festival's "n", "v", "j" where CMUdict tells uses
    // apart ("record"), the phones as ParsePhones reads them. Rows whose
    // phones do not parse are passed over when asked for.
    explicit PronunciationTable(SortedTable rows) : rows_(std::move(rows)) {}

    // The word's pronunciation in IPA: the row of its use when the word has
    // rows for several, else its first row. nullopt when the table lacks it.
    std::optional<std::string> Ipa(std::string_view word, TagUse use) const;
    size_t RowCount() const { return rows_.RowCount(); }

  private:
    SortedTable rows_;
};

}  // namespace yomitor::wordfacts
