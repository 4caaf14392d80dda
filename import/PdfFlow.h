// A PDF's pages laid out as reading text: the running headers, footers and
// page numbers at the page edges left out, the blocks of a two-column page
// in the order of its columns, hard-wrapped lines joined into paragraphs
// with a blank line between paragraphs, and a sentence that runs over a
// block, column or page break kept whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PdfLayoutText.h"

namespace yomitor::import {

// The share of a page's height, at its top and at its bottom, where running
// headers, footers and page numbers stand.
inline constexpr double kPdfEdgeBand = 0.12;

// Whether a line's text is a page number: digits or roman numerals, alone
// or as "Page 3", "3 of 10", "3/10", "- 3 -", "[iv]".
bool IsPdfPageNumber(std::string_view text);

// The pages' text, UTF-8 with CR LF line ends, no blank line at either end:
//   - the lines of a page's top row and of its bottom row are left out
//     when they stand within kPdfEdgeBand of that edge, apart from the rest
//     of the text (a gap of most of a line), and are a page number, or the
//     same text (digits aside) stands at that edge of three pages (two, in a
//     document of fewer than nine pages);
//   - a page whose blocks stand in two columns (a vertical gap that blocks on
//     both sides of it share) is read column by column, the left one first,
//     between the blocks that span both;
//   - a block's lines are joined into paragraphs with a space (none between
//     Japanese characters); a paragraph ends where the next line's first
//     word would have fitted on the line before, or after a vertical gap
//     wider than most of a line; a line that ends in a hyphen after a letter
//     before a line that starts with a letter is joined to it without the
//     hyphen, as the memo joins such a word when it is clicked (so a click
//     anywhere on it finds the whole word); a line of a table of
//     contents (dot leaders) ends a line;
//   - a block whose lines all stay well short of its column's width (a
//     list, an address, verse) keeps each line on a line of its own;
//   - paragraphs are separated by a blank line, except that a paragraph
//     without closing punctuation goes on into the next block (of the same
//     column, the next column or the next page) when that starts with a
//     lower-case letter.
// Never raises.
std::string PdfPagesToText(const std::vector<PdfPage>& pages);

}  // namespace yomitor::import
