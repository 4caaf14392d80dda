// What the tagger looks at: for each word of a sentence, hashed features of
// the word itself (its form as written and in lower case, affixes, shape,
// what the model's word list says of it), of the words around it, of the
// labels already chosen for the two words before it and, in a second
// stage, of the labels the first stage gave the words ahead. The training
// and the tagging use this one definition, so a model's weights mean the
// same thing to both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::sense {

// Written into a model: a model made with another feature set is refused.
inline constexpr uint32_t kFeatureSetVersion = 1;

// The label "before the sentence" for the first two words' label features.
inline constexpr int kNoLabel = -1;

// A word's form as the features see it: ASCII letters in lower case, the
// typeset apostrophe as "'", every digit as "0" ("1,500" -> "0,000").
std::string NormalisedForm(std::string_view word);

// The key of a normalised form in a model's word list; never 0.
uint32_t WordListKey(std::string_view normalisedForm);

// A model's word list: the facts (a byte, see TaggerLexicon.h) of the
// forms it holds, found by their key.
class WordFactTable {
  public:
    WordFactTable() = default;
    // keys strictly increasing and as many as facts (asserted).
    WordFactTable(const std::vector<uint32_t>& keys, const std::vector<uint8_t>& facts);
    // The facts of a normalised form; 0 when the list lacks it.
    uint8_t Facts(std::string_view normalisedForm) const;

  private:
    std::vector<uint32_t> slots_;  // open addressing: key, 0 for a free place
    std::vector<uint8_t> facts_;
    uint32_t mask_ = 0;
};

// The per-word part of the features of one sentence, worked out once.
class SentenceFeatures {
  public:
    SentenceFeatures(const std::vector<std::string_view>& words, const WordFactTable& wordList);

    size_t Size() const { return words_.size(); }

    // Replaces `keys` with the keys of the features of word i, given the
    // labels chosen for word i-1 and word i-2 (kNoLabel before the start)
    // and, for the second stage, the first stage's label of every word of
    // the sentence (null in the first stage).
    void Keys(size_t i, int previous, int beforePrevious, const std::vector<int>* firstStage,
              std::vector<uint32_t>& keys) const;

    // The key of word i's own form: a model that holds no weight for it
    // has not learnt that word.
    uint32_t FormKey(size_t i) const;

  private:
    struct Word {
        uint64_t form;   // normalised
        uint64_t exact;  // as written
        uint64_t shape;
        uint64_t suffix[4];  // last 1..4 bytes of the form; 0 where the form is shorter
        uint64_t prefix[3];  // first 1..3 bytes
        uint64_t facts;      // from the word list
    };
    // Word i, or a marker for the places before and after the sentence.
    const Word& At(std::ptrdiff_t i) const;

    std::vector<Word> words_;
    Word before_[2];
    Word after_[2];
};

}  // namespace yomitor::sense
