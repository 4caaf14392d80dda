// The word book's columns "Frequency" and "IPA": each stored lookup's band
// and pronunciation, worked out as the popup works them out, a heteronym's
// from its use in the stored sentence. No Qt.
#pragma once

#include <memory>
#include <string>

#include "history/WordBookExport.h"
#include "sense/SentenceAnalysis.h"
#include "wordfacts/WordFacts.h"

namespace yomitor::app {

// The facts of each entry from the tables and tagger given (both shared
// with the caller, which may go on using them); a null analysis tags no
// sentence (a heteronym then shows every pronunciation).
history::WordBookFactsOf MakeWordBookFacts(std::shared_ptr<wordfacts::WordFactsSource> facts,
                                           std::shared_ptr<const sense::SentenceAnalysis> analysis);

// The "Frequency" field, UTF-8: the band and the Zipf value, "★★★★★ 5.9";
// the band alone below the table ("☆"); empty without a band.
std::string FrequencyField(const wordfacts::WordFacts& facts);

// Where the stored word stands in its sentence when the word book did not
// keep the clicked occurrence (an older history): the first run of ASCII
// letters equal to it, letter case aside; npos when none is.
size_t WordOffsetInSentence(const std::string& sentence, const std::string& word);

}  // namespace yomitor::app
