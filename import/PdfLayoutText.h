// The reading text of pdftotext's word boxes ("pdftotext -bbox-layout"):
// pages, flows, blocks, lines and words in Poppler's reading order. Read
// from the boxes rather than from pdftotext's plain text because the plain
// text joins a word hyphenated at a line end into one, dropping the hyphen
// and the line end; here both stay, for the memo's own join of such words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yomitor::import {

// The text of the boxes, UTF-8 as pdftotext writes it: a line's words with
// one space where the gap between two is wider than a tenth of the line's
// height (none between the characters of Japanese text, which pdftotext
// boxes as one word), CR LF after each line, a blank line after each flow
// (a column or paragraph group) and so between pages, no blank line at the
// end. Entities of the word texts are decoded. Never raises; text that is
// not such XHTML gives the empty text.
std::string PdfLayoutToText(std::string_view xhtml);

// The texts of consecutive page ranges of one PDF, each from
// PdfLayoutToText, as one text: the same as PdfLayoutToText of the whole
// document's boxes (a blank line between pages; a range without text adds
// nothing).
std::string JoinPdfPartTexts(const std::vector<std::string>& parts);

}  // namespace yomitor::import
