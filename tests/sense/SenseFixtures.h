// What the sense step's tests share: result texts made of entry blocks, and
// a sentence analysis that gives the tags a test writes down instead of the
// tagger's, so that each ordering is tested for a known use.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sense/SentenceAnalysis.h"

namespace yomitor::sense::testing {

// One entry block: headword, CR LF, the lines joined by CR LF, CR LF CR LF.
inline std::string Block(const std::string& headword, const std::vector<std::string>& lines) {
    std::string block = headword + "\r\n";
    for (size_t i = 0; i < lines.size(); ++i) block += (i ? "\r\n" : "") + lines[i];
    return block + "\r\n\r\n";
}

struct TaggedWord {
    std::string word;
    std::string upos;  // "VERB", "ADP", ...
    std::string xpos;  // "VBD", "RP", ...
    float confidence = 1;
};

// The tokens of a sentence as the test tags them: each word found in the
// sentence after the one before it.
class FixedAnalysis : public SentenceAnalysis {
  public:
    explicit FixedAnalysis(std::vector<TaggedWord> words) : words_(std::move(words)) {}
    std::vector<AnalysedToken> Analyse(std::string_view sentence, size_t) const override {
        std::vector<AnalysedToken> tokens;
        size_t position = 0;
        for (const TaggedWord& word : words_) {
            const size_t at = sentence.find(word.word, position);
            if (at == std::string_view::npos) break;
            AnalysedToken token;
            token.begin = at;
            token.end = at + word.word.size();
            token.use = {WordClassOfUpos(word.upos), word.xpos, word.confidence};
            token.particle = word.xpos == "RP" ? 1.0f : 0.0f;
            tokens.push_back(token);
            position = token.end;
        }
        return tokens;
    }

  private:
    std::vector<TaggedWord> words_;
};

}  // namespace yomitor::sense::testing
