// The layout of an EPUB chapter as reading text: the white space of the
// XHTML source (its line breaks and indentation) is no part of the book, so
// it is collapsed as a browser collapses it; paragraphs end with a blank
// line, list items and line breaks with a line end, preformatted text keeps
// its own lines and spaces.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::import {

// The chapter's markup (UTF-8) from its body on, ready for the HTML text
// extraction: every run of white space outside <pre> made one space, a
// blank line before and after each paragraph-like element (p, headings,
// blockquote, pre, tables, lists, div, section, hr), a line end after each
// list item, table row, term, definition and line break, a space after each
// table cell. Inside <pre> spaces and tabs are written as
// kPreformattedSpace, so that CleanChapterLines can tell them from source
// indentation. Without a body the whole text is taken. Never raises.
std::string ChapterReadingMarkup(std::string_view xhtml);

// Stands for a space of preformatted text between ChapterReadingMarkup and
// CleanChapterLines; a control byte no XHTML text may hold.
inline constexpr char kPreformattedSpace = '\x01';

// The extracted chapter text (CR LF line ends) as the memo shows it: spaces
// and tabs at the start and end of every line removed, lines of white space
// only dropped, runs of blank lines made one, none at either end, and each
// kPreformattedSpace made a space again. Never raises.
std::string CleanChapterLines(std::string_view text);

}  // namespace yomitor::import
