// EPUB text: the book's chapters in the reading order of its package
// document's spine, each through the program's HTML text extraction, read
// from the zip in-process.
#pragma once

#include <string>

namespace yomitor::import {

// The book's text in the system code page: every spine item that is an
// (X)HTML document, in spine order (an item listed again is read once and
// shown once), through HtmlSourceToText, chapters separated by a blank line,
// CR LF line ends. A chapter's XHTML is first made into a page the
// extraction reads well: only its body is taken, its source white space is
// collapsed, paragraphs are separated by a blank line and list items and
// line breaks end a line (EpubLayout.h), and character references are
// decoded (generated books often write apostrophes as &#8217;); the text
// then keeps no indentation and no lines of white space only.
// All that is unpacked together is bounded by the document size limit.
// Between chapters the wait hook runs (ChildWait.h), so the window paints,
// and a close abandons the book (ConversionAbandoned).
// Raises DocumentRefused with a reason for an empty file, a file that is no
// EPUB, a damaged book (an unreadable archive or entry, no package
// document, an empty spine, a spine item that is missing), a book protected
// by DRM (rights.xml, or encryption.xml naming a spine item; obfuscated
// fonts are fine), one that unpacks to more than the limit, and one without
// text, and one whose spine lists more than kMaxSpineItems (EpubPackage.h) items.
std::string EpubToText(const std::string& path);

// The page HtmlSourceToText is given for one chapter's XHTML (UTF-8): the
// preparation described above, then the system code page.
std::string ChapterPage(std::string xhtml);

}  // namespace yomitor::import
