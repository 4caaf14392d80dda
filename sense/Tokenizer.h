// Cuts one line of English text into the tokens the tagger was trained on:
// the tokenisation of the annotated data (punctuation apart, clitics off
// their host, hyphenated compounds apart unless the first part is a prefix).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace yomitor::sense {

// One token of a sentence: its bytes are sentence.substr(begin, end - begin).
struct Token {
    size_t begin = 0;
    size_t end = 0;
};

// Splits one line of text (UTF-8 or the system code page; English) into
// tokens the way the training data is tokenised: white space separates;
// punctuation stands apart ("word," -> "word" ","; runs such as "..." or
// "?!" stay one token); clitics leave their host ("don't" -> "do" "n't",
// "can't" -> "ca" "n't", "I'm" -> "I" "'m", "Bush's" -> "Bush" "'s",
// "cannot" -> "can" "not", "gonna" -> "gon" "na"); hyphenated words are cut
// at the hyphen ("well-known" -> "well" "-" "known") unless the first part
// is a prefix ("e-mail", "non-profit", "re-read"); abbreviations keep their
// period ("Dr.", "U.S.", "e.g.") except at the very end of the line, where
// the data gives the period a token of its own; numbers keep their inner
// separators ("1,000", "7:30", "3.5", "9/11") but lose a currency sign or a
// unit ("$5" -> "$" "5", "5pm" -> "5" "pm"); web and mail addresses stay
// whole. Text that is not valid UTF-8 is read in the system code page:
// every byte from 0x80 up belongs to a word, and in a double-byte code page
// (Shift_JIS) a lead byte takes the byte after it along, so a trail byte
// never reads as ASCII punctuation.
// Tokens are in order, never empty, never overlap and never hold white space.
std::vector<Token> Tokenize(std::string_view sentence);

}  // namespace yomitor::sense
