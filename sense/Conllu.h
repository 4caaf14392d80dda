// Reading annotated sentences in the CoNLL-U format of Universal
// Dependencies, as far as the tagger's training and evaluation need them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yomitor::sense {

// One syntactic word of a sentence, with its gold tags.
struct ConlluWord {
    std::string form;
    std::string lemma;
    std::string upos;
    std::string xpos;
    std::string deprel;
};

struct ConlluSentence {
    std::string text;  // the "# text = " comment; empty when the sentence has none
    std::vector<ConlluWord> words;
};

// Parses CoNLL-U text: sentences end at a blank line (or the end), comment
// lines start with '#', a word line has ten tab-separated fields. Lines of
// multi-word tokens (ID "3-4": the surface "don't" over the words "do" and
// "n't") and of empty nodes (ID "8.1") are skipped, so the words are the
// ones the tags belong to. Raises ComponentError naming the line for a line
// that is none of these (fewer than ten fields, an ID that is no number).
std::vector<ConlluSentence> ParseConllu(std::string_view text);

// ParseConllu over a file's bytes; raises ComponentError when the file
// cannot be read.
std::vector<ConlluSentence> ReadConlluFile(const std::string& path);

}  // namespace yomitor::sense
