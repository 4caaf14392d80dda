// What the sense step needs to know of the sentence around a click: its
// tokens and how each is used. The shipped analysis is the tokenizer and
// the tagger of this folder; a measurement may give the annotation's own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sense/SenseOrder.h"

namespace yomitor::sense {

struct AnalysedToken {
    size_t begin = 0;  // bytes of the sentence
    size_t end = 0;
    WordUse use;
    // How likely the token is a verb's particle ("up" in "gave it up"),
    // 0..1, whatever tag it got: the tagger often calls a particle a
    // preposition ("fill in the form").
    float particle = 0;
};

// The word class a universal part of speech ("NOUN", "VERB", "ADP", ...)
// orders by; Other for punctuation, symbols and names it does not know.
WordClass WordClassOfUpos(std::string_view upos);

// Tokens on each side of a click that its analysis covers: the phrases
// reach four words back and a few ahead, and a tag hardly changes with
// words further off.
inline constexpr size_t kTokensAround = 10;

class SentenceAnalysis {
  public:
    virtual ~SentenceAnalysis() = default;
    // The sentence's tokens in order, each with its use, at least those
    // within kTokensAround of the token at the byte `around` (the click);
    // tokens further away may be left out, so that a long sentence costs no
    // more than a short one. A sentence the analysis cannot read gives
    // nothing (the click is then ordered as one without context). Raises
    // nothing.
    virtual std::vector<AnalysedToken> Analyse(std::string_view sentence, size_t around) const = 0;
};

// The analysis that reads no sentence: every click is ordered as one
// without context.
class NoAnalysis : public SentenceAnalysis {
  public:
    std::vector<AnalysedToken> Analyse(std::string_view, size_t) const override { return {}; }
};

}  // namespace yomitor::sense
