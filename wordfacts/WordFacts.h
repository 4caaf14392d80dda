// The two facts the popup's first line and the word book's card give of a
// word beside its entries: how common it is (a band of five, with its Zipf
// value) and how it sounds (IPA). Neither is written into the result text;
// both are worked out from the word, the result shown for it and, for a
// heteronym, its use in the sentence (a Penn tag).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "wordfacts/Pronunciations.h"
#include "wordfacts/SynthesizerIpa.h"
#include "wordfacts/WordFrequency.h"

namespace yomitor::wordfacts {

enum class IpaSource { None, Heteronym, Freedict, Cmudict, Espeak };

struct WordFacts {
    // The headword the band is of ("take" for a click on "took" whose
    // result opens with its form row); empty when no band is shown.
    std::string bandWord;
    int band = 0;                // 1 to kBandCount; 0: none
    std::optional<double> zipf;  // the band word's Zipf; nullopt: below the table or none
    std::string stars;           // BandStars(band), UTF-8; empty when none
    std::string frequencyNote;   // the band's tooltip, UTF-8
    std::string ipa;             // UTF-8, without slashes; empty when none
    IpaSource ipaSource = IpaSource::None;

    bool operator==(const WordFacts&) const = default;
};

// The IPA as shown: between slashes, "/riːd/"; empty for none.
std::string SlashedIpa(const std::string& ipa);

class WordFactsSource {
  public:
    // The tables are read from appDir's copies, or the installed data
    // folder's (files::DataFile), at the first word asked for; a table that
    // is missing or no table gives no facts of its kind. espeak: where the
    // word's IPA comes from when no table has it; null for none.
    explicit WordFactsSource(std::string appDir, std::unique_ptr<SynthesizerPronouncer> espeak =
                                                     std::make_unique<SynthesizerPronouncer>());
    // Tables given directly (tests, the table maker); null for none.
    WordFactsSource(std::optional<FrequencyTable> frequencies,
                    std::optional<PronunciationTable> pronunciations,
                    std::unique_ptr<SynthesizerPronouncer> espeak);

    // The facts of the word (lower-case a to z) shown with result (system
    // code page; empty for a word with no result), pennTag its tag in its
    // sentence ("VBD"; empty when unknown). Band: of the result's headword
    // (a form row's base), else of the word. IPA: of the word itself: our
    // heteronyms by their use, else FreeDict's on the word's own entry,
    // else CMUdict's, else espeak-ng's. Raises nothing.
    WordFacts FactsOf(const std::string& word, std::string_view result, std::string_view pennTag);

    // The parts of FactsOf, for the measurements.
    std::optional<WordFrequency> FrequencyOf(std::string_view word);
    std::string IpaOf(const std::string& word, std::string_view result, TagUse use,
                      IpaSource& source);

  private:
    void LoadTables();
    std::string appDir_;
    bool loaded_ = false;
    std::optional<FrequencyTable> frequencies_;
    std::optional<PronunciationTable> pronunciations_;
    std::unique_ptr<SynthesizerPronouncer> espeak_;
};

}  // namespace yomitor::wordfacts
