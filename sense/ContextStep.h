// The context step of a lookup: after LookUpWord has made its result, the
// result is ordered for the sentence the word was clicked in (the entries
// and senses of the use the sentence makes of the word first, a phrase the
// word forms with its neighbours before them) and a short note says which
// use it took. It reorders and prepends; it never drops an entry that is
// not shown already, and never changes an entry's text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sense/SentenceAnalysis.h"

namespace yomitor::sense {

// Where the word was clicked: the sentence around it (system code page, one
// line) and the byte offset of the word inside it.
struct ClickedSentence {
    std::string text;
    size_t wordOffset = 0;
};

// The two dictionary files and the one the lookup used.
struct DictionaryChoice {
    std::string englishJapanesePath;
    std::string englishEnglishPath;
    bool englishEnglish = false;
};

struct ContextResult {
    std::string text;     // the result to show and store, system code page
    std::string useNote;  // "動詞として" / "as a verb" (UTF-8), empty when none
    std::string wordTag;  // the clicked word's Penn tag ("VBD"), empty when it was not tagged
};

class ContextStep {
  public:
    // The analysis must outlive the step.
    explicit ContextStep(const SentenceAnalysis& analysis) : analysis_(analysis) {}

    // Orders the designed result of the word (lower-case a to z) for the
    // click. Without a sentence (a word typed into the popup's field) the
    // blocks go in the order without context. Catches nothing: a failing
    // query of the dictionary raises ComponentError as the lookup's own do.
    ContextResult Order(const std::string& designedResult, const std::string& word,
                        const std::optional<ClickedSentence>& sentence,
                        const DictionaryChoice& dictionary) const;

  private:
    const SentenceAnalysis& analysis_;
};

}  // namespace yomitor::sense
