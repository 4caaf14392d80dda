// The sentence analysis the program ships: the tokenizer cuts the
// sentence, the tagger (its model read at the first sentence) gives each
// token its part of speech, Penn tag and confidence.
#pragma once

#include <string>

#include "sense/LazyTagger.h"
#include "sense/SentenceAnalysis.h"

namespace yomitor::sense {

class TaggedAnalysis : public SentenceAnalysis {
  public:
    explicit TaggedAnalysis(std::string modelPath) : tagger_(std::move(modelPath)) {}

    // The tokens within kTokensAround of the click, tagged as a sentence
    // of their own. Nothing when the model cannot be read: every click is
    // then ordered as one without context, as the program did before it
    // had a tagger.
    std::vector<AnalysedToken> Analyse(std::string_view sentence, size_t around) const override;

  private:
    // Read at the first sentence; the session runs on one thread.
    mutable LazyTagger tagger_;
};

}  // namespace yomitor::sense
