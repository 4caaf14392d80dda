// Tagging with an averaged-perceptron model: the features of each word,
// their weights summed per label, the best label taken, its softmax share
// as the confidence.
#include "sense/Tagger.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "files/ComponentError.h"
#include "files/ProgramFolder.h"
#include "sense/FileBytes.h"

namespace yomitor::sense {

// Turns a model into hash-indexed weights and labels words with them from left to right. Run
// builds the sentence's features once and passes them to Decode, which sums integer weights per
// label and feeds each choice into the features of the next words. With a second stage, Decode
// runs again with the first stage's labels at hand, and only that last pass reaches the callback.
// Tag, Labels and LabelScores differ just in what their callback keeps.
Tagger Tagger::Load(const std::string& modelPath) {
    const std::string bytes = ReadFileBytes(modelPath);
    try {
        return FromBytes(bytes);
    } catch (const ComponentError& e) {
        throw ComponentError(modelPath + ": " + e.what());
    }
}

Tagger Tagger::FromBytes(std::string_view bytes) { return Tagger(ParseTaggerModel(bytes)); }

// The member order matters: model_ is declared before wordList_, so the word list is built from
// the model already moved into place.
Tagger::Tagger(TaggerModelData model)
    : model_(std::move(model)), wordList_(model_.wordKeys, model_.wordFacts) {
    assert(!model_.labels.empty() && !model_.stages.empty());
    for (size_t s = 0; s < model_.stages.size(); ++s) stages_.push_back(IndexStage(s));
}

Tagger::Stage Tagger::IndexStage(size_t number) const {
    const TaggerWeights& weights = model_.stages[number];
    assert(weights.starts.size() == weights.keys.size() + 1);
    // A power of two lets the mask stand in for a modulo, and at least twice as many places as
    // keys leaves free ones to end every probe: 9 keys get 32 places.
    size_t size = 16;
    while (size < 2 * weights.keys.size()) size *= 2;
    Stage stage{number, std::vector<uint32_t>(size, 0), static_cast<uint32_t>(size - 1)};
    for (uint32_t f = 0; f < weights.keys.size(); ++f) {
        uint32_t slot = weights.keys[f] & stage.mask;
        while (stage.index[slot] != 0) slot = (slot + 1) & stage.mask;
        stage.index[slot] = f + 1;
    }
    return stage;
}

template <typename Take>
void Tagger::Decode(const Stage& stage, const SentenceFeatures& features,
                    const std::vector<int>* firstStage, Take take) const {
    const TaggerWeights& w = model_.stages[stage.number];
    const size_t labelCount = model_.labels.size();
    std::vector<uint32_t> keys;
    std::vector<int32_t> scores(labelCount);
    int previous = kNoLabel;
    int beforePrevious = kNoLabel;
    // The choice is greedy: a label once taken is not revisited, though it shapes the next two
    // words' keys.
    for (size_t i = 0; i < features.Size(); ++i) {
        features.Keys(i, previous, beforePrevious, firstStage, keys);
        std::fill(scores.begin(), scores.end(), 0);
        for (uint32_t key : keys) {
            for (uint32_t slot = key & stage.mask; stage.index[slot] != 0;
                 slot = (slot + 1) & stage.mask) {
                const uint32_t f = stage.index[slot] - 1;
                // Another key may sit in this key's run of places, so probing goes on until the
                // key itself or a free place; a key the model lacks adds nothing.
                if (w.keys[f] != key) continue;
                for (uint32_t k = w.starts[f]; k < w.starts[f + 1]; ++k)
                    scores[w.classes[k]] += w.weights[k];
                break;
            }
        }
        size_t best = 0;
        // The strict comparison gives a tie to the lower label number.
        for (size_t c = 1; c < labelCount; ++c)
            if (scores[c] > scores[best]) best = c;
        take(scores, best);
        beforePrevious = previous;
        previous = static_cast<int>(best);
    }
}

template <typename Take>
void Tagger::Run(const std::vector<std::string_view>& words, Take take) const {
    const SentenceFeatures features(words, wordList_);
    if (stages_.size() == 1) {
        Decode(stages_[0], features, nullptr, take);
        return;
    }
    std::vector<int> first;
    first.reserve(words.size());
    // Decode takes the callback by value, so it must capture by reference for the labels to land
    // in this vector. The second pass needs one for each word.
    Decode(stages_[0], features, nullptr, [&](const std::vector<int32_t>&, size_t best) {
        first.push_back(static_cast<int>(best));
    });
    Decode(stages_[1], features, &first, take);
}

std::vector<TokenTag> Tagger::Tag(const std::vector<std::string_view>& words) const {
    std::vector<TokenTag> tags;
    tags.reserve(words.size());
    std::vector<float> shares(model_.labels.size());
    const float scale = model_.stages.back().scale / model_.temperature;
    Run(words, [&](const std::vector<int32_t>& scores, size_t best) {
        float total = 0;
        for (size_t c = 0; c < scores.size(); ++c) {
            // Measured from the best score, the best label's share is exactly 1, so the total
            // cannot be 0. Shares of 1 and 0.5 for two verb labels and 0.5 for a noun label give a
            // confidence of 1.5 / 2 = 0.75 and a Penn tag confidence of 0.5.
            shares[c] =
                c == best ? 1.0f : std::exp(static_cast<float>(scores[c] - scores[best]) * scale);
            total += shares[c];
        }
        const TaggerLabel& label = model_.labels[best];
        float sameUpos = 0;
        for (size_t c = 0; c < scores.size(); ++c)
            if (model_.labels[c].upos == label.upos) sameUpos += shares[c];
        tags.push_back({label.upos, label.xpos, sameUpos / total, shares[best] / total});
    });
    return tags;
}

std::vector<int> Tagger::Labels(const std::vector<std::string_view>& words) const {
    std::vector<int> labels;
    labels.reserve(words.size());
    Run(words, [&](const std::vector<int32_t>&, size_t best) {
        labels.push_back(static_cast<int>(best));
    });
    return labels;
}

std::vector<std::vector<float>> Tagger::LabelScores(
    const std::vector<std::string_view>& words) const {
    std::vector<std::vector<float>> all;
    all.reserve(words.size());
    const float scale = model_.stages.back().scale;
    Run(words, [&](const std::vector<int32_t>& scores, size_t) {
        std::vector<float> scaled(scores.size());
        for (size_t c = 0; c < scores.size(); ++c)
            scaled[c] = static_cast<float>(scores[c]) * scale;
        all.push_back(std::move(scaled));
    });
    return all;
}

// Forms are compared by the hash of their normalised spelling, so "Dog" is known when "dog" is; a
// key in either stage is enough.
bool Tagger::KnowsForm(std::string_view word) const {
    const SentenceFeatures features({word}, wordList_);
    const uint32_t key = features.FormKey(0);
    for (const Stage& stage : stages_) {
        for (uint32_t slot = key & stage.mask; stage.index[slot] != 0;
             slot = (slot + 1) & stage.mask)
            if (model_.stages[stage.number].keys[stage.index[slot] - 1] == key) return true;
    }
    return false;
}

std::string TaggerModelPath(const std::string& appDir) {
    return files::DataFile(appDir, kTaggerModelName);
}

}  // namespace yomitor::sense
