// EPUB text: the book's chapters in the reading order of its package
// document's spine, each through the program's HTML text extraction, read
// from the zip in-process.
#pragma once

#include <string>

namespace yomitor::import {

// The book's text in the system code page: every spine item that is an
// (X)HTML document, in spine order, through HtmlSourceToText, chapters
// separated by a blank line, CR LF line ends. A chapter's XHTML is first
// made into a page the extraction reads well: only its body is taken, a line
// end follows each paragraph, heading, list item, division and line break
// that has none, and character references are decoded (generated books often
// write paragraphs with nothing between them and apostrophes as &#8217;).
// All that is unpacked together is bounded by the document size limit.
// Raises DocumentRefused with a reason for an empty file, a file that is no
// EPUB, a damaged book (an unreadable archive or entry, no package
// document, an empty spine, a spine item that is missing), a book protected
// by DRM (rights.xml, or encryption.xml naming a spine item; obfuscated
// fonts are fine), one that unpacks to more than the limit, and one without
// text.
std::string EpubToText(const std::string& path);

// The page HtmlSourceToText is given for one chapter's XHTML (UTF-8): the
// preparation described above, then the system code page.
std::string ChapterPage(std::string xhtml);

}  // namespace yomitor::import
