// The averaged-perceptron training of the tagger and the fitting of its
// confidence's temperature.
#include "sense/TaggerTraining.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <future>
#include <map>
#include <numeric>
#include <unordered_map>

#include "files/ComponentError.h"
#include "sense/Tagger.h"
#include "sense/TaggerFeatures.h"

namespace yomitor::sense {

namespace {

// A small fixed generator (splitmix64): the standard library's
// distributions and shuffle differ between implementations.
class Random {
  public:
    // The seed alone fixes the sequence, so equal seeds shuffle equally on every platform.
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, n), n > 0.
    size_t Below(size_t n) {
        assert(n > 0);
        return static_cast<size_t>(Next() % n);
    }

  private:
    uint64_t state_;
};

// The words are views into the caller's sentences, which must stay alive while training runs.
// `words` and `labels` run in parallel.
struct TrainingSentence {
    std::vector<std::string_view> words;
    std::vector<int> labels;  // -1: a word whose label is not learnt
};

// One label's weight of one feature, with what averaging needs: the sum
// of its value over the steps before `stamp`.
struct Weight {
    uint8_t label;
    float value = 0;
    double total = 0;
    uint64_t stamp = 0;
};

// A linear model with one short list of label weights per feature, holding only labels an update
// has touched. The feature set is fixed at construction, and keys outside it are ignored.
// Averaging is lazy: a weight's total is brought up to date only when it changes or is read out,
// so a step costs nothing for untouched weights.
class Perceptron {
  public:
    // `features` maps each key to its place in `weights_`, so the places must be 0 to size - 1.
    // `weights_` is sized from the member after the move, which relies on `features_` being
    // declared before it.
    Perceptron(size_t labelCount, std::unordered_map<uint32_t, uint32_t> features)
        : labelCount_(labelCount), features_(std::move(features)), weights_(features_.size()) {}

    // The best label for the keys, the lowest number among equals.
    int Predict(const std::vector<uint32_t>& keys, std::vector<double>& scores) const {
        scores.assign(labelCount_, 0.0);
        for (uint32_t key : keys) {
            const auto found = features_.find(key);
            if (found == features_.end()) continue;
            for (const Weight& w : weights_[found->second]) scores[w.label] += w.value;
        }
        // max_element returns the first maximum, so with no known feature all scores are 0 and
        // label 0, the most frequent, wins.
        return static_cast<int>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    }

    // Moves every known feature one unit towards the true label and away from the guess. Called
    // only when the two differ; otherwise the changes would cancel out. `truth` must not be
    // negative, since Add stores it in a byte.
    void Update(const std::vector<uint32_t>& keys, int truth, int guess) {
        for (uint32_t key : keys) {
            const auto found = features_.find(key);
            if (found == features_.end()) continue;
            Add(found->second, truth, 1.0f);
            Add(found->second, guess, -1.0f);
        }
    }

    // Counts one prediction. It comes after Predict and before Update, so the old value is
    // credited for the step it was used in and the new one only from the next step.
    void Step() { ++now_; }

    // The averaged weights, feature by feature in key order.
    std::map<uint32_t, std::vector<std::pair<uint8_t, double>>> Averaged() const {
        std::map<uint32_t, std::vector<std::pair<uint8_t, double>>> averaged;
        // At least 1, so the division is defined even if no step was taken.
        const double steps = static_cast<double>(std::max<uint64_t>(now_, 1));
        for (const auto& [key, index] : features_) {
            std::vector<std::pair<uint8_t, double>> list;
            for (const Weight& w : weights_[index]) {
                // Adds the stretch since the last change without altering the weight. A weight set
                // to 1 at step 3, raised to 2 at step 5 and read at step 10 has 2 * 1 + 5 * 2 =
                // 12, an average of 1.2.
                const double total = w.total + static_cast<double>(now_ - w.stamp) * w.value;
                list.emplace_back(w.label, total / steps);
            }
            if (list.empty()) continue;
            // Label order within a feature is what the model file demands; the map supplies the
            // key order.
            std::sort(list.begin(), list.end());
            averaged.emplace(key, std::move(list));
        }
        return averaged;
    }

  private:
    void Add(uint32_t feature, int label, float delta) {
        auto& list = weights_[feature];
        auto w = std::find_if(list.begin(), list.end(),
                              [&](const Weight& x) { return x.label == label; });
        if (w == list.end()) {
            // A new weight is stamped with the present step, since it was 0 before and those steps
            // add nothing to its total.
            list.push_back(Weight{static_cast<uint8_t>(label), 0, 0, now_});
            w = list.end() - 1;
        }
        // The old value must be credited up to now before it changes; changing it first would
        // count the new value for past steps.
        w->total += static_cast<double>(now_ - w->stamp) * w->value;
        w->stamp = now_;
        w->value += delta;
    }

    size_t labelCount_;
    std::unordered_map<uint32_t, uint32_t> features_;
    std::vector<std::vector<Weight>> weights_;
    uint64_t now_ = 0;
};

// The label table: every label of the sentences, most frequent first (so
// that among equal scores the commoner label wins), then by name.
std::vector<TaggerLabel> CollectLabels(const std::vector<ConlluSentence>& sentences) {
    // Keyed by part of speech and Penn tag together, so the same tag under two parts of speech
    // makes two labels.
    std::map<std::pair<int, std::string>, size_t> counts;
    for (const ConlluSentence& sentence : sentences)
        for (const ConlluWord& word : sentence.words)
            if (const auto label = LabelOf(word))
                ++counts[{static_cast<int>(label->upos), label->xpos}];
    std::vector<std::pair<size_t, std::pair<int, std::string>>> order;
    for (const auto& [label, count] : counts) order.push_back({count, label});
    // Ties in count are settled by the pair itself, which makes the numbering the same on every
    // run.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second < b.second;
    });
    std::vector<TaggerLabel> labels;
    for (const auto& [count, label] : order)
        labels.push_back({static_cast<Upos>(label.first), label.second});
    return labels;
}

// Gives a word's place in the label table, or -1 when LabelOf rejects the word or the table lacks
// its label. Training skips updates for such words but still predicts them, as their neighbours
// need a history.
int LabelNumber(const std::vector<TaggerLabel>& labels, const ConlluWord& word) {
    const auto label = LabelOf(word);
    if (!label) return -1;
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i].upos == label->upos && labels[i].xpos == label->xpos)
            return static_cast<int>(i);
    return -1;
}

// A gold label for the features of the labels before a word: a word with
// no label of ours counts as "before the sentence".
int HistoryLabel(int label) { return label < 0 ? kNoLabel : label; }

}  // namespace

std::optional<TaggerLabel> LabelOf(const ConlluWord& word) {
    const auto upos = UposFromName(word.upos);
    // Rejects what the model file could not hold: a tag must be 1 to 255 bytes of printable ASCII
    // without spaces. An xpos of "_" counts as no tag.
    if (!upos || word.xpos.empty() || word.xpos == "_" || word.xpos.size() > 255) return {};
    for (char c : word.xpos)
        if (c <= ' ' || c > '~') return {};
    return TaggerLabel{*upos, word.xpos};
}

namespace {

// One stage learnt over the sentences `chosen` of `data`; `firstStage`
// (null for the first stage) holds every sentence's first-stage labels.
TaggerWeights TrainStage(const std::vector<TrainingSentence>& data,
                         const std::vector<size_t>& chosen, size_t labelCount,
                         const WordFactTable& wordList,
                         const std::vector<std::vector<int>>* firstStage,
                         const TrainingOptions& options) {
    // Null in the first stage, which tells SentenceFeatures::Keys to make no features from labels
    // ahead.
    auto lookahead = [&](size_t s) { return firstStage ? &(*firstStage)[s] : nullptr; };
    // The features worth weights: those seen often enough with the gold
    // labels before each word.
    std::unordered_map<uint32_t, uint32_t> counts;
    std::vector<uint32_t> keys;
    for (size_t s : chosen) {
        const TrainingSentence& item = data[s];
        const SentenceFeatures features(item.words, wordList);
        for (size_t i = 0; i < item.words.size(); ++i) {
            // This pass has no guesses yet, so it takes the gold labels as history; the learning
            // passes below use the guesses instead. A feature arising only from a wrong guess may
            // therefore have no place in the index and is then ignored.
            const int previous = i >= 1 ? HistoryLabel(item.labels[i - 1]) : kNoLabel;
            const int beforePrevious = i >= 2 ? HistoryLabel(item.labels[i - 2]) : kNoLabel;
            features.Keys(i, previous, beforePrevious, lookahead(s), keys);
            for (uint32_t key : keys) ++counts[key];
        }
    }
    std::vector<uint32_t> kept;
    // Rare features are dropped before learning, which bounds the memory the weights take.
    for (const auto& [key, count] : counts)
        if (count >= static_cast<uint32_t>(options.minFeatureCount)) kept.push_back(key);
    counts.clear();
    // Hash order varies between libraries; sorting gives each feature a fixed number.
    std::sort(kept.begin(), kept.end());
    std::unordered_map<uint32_t, uint32_t> featureIndex;
    featureIndex.reserve(kept.size());
    for (uint32_t i = 0; i < kept.size(); ++i) featureIndex.emplace(kept[i], i);

    Perceptron perceptron(labelCount, std::move(featureIndex));
    std::vector<size_t> order = chosen;
    // Each stage starts its own generator from the same seed, so stages learnt in parallel share
    // no state and stay repeatable.
    Random random(options.seed);
    std::vector<double> scores;
    for (int pass = 0; pass < options.iterations; ++pass) {
        // A Fisher-Yates shuffle. It works on the order left by the previous pass, so each pass
        // sees a new one.
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
        for (size_t s : order) {
            const TrainingSentence& item = data[s];
            const SentenceFeatures features(item.words, wordList);
            int previous = kNoLabel;
            int beforePrevious = kNoLabel;
            for (size_t i = 0; i < item.words.size(); ++i) {
                features.Keys(i, previous, beforePrevious, lookahead(s), keys);
                // Guesses from the weights as they stand in this pass, not the averages.
                const int guess = perceptron.Predict(keys, scores);
                const int truth = item.labels[i];
                perceptron.Step();
                // Only mistakes on words with a known label change weights; the step above is
                // counted for every word all the same.
                if (truth >= 0 && guess != truth) perceptron.Update(keys, truth, guess);
                // History follows the guess, right or wrong, so the weights learn to cope with the
                // errors met when tagging. The older label must be moved before `previous` is
                // overwritten.
                beforePrevious = previous;
                previous = guess;
            }
        }
    }

    // Prune, then store each weight in 16 bits against the largest.
    const auto averaged = perceptron.Averaged();
    double largest = 0;
    for (const auto& [key, list] : averaged)
        for (const auto& [label, value] : list) largest = std::max(largest, std::abs(value));
    TaggerWeights stage;
    // The largest weight maps to 32767. If it is 6.5534, the scale is 0.0002 and a weight of 1.0
    // is stored as 5000. With no weights at all the scale is 1, as 0 would be refused by
    // ParseTaggerModel.
    stage.scale = largest > 0 ? static_cast<float>(largest / 32767.0) : 1.0f;
    for (const auto& [key, list] : averaged) {
        size_t stored = 0;
        for (const auto& [label, value] : list) {
            // The threshold applies to the averaged value before scaling. A weight that rounds to
            // 0 is dropped too, since it would add nothing to a score.
            if (std::abs(value) < options.pruneBelow) continue;
            const long quantised = std::lround(value / stage.scale);
            if (quantised == 0) continue;
            stage.classes.push_back(label);
            // The clamp keeps the value in the 16-bit range despite rounding in the scale, with
            // equal limits on both sides.
            stage.weights.push_back(static_cast<int16_t>(std::clamp(quantised, -32767L, 32767L)));
            ++stored;
        }
        // A feature left without weights gets no key, because the file format demands at least one
        // weight for each.
        if (stored == 0) continue;
        stage.keys.push_back(key);
        // Pushed after the feature's weights, as the end of its run. `starts` begins with a 0, so
        // it stays one longer than `keys`.
        stage.starts.push_back(static_cast<uint32_t>(stage.classes.size()));
    }
    return stage;
}

}  // namespace

// Numbers the labels, turns the sentences into word views and label numbers, then learns one or
// two stages. The second needs first-stage labels for its own training sentences. Taken from a
// model that had learnt those sentences, they would be more accurate than on new text, so each
// part is tagged by a model trained on the other parts.
TaggerModelData TrainTaggerModel(const std::vector<ConlluSentence>& sentences,
                                 const TrainingOptions& options, std::vector<uint32_t> wordKeys,
                                 std::vector<uint8_t> wordFacts,
                                 const std::function<void(const std::string&)>& progress) {
    assert(options.iterations >= 1 && options.folds >= 2);
    assert(options.stages == 1 || options.stages == 2);
    TaggerModelData model;
    model.labels = CollectLabels(sentences);
    if (model.labels.empty())
        throw ComponentError("no word with a known part of speech to learn from");
    // A label number is one byte in the weights and in the file, and the file's label count stops
    // at 255.
    if (model.labels.size() > 255) throw ComponentError("more than 255 different labels");
    model.wordKeys = std::move(wordKeys);
    model.wordFacts = std::move(wordFacts);
    // Built from the model's own lists after the moves above; the parameters no longer hold the
    // data.
    const WordFactTable wordList(model.wordKeys, model.wordFacts);

    std::vector<TrainingSentence> data;
    data.reserve(sentences.size());
    for (const ConlluSentence& sentence : sentences) {
        TrainingSentence item;
        for (const ConlluWord& word : sentence.words) {
            item.words.push_back(word.form);
            item.labels.push_back(LabelNumber(model.labels, word));
        }
        data.push_back(std::move(item));
    }
    const size_t labelCount = model.labels.size();
    auto say = [&](const std::string& line) {
        if (progress) progress(line);
    };

    std::vector<size_t> all(data.size());
    std::iota(all.begin(), all.end(), size_t{0});
    if (options.stages == 1) {
        model.stages.push_back(TrainStage(data, all, labelCount, wordList, nullptr, options));
        say("stage 1 learnt");
        return model;
    }
    // The first stage on all sentences, and on each part's complement to
    // tag that part, side by side: each run is independent, so the result
    // does not depend on their order.
    const auto folds = static_cast<size_t>(options.folds);
    // The tasks refer to locals declared above. A future from std::async waits for its task when
    // destroyed, so even if a get() below throws, the tasks finish before those locals go.
    std::vector<std::future<TaggerWeights>> runs;
    runs.push_back(std::async(std::launch::async, [&] {
        return TrainStage(data, all, labelCount, wordList, nullptr, options);
    }));
    for (size_t fold = 0; fold < folds; ++fold) {
        // `fold` is captured by value, as the loop changes it while tasks are running; the rest is
        // only read.
        runs.push_back(std::async(std::launch::async, [&, fold] {
            std::vector<size_t> others;
            for (size_t s = 0; s < data.size(); ++s)
                if (s % folds != fold) others.push_back(s);
            return TrainStage(data, others, labelCount, wordList, nullptr, options);
        }));
    }
    // Run 0 learnt from all sentences and is the first stage that ships. The fold models serve
    // only to label the training data and are then discarded.
    model.stages.push_back(runs[0].get());
    std::vector<std::vector<int>> firstStage(data.size());
    for (size_t fold = 0; fold < folds; ++fold) {
        TaggerModelData part;
        part.labels = model.labels;
        part.wordKeys = model.wordKeys;
        part.wordFacts = model.wordFacts;
        // Offset by one because run 0 is the full model. The part model shares the label table, so
        // its label numbers mean the same as in `data`.
        part.stages.push_back(runs[fold + 1].get());
        const Tagger partTagger(std::move(part));
        // Starts at `fold` and strides by `folds`, the exact complement of the sentences that fold
        // learnt from, so every sentence is labelled once.
        for (size_t s = fold; s < data.size(); s += folds)
            firstStage[s] = partTagger.Labels(data[s].words);
    }
    say("stage 1 learnt, and on " + std::to_string(folds) + " parts for the second stage");
    model.stages.push_back(TrainStage(data, all, labelCount, wordList, &firstStage, options));
    say("stage 2 learnt");
    return model;
}

// Learns again from the training and held-out sentences together, once the held-out part has
// served for measuring. The word list is taken over unchanged, but the label table is collected
// anew, so label numbers can differ from those in `measured`.
TaggerModelData RetrainWithHeldOut(const TaggerModelData& measured,
                                   const std::vector<ConlluSentence>& sentences,
                                   const std::vector<ConlluSentence>& heldOut,
                                   const TrainingOptions& options,
                                   const std::function<void(const std::string&)>& progress) {
    std::vector<ConlluSentence> both = sentences;
    both.insert(both.end(), heldOut.begin(), heldOut.end());
    TaggerModelData model =
        TrainTaggerModel(both, options, measured.wordKeys, measured.wordFacts, progress);
    // Carried over, since no unseen sentences remain to fit it on: a model tested on sentences it
    // has learnt would look too sure of itself.
    model.temperature = measured.temperature;
    return model;
}

// Tries a ladder of temperatures and keeps the one with the least log loss of the gold part of
// speech. Dividing all scores by one positive number leaves the best label unchanged, so only the
// confidence is affected.
float FitTemperature(const Tagger& tagger, const std::vector<ConlluSentence>& heldOut) {
    const TaggerModelData& model = tagger.Model();
    // Per word: the label scores and which labels have the gold part of speech.
    std::vector<std::vector<float>> scores;
    std::vector<Upos> gold;
    for (const ConlluSentence& sentence : heldOut) {
        std::vector<std::string_view> words;
        for (const ConlluWord& word : sentence.words) words.push_back(word.form);
        auto sentenceScores = tagger.LabelScores(words);
        for (size_t i = 0; i < sentence.words.size(); ++i) {
            const auto label = LabelOf(sentence.words[i]);
            if (!label) continue;
            // Words without a usable gold label are scored with their sentence, as they are
            // context for others, but take no part in the fit.
            scores.push_back(std::move(sentenceScores[i]));
            gold.push_back(label->upos);
        }
    }
    // With nothing to fit, 1 leaves the scores as they are.
    if (scores.empty()) return 1.0f;
    double bestTemperature = 1, bestLoss = INFINITY;
    // Steps grow by a tenth, 0.05, 0.055, 0.0605 and so on, as the ratio between temperatures
    // matters more than their difference. The whole range lies inside what ParseTaggerModel
    // accepts.
    for (double t = 0.05; t < 40; t *= 1.1) {
        double loss = 0;
        for (size_t w = 0; w < scores.size(); ++w) {
            const auto& s = scores[w];
            const float top = *std::max_element(s.begin(), s.end());
            double total = 0, right = 0;
            for (size_t c = 0; c < s.size(); ++c) {
                // Subtracting the top score leaves the shares' ratios alone but makes every
                // exponent 0 or less, so exp cannot overflow and `total` is at least 1. Scores 2
                // and 0 at t = 1 give shares 1 and 0.135.
                const double share = std::exp((s[c] - top) / t);
                total += share;
                // Labels with the gold part of speech are added up whatever their Penn tag, so the
                // fit is for confidence in the part of speech.
                if (model.labels[c].upos == gold[w]) right += share;
            }
            // The floor keeps the logarithm finite, at about 27.6 for a word. A part of speech
            // that no label has costs that at every temperature and so does not sway the choice.
            loss -= std::log(std::max(right / total, 1e-12));
        }
        // A strict comparison, so among equal losses the lowest temperature stays.
        if (loss < bestLoss) {
            bestLoss = loss;
            bestTemperature = t;
        }
    }
    return static_cast<float>(bestTemperature);
}

}  // namespace yomitor::sense
