// PDF text through Poppler's pdftotext, run as a child process like
// LibreOffice: an argument vector, a private scratch folder, a time limit.
// A child rather than Poppler in-process, because a hostile or broken PDF
// that crashes or hangs the parser then costs a failed open, not the
// program, and a conversion can be stopped when the window closes.
#pragma once

#include <string>
#include <vector>

#include "ConverterOptions.h"

namespace yomitor::import {

// A run of pages, first to last, counted from 1.
struct PdfPageRange {
    int first = 1;
    int last = 1;
    bool operator==(const PdfPageRange&) const = default;
};

// The pages of a PDF split into consecutive ranges of nearly equal size,
// one for each pdftotext child run at once: at most children ranges, none
// shorter than kPdfPagesPerChild pages, since each child reads the file and
// its fonts again. Empty when one child is enough (or the page count is not
// known, 0): then one run reads the whole document.
inline constexpr int kPdfPagesPerChild = 6;
std::vector<PdfPageRange> PdfPageRanges(int pages, unsigned children);

// The PDF's text in reading order, in the system code page, laid out as
// paragraphs (PdfFlow.h): running headers, footers and page numbers left
// out, two columns read one after the other, lines joined into paragraphs
// with a blank line between paragraphs, a word hyphenated at a line end
// keeping its hyphen and line end, CR LF line ends. Raises
// DocumentRefused with a reason for an empty file, a file that is no PDF or
// is damaged or truncated, an encrypted PDF, a PDF without text (pages
// that are only images), a text larger than the document size limit, and a
// pdftotext that fails or passes the time limit; ComponentError when
// pdftotext is not installed; ConversionAbandoned when the wait hook gave
// the conversion up. Leaves nothing behind in any case. A PDF of many
// pages is read by several pdftotext children at once, a range of pages
// each (PdfPageRanges, the page count from pdfinfo beside pdftotext; at
// most options.childLimit children); the text is the same as from one.
std::string PdfToText(const std::string& path, const PdfOptions& options = {});

}  // namespace yomitor::import
