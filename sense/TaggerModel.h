// The tagger's model file: the labels (a universal part of speech with its
// Penn tag), a word list with facts the features read (which parts of
// speech WordNet gives a word, how common it is), and one or two stages of
// weights: for each feature key, the weights it gives some labels. A
// compact little-endian binary, read in one go:
//
//   "YOMITAG\n"  magic, 8 bytes
//   u32 format version, u32 feature set version
//   u32 label count L (1..255), u32 word count N, u32 stage count S (1..2)
//   f32 temperature
//   L labels: u8 universal part of speech, u8 length, that many bytes of Penn tag
//   N u32 word keys, strictly increasing, none 0; N u8 word facts
//   S stages, each:
//     u32 feature count F, u32 weight count W, f32 weight scale
//     F u32 feature keys, strictly increasing, none 0
//     F u8 weight counts, each 1..L, adding up to W
//     W u8 label numbers, strictly increasing within a feature's weights
//     W i16 weights (a stored weight times the scale is its score)
//   u32 FNV-1a checksum of every byte before it
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sense/Upos.h"

namespace yomitor::sense {

struct TaggerLabel {
    Upos upos = Upos::X;
    std::string xpos;
};

// One stage's weights: feature f's weights are [starts[f], starts[f+1]) of
// classes (the labels) and weights.
struct TaggerWeights {
    float scale = 1;
    std::vector<uint32_t> keys;
    std::vector<uint32_t> starts{0};
    std::vector<uint8_t> classes;
    std::vector<int16_t> weights;
};

struct TaggerModelData {
    std::vector<TaggerLabel> labels;
    // Scores divided by it before the softmax that gives a tag's
    // confidence; chosen on held-out data when the model is made.
    float temperature = 1;
    // Facts of words the features read (see TaggerLexicon.h): keys of the
    // words' forms, strictly increasing, and a byte of facts each.
    std::vector<uint32_t> wordKeys;
    std::vector<uint8_t> wordFacts;
    // The first stage tags from left to right; a second, when there is
    // one, tags again seeing the first stage's labels of the words ahead.
    std::vector<TaggerWeights> stages;
};

// The file's bytes for a model; the model must be well formed (asserted).
std::string FormatTaggerModel(const TaggerModelData& model);

// The checksum that ends a model file, over the bytes before it.
uint32_t TaggerModelChecksum(std::string_view bytes);

// The model in a file's bytes. Raises ComponentError saying what is wrong
// when the bytes are not one whole model of this format and feature set:
// another magic or version, a size that does not add up (a truncated or
// lengthened file), keys out of order, label numbers out of range, a Penn
// tag that is not printable ASCII, a wrong checksum.
TaggerModelData ParseTaggerModel(std::string_view bytes);

}  // namespace yomitor::sense
