// The form in which yomitor-pdf-layout, the program's own helper over
// Poppler's text layout, hands a PDF's words to the reader: plain lines of
// text, one record a line, written by the helper (tools/pdflayout) and read
// by ParsePdfWordRecords (PdfLayoutText.h).
//
//   yomitor-pdf-layout 1              the first line: the form and its version
//   p WIDTH HEIGHT                    a page, its size in points
//   b XMIN YMIN XMAX YMAX             a block of the page
//   l                                 a line of the block
//   w XMIN YMIN XMAX YMAX TEXT        a word of the line, UTF-8
//
// Numbers are written as pdftotext writes its boxes (printf's "%f": six
// decimals, correctly rounded), so both sources give the layout the same
// values. A word's text runs from the space after its fourth number to the
// line end and holds no control character. Pages, blocks, lines and words
// come in Poppler's order (its flows one after another).
#pragma once

#include <string>
#include <string_view>

namespace yomitor::import {

inline constexpr std::string_view kPdfWordRecordsHeader = "yomitor-pdf-layout 1\n";

// The helper's name, beside the programs (in a build folder beside each
// edition, in the package among the program's own helpers).
inline constexpr const char* kPdfLayoutHelperName = "yomitor-pdf-layout";

// The helper's exit status for a PDF that asks for a password, told apart
// from other failures (1: not opened, damaged; 2: the output not written).
inline constexpr int kPdfLayoutEncryptedExit = 3;

// Appends a space and value as printf's "%f" writes it.
void AppendPdfRecordNumber(std::string& out, double value);

// The number at the start of text, as std::from_chars reads it (0 when
// there is none), and how many characters it took. A decimal with six
// digits after the point, what both pdftotext and the helper write, is read
// without the general conversion and gives the same value.
struct PdfNumber {
    double value = 0;
    std::size_t length = 0;
};
PdfNumber ReadPdfNumber(std::string_view text);

}  // namespace yomitor::import
