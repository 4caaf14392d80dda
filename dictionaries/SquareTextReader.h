// Reader of "■" line text dictionaries, the line format text dictionaries
// for Japanese learners have been sold and shared in for decades:
//   ■headword  {品詞} : translation◆note■・example
// One line per sense; all lines of one headword (its case kept) make one
// row, in the order they come. Notes (◆) and examples (■・), inline or on a
// line of their own, become lines of the entry. Shift_JIS or UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "dictionaries/UserDictionary.h"
#include "dictionaries/UserTextDecoding.h"

namespace yomitor::dictionaries {

// True when the text's first line that is not blank starts with "■".
bool LooksLikeSquareText(std::string_view utf8Text);

// The rows of a UTF-8 text. Lines that are neither a "■" line with " : "
// nor a note or example after one are counted as skipped.
UserDictionary ParseSquareText(std::string_view utf8Text);

// The dictionary in the decoded text of the file `name`. Raises
// ComponentError naming it when it holds no "■ headword : translation" line.
UserDictionary SquareTextDictionary(const DecodedText& text, const std::string& name);

// The same for the file, which DecodeUserText may also refuse.
UserDictionary ReadSquareTextFile(const std::string& path);

}  // namespace yomitor::dictionaries
