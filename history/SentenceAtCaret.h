// The sentence around a clicked word, kept with the word in the word book so
// that a card shows the word where the reader met it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yomitor::history {

// Bytes looked at on each side of the caret.
constexpr size_t kSentenceReach = 300;

// The sentence of the text (system code page bytes, CR LF line ends) that
// holds the word touching the caret (a byte position; one outside the text
// is taken as its end), as one line: from after the previous sentence end to
// the next one. A sentence ends after ".", "!" or "?" (and any closing
// quotes or brackets) followed by white space or the end of the text (not
// the full stop after the number that opens a numbered line), after
// a Japanese full stop, exclamation or question mark, and at an empty line.
// Line breaks become spaces, runs of white space one space, and a hyphen at
// a line end joins the two halves of the word as the word at the caret
// does. A sentence longer than the reach is cut at a space inside it and
// "..." marks the cut. Shift_JIS and UTF-8 characters are never split; a
// Shift_JIS trail byte is never read as ASCII punctuation or a letter.
// Never fails; an empty or blank text gives the empty text.
// Where every line is an item of its own (the lines of a dictionary entry),
// LineBreaks::EndSentences makes each line break end a sentence too.
enum class LineBreaks { InsideSentences, EndSentences };
std::string SentenceAtCaret(std::string_view text, size_t caret,
                            LineBreaks lineBreaks = LineBreaks::InsideSentences);

// The same sentence with where the word at the caret begins in it: the
// first byte of its run of ASCII letters (a word joined across a line-end
// hyphen begins at its first half), counted in the sentence as returned
// (after a leading "..."). npos when the sentence is empty.
struct SentenceCut {
    std::string sentence;
    size_t wordOffset = std::string::npos;
};
SentenceCut CutSentenceAtCaret(std::string_view text, size_t caret,
                               LineBreaks lineBreaks = LineBreaks::InsideSentences);

}  // namespace yomitor::history
