// yomitor-pdf-layout: a PDF's words with their boxes, in the pages, blocks
// and lines Poppler's text layout groups them into, written in the compact
// form of import/PdfWordRecords.h. The PDF reader runs it as a child, as it
// runs pdftotext: Poppler then parses the hostile or broken file in a
// process of its own, under the child's limits. The same layout as
// "pdftotext -bbox-layout" (the same Poppler calls, the same numbers), at
// the cost of pdftotext's plain text: the boxes are written with a few
// number conversions, not through XHTML and string streams.
//
// usage: yomitor-pdf-layout [-f FIRST] [-l LAST] PDF OUTPUT
//        yomitor-pdf-layout --page-count PDF      (prints "Pages: N")
// exit:  0 done; 1 the PDF cannot be opened (missing, damaged, no PDF);
//        2 the output cannot be written; 3 the PDF asks for a password;
//        99 a wrong command line.
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "import/PdfWordRecords.h"

namespace {

using yomitor::import::AppendPdfRecordNumber;
using yomitor::import::kPdfLayoutEncryptedExit;
using yomitor::import::kPdfWordRecordsHeader;

constexpr int kExitNotOpened = 1;
constexpr int kExitNotWritten = 2;
constexpr int kExitUsage = 99;

// The resolution pdftotext lays text out at: boxes in points.
constexpr double kResolution = 72;

int Usage() {
    std::fputs(
        "usage: yomitor-pdf-layout [-f FIRST] [-l LAST] PDF OUTPUT\n"
        "       yomitor-pdf-layout --page-count PDF\n",
        stderr);
    return kExitUsage;
}

void AppendBox(std::string& out, double xMin, double yMin, double xMax, double yMax) {
    for (const double value : {xMin, yMin, xMax, yMax}) AppendPdfRecordNumber(out, value);
}

// A word's text without control characters, which would end its record.
void AppendText(std::string& out, const GooString& text) {
    for (const char c : text.toStr())
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
}

// One page's records, in Poppler's order of flows, blocks, lines, words.
void AppendPage(std::string& out, PDFDoc& doc, TextOutputDev& text, int page) {
    out += 'p';
    AppendPdfRecordNumber(out, doc.getPageMediaWidth(page));
    AppendPdfRecordNumber(out, doc.getPageMediaHeight(page));
    out += '\n';
    doc.displayPage(&text, page, kResolution, kResolution, 0, true, false, false);
    for (const TextFlow* flow = text.getFlows(); flow; flow = flow->getNext())
        for (const TextBlock* block = flow->getBlocks(); block; block = block->getNext()) {
            double xMin, yMin, xMax, yMax;
            block->getBBox(&xMin, &yMin, &xMax, &yMax);
            out += 'b';
            AppendBox(out, xMin, yMin, xMax, yMax);
            out += '\n';
            for (const TextLine* line = block->getLines(); line; line = line->getNext()) {
                out += "l\n";
                for (const TextWord* word = line->getWords(); word; word = word->getNext()) {
                    word->getBBox(&xMin, &yMin, &xMax, &yMax);
                    out += 'w';
                    AppendBox(out, xMin, yMin, xMax, yMax);
                    out += ' ';
                    const std::unique_ptr<GooString> wordText(word->getText());
                    AppendText(out, *wordText);
                    out += '\n';
                }
            }
        }
}

std::optional<int> PageNumber(const char* text) {
    int value = 0;
    const std::string_view digits(text);
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (read.ec != std::errc() || read.ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Opens the PDF as pdftotext does; the exit status when it cannot.
std::unique_ptr<PDFDoc> Open(const char* path, int& failure) {
    auto doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
    if (doc->isOk()) return doc;
    failure = doc->getErrorCode() == errEncrypted ? kPdfLayoutEncryptedExit : kExitNotOpened;
    return nullptr;
}

int PageCount(const char* path) {
    int failure = 0;
    const std::unique_ptr<PDFDoc> doc = Open(path, failure);
    if (!doc) return failure;
    std::printf("Pages: %d\n", doc->getNumPages());
    return std::fflush(stdout) == 0 ? 0 : kExitNotWritten;
}

// Writes each page's records as soon as it is laid out, so a file-size
// limit stops a PDF of too much text early, as it stops pdftotext.
int WriteRecords(const char* path, const char* outputPath, int first, int last) {
    int failure = 0;
    const std::unique_ptr<PDFDoc> doc = Open(path, failure);
    if (!doc) return failure;
    const int pages = doc->getNumPages();
    if (first < 1) first = 1;
    if (last < 1 || last > pages) last = pages;
    if (last < first) {
        std::fprintf(stderr, "yomitor-pdf-layout: no pages %d to %d\n", first, last);
        return kExitUsage;
    }
    std::FILE* output = std::fopen(outputPath, "wb");
    if (!output) {
        std::perror(outputPath);
        return kExitNotWritten;
    }
    TextOutputDev text(nullptr, false, 0, false, false);
    bool written = text.isOk();
    std::string records(kPdfWordRecordsHeader);
    for (int page = first; written && page <= last; ++page) {
        AppendPage(records, *doc, text, page);
        written = std::fwrite(records.data(), 1, records.size(), output) == records.size();
        records.clear();
    }
    written = std::fclose(output) == 0 && written;
    return written ? 0 : kExitNotWritten;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, last = 0;
    int at = 1;
    if (argc == 3 && std::string_view(argv[1]) == "--page-count") {
        globalParams = std::make_unique<GlobalParams>();
        return PageCount(argv[2]);
    }
    while (at + 1 < argc &&
           (std::string_view(argv[at]) == "-f" || std::string_view(argv[at]) == "-l")) {
        const std::optional<int> page = PageNumber(argv[at + 1]);
        if (!page) return Usage();
        (argv[at][1] == 'f' ? first : last) = *page;
        at += 2;
    }
    if (argc - at != 2) return Usage();
    globalParams = std::make_unique<GlobalParams>();
    globalParams->setTextEncoding("UTF-8");
    return WriteRecords(argv[at], argv[at + 1], first, last);
}
