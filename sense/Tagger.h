// The part-of-speech tagger: an averaged perceptron over the features of
// sense/TaggerFeatures.h, read from a model file, tagging a sentence's
// words greedily from left to right, and with a two-stage model once more
// seeing the first stage's labels of the words ahead. Each word gets one
// label, a universal part of speech together with its Penn tag (so "VBD"
// and "VBN" of a verb are told apart), and how sure the tagger is of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sense/TaggerFeatures.h"
#include "sense/TaggerModel.h"
#include "sense/Upos.h"

namespace yomitor::sense {

// The file name of the shipped model, beside the program or in the
// installed data folder.
inline constexpr const char* kTaggerModelName = "english-ewt.model";

struct TokenTag {
    Upos upos = Upos::X;  // the universal part of speech
    std::string xpos;     // the Penn tag (VB, VBD, VBN, VBG, VBZ, VBP, NN, NNS, RP, IN, JJ, ...)
    // How sure the tagger is of the universal part of speech, 0..1: the
    // softmax of the label scores, summed over the labels with that part
    // of speech.
    float confidence = 0;
    // How sure it is of the Penn tag as well: the softmax share of the
    // chosen label alone (never above `confidence`).
    float xposConfidence = 0;
};

class Tagger {
  public:
    // Reads a model file written by the training tool; raises
    // ComponentError when the file is missing, unreadable or not a model
    // (see ParseTaggerModel).
    static Tagger Load(const std::string& modelPath);
    // The same over a model file's bytes already in memory.
    static Tagger FromBytes(std::string_view bytes);
    // A tagger over a model made in memory; the model must be well formed
    // (as ParseTaggerModel checks; asserted).
    explicit Tagger(TaggerModelData model);

    // One tag per word, in order. Words as Tokenize cut them; any bytes
    // are accepted, an empty list gives an empty list.
    std::vector<TokenTag> Tag(const std::vector<std::string_view>& words) const;

    // The label numbers (into Model().labels) that Tag chooses, and the
    // score of every label for each word in score units (for the
    // training's own use: the first stage's labels, the temperature).
    std::vector<int> Labels(const std::vector<std::string_view>& words) const;
    std::vector<std::vector<float>> LabelScores(const std::vector<std::string_view>& words) const;

    // Whether the model learnt this word form itself (it holds weights
    // for the form's own feature), rather than guessing from its shape.
    bool KnowsForm(std::string_view word) const;

    const TaggerModelData& Model() const { return model_; }

  private:
    // One stage's weights with an index over its keys.
    struct Stage {
        size_t number;                // in model_.stages
        std::vector<uint32_t> index;  // open addressing: feature number + 1, 0 for a free place
        uint32_t mask;
    };
    Stage IndexStage(size_t number) const;
    // Runs one stage's greedy left-to-right choice, handing each word's
    // integer scores and chosen label to `take`.
    template <typename Take>
    void Decode(const Stage& stage, const SentenceFeatures& features,
                const std::vector<int>* firstStage, Take take) const;
    // Runs every stage; `take` hears the last stage's choices.
    template <typename Take>
    void Run(const std::vector<std::string_view>& words, Take take) const;

    TaggerModelData model_;
    WordFactTable wordList_;
    std::vector<Stage> stages_;
};

// Where the shipped model is for a program folder (with its trailing
// '/'): the folder's own copy when it has one, else the installed data
// folder's (files::DataFile).
std::string TaggerModelPath(const std::string& appDir);

}  // namespace yomitor::sense
