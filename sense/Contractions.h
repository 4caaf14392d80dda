// The whole word a piece of a contraction stands for. The tokenizer cuts
// contractions as the tagger learnt them ("it's" -> "it" "'s", "won't" ->
// "wo" "n't", "gonna" -> "gon" "na"), while a click takes the letters
// around it ("s", "won", "gonna"), which name another word or none: the
// sense step shows the whole word's entries first ("is", "will", "going").
#pragma once

#include <string>
#include <string_view>

namespace yomitor::sense {

// The whole word, in lower case, of the clicked token when it is a piece
// of a contraction: a clitic ("'s", "'re", "n't", ...) or the first piece of
// a word the click takes whole ("didn" of "didn't", "gonna"). `word` is
// what the click takes (lower-case a to z), `xpos` the token's Penn tag,
// `next` the token after it (empty at the end). Empty for any other token
// and where the piece does not say which word it is (the possessive "'s").
std::string WordOfContraction(std::string_view token, std::string_view word, std::string_view xpos,
                              std::string_view next);

}  // namespace yomitor::sense
