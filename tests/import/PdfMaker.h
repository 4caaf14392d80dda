// Writing small PDFs for tests, laid out to order: text in Courier (every
// character 0.6 of the font size wide, so a test knows where each line
// ends) at given places of letter-size pages. What pdftotext reads from
// them is what it reads from any PDF with the standard fonts.
#pragma once

#include <string>
#include <vector>

namespace yomitor::import::testing {

struct PdfTextLine {
    double x = 72;     // points from the left edge
    double top = 72;   // points from the top edge to the line's top
    std::string text;  // ASCII
    double size = 10;
};
using PdfPageLines = std::vector<PdfTextLine>;

inline constexpr double kPdfPageWidth = 612;
inline constexpr double kPdfPageHeight = 792;

// The text lines of a paragraph wrapped at columns characters, as a word
// processor fills a line: a word that does not fit starts the next one.
inline std::vector<std::string> WrapWords(const std::string& paragraph, std::size_t columns) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > columns)
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    return lines;
}

inline std::string PdfEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A paragraph of one sentence, "Paragraph 7 reading english ...": a page
// break inside it is never after a sentence's end.
inline std::string Paragraph(int number, int words) {
    static const char* kWords[] = {"reading", "english", "text",    "slowly", "with",
                                   "care",    "and",     "looking", "up",     "words"};
    std::string text = "Paragraph " + std::to_string(number);
    for (int i = 0; i < words; ++i) text += std::string(" ") + kWords[(number + i) % 10];
    return text + ".";
}

// 24 pages of one column: paragraphs wrapped at 70 characters flowing from
// page to page, lines 12 points apart and a blank line between paragraphs,
// a running header and a page number ("- 3 -") on each page.
struct LongColumnBook {
    std::string header = "The Long Single Column Book, chapter one";
    std::vector<std::string> paragraphs;
    std::vector<PdfPageLines> pages;
};
inline LongColumnBook MakeLongColumnBook() {
    LongColumnBook book;
    book.pages.resize(1);
    double top = 90;
    for (int number = 1; book.pages.size() < 24; ++number) {
        book.paragraphs.push_back(Paragraph(number, 20 + number % 37));
        for (const std::string& line : WrapWords(book.paragraphs.back(), 70)) {
            if (top > 700) {
                book.pages.emplace_back();
                top = 90;
            }
            book.pages.back().push_back({72, top, line});
            top += 12;
        }
        top += 12;
    }
    for (std::size_t i = 0; i < book.pages.size(); ++i) {
        book.pages[i].push_back({72, 36, book.header});
        book.pages[i].push_back({300, 750, "- " + std::to_string(i + 1) + " -"});
    }
    return book;
}

// The bytes of a PDF of the pages, one Courier font, no compression.
inline std::string MakePdf(const std::vector<PdfPageLines>& pages) {
    std::vector<std::string> objects;  // object i + 1
    const std::size_t pageCount = pages.size();
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pageCount; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) +
                      " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    for (std::size_t i = 0; i < pageCount; ++i) {
        std::string content;
        for (const PdfTextLine& line : pages[i]) {
            // The baseline sits 0.8 of the size below the line's top.
            const double baseline = kPdfPageHeight - line.top - 0.8 * line.size;
            content += "BT /F1 " + std::to_string(line.size) + " Tf " + std::to_string(line.x) +
                       " " + std::to_string(baseline) + " Td (" + PdfEscaped(line.text) +
                       ") Tj ET\n";
        }
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << "
            "/Font << /F1 3 0 R >> >> /Contents " +
            std::to_string(5 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                          content + "endstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace yomitor::import::testing
