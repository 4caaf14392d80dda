// Tokens and tags of a sentence for the sense step.
#include "sense/TaggedAnalysis.h"

#include <algorithm>
#include <cmath>

#include "sense/Tokenizer.h"
#include "sense/Upos.h"

namespace yomitor::sense {
namespace {

// The share of the particle's labels (Penn RP) in each word's softmax over
// the tagger's scores, as the tagger's own confidence is made.
std::vector<float> ParticleShares(const Tagger& tagger, const std::vector<std::string_view>& words) {
    const TaggerModelData& model = tagger.Model();
    std::vector<float> shares;
    shares.reserve(words.size());
    for (const std::vector<float>& scores : tagger.LabelScores(words)) {
        float best = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
        double total = 0;
        double particle = 0;
        for (size_t c = 0; c < scores.size() && c < model.labels.size(); ++c) {
            const double share = std::exp((scores[c] - best) / model.temperature);
            total += share;
            if (model.labels[c].xpos == "RP") particle += share;
        }
        shares.push_back(total > 0 ? static_cast<float>(particle / total) : 0);
    }
    return shares;
}

}  // namespace

std::vector<AnalysedToken> TaggedAnalysis::Analyse(std::string_view sentence) const {
    const Tagger* tagger = tagger_.Get();
    if (tagger == nullptr) return {};
    const std::vector<Token> tokens = Tokenize(sentence);
    std::vector<std::string_view> words;
    words.reserve(tokens.size());
    for (const Token& token : tokens) words.push_back(sentence.substr(token.begin, token.end - token.begin));
    const std::vector<TokenTag> tags = tagger->Tag(words);
    const std::vector<float> particles = ParticleShares(*tagger, words);
    std::vector<AnalysedToken> analysed;
    analysed.reserve(tokens.size());
    for (size_t i = 0; i < tokens.size() && i < tags.size(); ++i) {
        AnalysedToken token;
        token.begin = tokens[i].begin;
        token.end = tokens[i].end;
        token.use.cls = WordClassOfUpos(UposName(tags[i].upos));
        token.use.xpos = tags[i].xpos;
        token.use.confidence = tags[i].confidence;
        token.particle = i < particles.size() ? particles[i] : 0;
        analysed.push_back(std::move(token));
    }
    return analysed;
}

}  // namespace yomitor::sense
