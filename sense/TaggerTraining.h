// Making a tagger model from annotated sentences: an averaged perceptron,
// trained greedily left to right on the labels it predicts itself (as it
// will tag), its averaged weights pruned and stored in 16 bits. The same
// sentences and options always give the same model, byte for byte: a fixed
// order of the sentences from a fixed seed, no hash order anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sense/Conllu.h"
#include "sense/TaggerModel.h"

namespace yomitor::sense {

class Tagger;

struct TrainingOptions {
    int iterations = 10;
    uint64_t seed = 20240601;
    // A feature seen fewer times than this in the training sentences (with
    // their gold labels) gets no weights: rare features only learn noise.
    int minFeatureCount = 3;
    // Averaged weights smaller than this (in update steps) are dropped.
    double pruneBelow = 0.05;
    // 2: adds a second stage that sees the first stage's labels of the words
    // ahead, learnt from first-stage labels of sentences the first stage
    // did not learn from (each of `folds` parts tagged by a first stage
    // trained on the others), so it learns how far to trust them.
    int stages = 1;
    int folds = 5;
};

// The label of a word: its universal part of speech and Penn tag; nothing
// when the part of speech is not one of ours.
std::optional<TaggerLabel> LabelOf(const ConlluWord& word);

// Trains on the sentences (their words' forms and gold tags) with the word
// list given (see TaggerLexicon.h; may be empty), which the model keeps;
// `progress`, when given, hears a line after each stage. Raises
// ComponentError when the sentences hold no word with a known part of
// speech, or more than 255 different labels.
TaggerModelData TrainTaggerModel(const std::vector<ConlluSentence>& sentences,
                                 const TrainingOptions& options, std::vector<uint32_t> wordKeys,
                                 std::vector<uint8_t> wordFacts,
                                 const std::function<void(const std::string&)>& progress = {});

// The model to ship once `measured` (learnt from `sentences` alone, its
// temperature fitted on `heldOut`) has been measured on the held-out
// sentences: learnt again from both with the same options and word list,
// keeping that temperature (fitted on sentences it learnt from, the
// confidence would be too sure of itself). Raises as TrainTaggerModel.
TaggerModelData RetrainWithHeldOut(const TaggerModelData& measured,
                                   const std::vector<ConlluSentence>& sentences,
                                   const std::vector<ConlluSentence>& heldOut,
                                   const TrainingOptions& options,
                                   const std::function<void(const std::string&)>& progress = {});

// The temperature that makes the tagger's part-of-speech confidence fit
// held-out sentences best (least negative log-likelihood of the gold part
// of speech), from a fixed grid; 1 when the sentences hold no word.
float FitTemperature(const Tagger& tagger, const std::vector<ConlluSentence>& heldOut);

}  // namespace yomitor::sense
