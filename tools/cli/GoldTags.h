// The annotation of a CoNLL-U file as the sentence analysis of
// `yomitor-cli lookup --context --gold-tags FILE`: each sentence's words and
// their gold tags instead of the tagger's, so that a measurement can tell
// what the ordering reaches with a perfect tagger.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sense/SentenceAnalysis.h"

namespace yomitor::cli {

class GoldTags : public sense::SentenceAnalysis {
  public:
    // Reads the file; raises ComponentError when it cannot be read.
    explicit GoldTags(const std::string& path);

    // The line the next sentences are cut from (a memo holding it): a
    // sentence found in it is found in the annotated sentence it is.
    void SetLine(const std::string& line) { line_ = line; }

    // The annotated words of the sentence (whose text is the line or a part
    // of it), with spans in the sentence; nothing for a sentence the file
    // does not hold.
    std::vector<sense::AnalysedToken> Analyse(std::string_view sentence,
                                              size_t around) const override;

  private:
    std::map<std::string, std::vector<sense::AnalysedToken>> sentences_;
    std::string line_;
};

}  // namespace yomitor::cli
