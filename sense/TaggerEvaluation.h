// Measuring the tagger and the tokenizer against annotated sentences: the
// figures the training tool prints, so that each can be made again.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "sense/Conllu.h"

namespace yomitor::sense {

class Tagger;

struct TagTally {
    size_t gold = 0;       // words with this gold tag
    size_t right = 0;      // of them, tagged so
    size_t predicted = 0;  // words tagged so
};

struct TaggerAccuracy {
    size_t words = 0;
    size_t uposRight = 0;
    size_t xposRight = 0;
    size_t bothRight = 0;
    // Words whose form the vocabulary lacks (the training words, or the
    // model's own forms when no vocabulary is given).
    size_t unknownWords = 0;
    size_t unknownUposRight = 0;
    size_t unknownXposRight = 0;
    std::map<std::string, TagTally> perUpos;
    std::map<std::string, TagTally> perXpos;
    // Universal tags mixed up: gold tag and the tag given, with how often.
    std::map<std::pair<std::string, std::string>, size_t> confusions;
    // Words and right universal tags by confidence, in the bands of
    // kConfidenceBands.
    std::vector<size_t> bandWords;
    std::vector<size_t> bandRight;
};

// Lower bounds of the confidence bands the evaluation reports.
inline const std::vector<double> kConfidenceBands = {0.0, 0.5, 0.7, 0.9, 0.99};

// Tags each sentence's gold words and counts agreement with the gold
// tags. `vocabulary` (may be null) holds the forms counted as known.
TaggerAccuracy EvaluateTagger(const Tagger& tagger, const std::vector<ConlluSentence>& sentences,
                              const std::unordered_set<std::string>* vocabulary);

// The figures as a few lines of text, with the per-tag table.
std::string FormatAccuracy(const TaggerAccuracy& accuracy);

// Every word form of the sentences.
std::unordered_set<std::string> Vocabulary(const std::vector<ConlluSentence>& sentences);

struct TokenizerAgreement {
    size_t sentences = 0;       // sentences with a text whose words could be found in it
    size_t skipped = 0;         // sentences without text, or whose words differ from it
    size_t sentencesExact = 0;  // cut exactly as the data cuts them
    size_t goldTokens = 0;
    size_t ourTokens = 0;
    size_t sameTokens = 0;  // tokens with the same begin and end as a gold one
};

// Runs Tokenize over each sentence's text and compares its tokens with the
// gold words, found in the text in order. `differs`, when given, hears
// each sentence cut otherwise: the gold tokens and ours, each between
// "|" marks.
TokenizerAgreement CompareTokenizer(
    const std::vector<ConlluSentence>& sentences,
    const std::function<void(const std::string& gold, const std::string& ours)>& differs = {});
std::string FormatAgreement(const TokenizerAgreement& agreement);

}  // namespace yomitor::sense
