// Pieces of a stored result text that the word book shows on a card: the
// base form named by a form row, and the first senses of the first entry.
// A result text is a run of entry blocks: headword, CR LF, entry text,
// CR LF, CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::history {

// The base form when the first entry block is a form row: its entry text
// opens with the line "<form> → <base>（<kind>）" (English-Japanese) or
// "<form> → <base> (<kind>)" (English-English), where <form> is the block's
// headword (letter case aside). Empty for any other result, so an entry that
// merely mentions an arrow is not taken for one. Texts in the system code
// page; a code page without the arrow never holds a form row.
std::string BaseFormFromFormRow(const std::string& result);

// The first senses of the first entry block, at most maxLines of them:
// what a card shows as the word's meaning (the Japanese equivalents in the
// English-Japanese dictionary). Its non-empty lines without the section
// labels the dictionaries write between senses: a form row's own line, the
// "EDICT:" heading, a part-of-speech heading ("[v]", "[det, pron]") with or
// without the pronunciation after it ("[n] /ɹʌn/", "/ɹʌn/"); a heading that
// opens a line of senses ("[art] その, あの") leaves the senses. Lines
// without their line ends, as views into the result.
std::vector<std::string_view> FirstSenseLines(std::string_view result, size_t maxLines);

}  // namespace yomitor::history
