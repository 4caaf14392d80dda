// The reading text of pdftotext's word boxes ("pdftotext -bbox-layout"):
// pages, blocks, lines and words with their positions. Read from the boxes
// rather than from pdftotext's plain text because the plain text joins a
// word hyphenated at a line end into one, dropping the hyphen, and says
// nothing of where a block stands; here both are known, so the text can be
// laid out as paragraphs in the order of the columns (PdfFlow.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yomitor::import {

// A rectangle of a page in points, y growing downwards.
struct PdfBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double Width() const { return xMax - xMin; }
    double Height() const { return yMax - yMin; }
};

struct PdfLine {
    PdfBox box;
    std::string text;            // UTF-8, words separated by single spaces
    double firstWordWidth = 0;   // of its first word, in points
    std::size_t characters = 0;  // code points of text
};

struct PdfBlock {
    PdfBox box;
    std::vector<PdfLine> lines;  // in Poppler's order
};

struct PdfPage {
    double width = 0, height = 0;  // 0 when pdftotext gave none
    std::vector<PdfBlock> blocks;  // in Poppler's reading order, flows one after another
};

// The pages of the boxes, UTF-8 as pdftotext writes them: a line's words
// with one space where the gap between two is wider than a tenth of the
// line's height (none between the characters of Japanese text, which
// pdftotext boxes as one word), entities decoded, control characters left
// out. Lines without text and
// blocks without lines are left out; a box pdftotext did not give is the
// union of what it holds. Never raises; text that is not such XHTML gives no
// pages, or pages without blocks.
std::vector<PdfPage> ParsePdfBoxes(std::string_view xhtml);

// PdfPagesToText (PdfFlow.h) of ParsePdfBoxes.
std::string PdfLayoutToText(std::string_view xhtml);

}  // namespace yomitor::import
