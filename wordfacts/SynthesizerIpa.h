// The last source of a pronunciation: what espeak-ng says, for a word that
// neither FreeDict nor CMUdict holds. Its program is run as a child
// (`espeak-ng -q --ipa -v en-us`), so the plain edition, which links no
// speech engine, has it too and no playing voice is disturbed; a click pays
// the child's start (about 13 ms) only for such a word, once per run.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::wordfacts {

// espeak-ng's IPA of one word as a line of its output, put in our style:
// without the spaces around it, "r" for its "ɹ", "ə" for its "ɐ", "ɪ" for
// its "ᵻ". Empty when the line holds no letter.
std::string TidySynthesizerIpa(std::string_view line);

// The IPA espeak-ng gives each word (lower-case a to z), in their order,
// from one run of the program at `program` with the words as clauses of one
// text; an empty string for a word it gave nothing. nullopt when the
// program cannot be run, fails, or does not give one line a word. Raises
// nothing.
std::optional<std::vector<std::string>> SynthesizerIpaOfWords(
    const std::string& program, const std::vector<std::string>& words);

class SynthesizerPronouncer {
  public:
    // program: the espeak-ng executable; empty for "look on PATH".
    explicit SynthesizerPronouncer(std::string program = {});

    // The word's IPA (lower-case a to z), asked of espeak-ng once per run of
    // the program and kept; nullopt when espeak-ng is not there or gives
    // nothing. Raises nothing.
    std::optional<std::string> Ipa(const std::string& word);

  private:
    std::string program_;
    bool looked_ = false;
    std::map<std::string, std::optional<std::string>, std::less<>> known_;
};

}  // namespace yomitor::wordfacts
