// Tokens and tags of a sentence for the sense step.
#include "sense/TaggedAnalysis.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "sense/Tokenizer.h"
#include "sense/Upos.h"

namespace yomitor::sense {
namespace {

// The tags of the words and each word's particle share, from one run of
// the tagger over its label scores: the label with the best score, its
// universal part of speech's share and the particle labels' (Penn RP)
// share of the softmax over the scores, as Tagger::Tag makes its
// confidence (a test holds the two to each other).
struct Tagged {
    std::vector<TokenTag> tags;
    std::vector<float> particles;
};

Tagged TagWithParticles(const Tagger& tagger, const std::vector<std::string_view>& words) {
    const TaggerModelData& model = tagger.Model();
    Tagged tagged;
    for (const std::vector<float>& scores : tagger.LabelScores(words)) {
        assert(scores.size() == model.labels.size());
        const size_t best =
            static_cast<size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
        const TaggerLabel& label = model.labels[best];
        double total = 0;
        double sameUpos = 0;
        double particle = 0;
        for (size_t c = 0; c < scores.size(); ++c) {
            const double share =
                c == best ? 1.0 : std::exp((scores[c] - scores[best]) / model.temperature);
            total += share;
            if (model.labels[c].upos == label.upos) sameUpos += share;
            if (model.labels[c].xpos == "RP") particle += share;
        }
        tagged.tags.push_back({label.upos, label.xpos, static_cast<float>(sameUpos / total),
                               static_cast<float>(1.0 / total)});
        tagged.particles.push_back(static_cast<float>(particle / total));
    }
    return tagged;
}

}  // namespace

std::vector<AnalysedToken> TaggedAnalysis::Analyse(std::string_view sentence, size_t around) const {
    const Tagger* tagger = tagger_.Get();
    if (tagger == nullptr) return {};
    std::vector<Token> tokens = Tokenize(sentence);
    size_t clicked = 0;
    while (clicked + 1 < tokens.size() && tokens[clicked].end <= around) ++clicked;
    const size_t first = clicked > kTokensAround ? clicked - kTokensAround : 0;
    const size_t last = std::min(tokens.size(), clicked + kTokensAround + 1);
    tokens = std::vector<Token>(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                                tokens.begin() + static_cast<std::ptrdiff_t>(last));
    std::vector<std::string_view> words;
    words.reserve(tokens.size());
    for (const Token& token : tokens)
        words.push_back(sentence.substr(token.begin, token.end - token.begin));
    const Tagged tagged = TagWithParticles(*tagger, words);
    const std::vector<TokenTag>& tags = tagged.tags;
    const std::vector<float>& particles = tagged.particles;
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
