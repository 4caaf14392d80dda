// Benchmark of how documents read, each figure beside its baseline in the
// same run: the PDF flow (page numbers and running headers left in the
// text, paragraphs whole over page breaks, two columns in column order)
// against pdftotext's plain text of the same PDFs, made here; the share of
// lines of white space only in a book of indented XHTML against the HTML
// extraction of its chapters; and each reader's time on 8 MB of openers
// without a closer against its time on 4 MB.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "PdfMaker.h"
#include "Timing.h"
#include "ZipWriter.h"
#include "files/CodePage.h"
#include "files/TextFiles.h"
#include "import/ChildProcess.h"
#include "import/EpubText.h"
#include "import/HtmlText.h"
#include "import/PdfLayoutText.h"
#include "import/PdfText.h"
#include "import/XmlTags.h"
#include "tests/support/TempFolder.h"

namespace {

using yomitor::import::testing::MakePdf;
using yomitor::import::testing::Paragraph;
using yomitor::import::testing::PdfPageLines;
using yomitor::import::testing::WrapWords;
using yomitor::support::TempFolder;

// The text with every run of white space one space.
std::string Collapsed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    return out;
}

// How many of the paragraphs stand whole (and so in the right order around
// them) in the text, white space aside.
int WholeParagraphs(const std::string& text, const std::vector<std::string>& paragraphs) {
    const std::string flat = Collapsed(text);
    int whole = 0;
    std::size_t at = 0;
    for (const std::string& paragraph : paragraphs) {
        const std::size_t found = flat.find(paragraph, at);
        if (found == std::string::npos) continue;
        ++whole;
        at = found + paragraph.size();
    }
    return whole;
}

// Lines that are only a page number ("- 3 -") or the running header.
int RunningLines(const std::string& text, const std::string& header) {
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const bool number = line.size() >= 5 && line.starts_with("- ") && line.ends_with(" -");
        if (number || line == header) ++count;
        start = end + 1;
    }
    return count;
}

std::string PlainText(const std::string& pdf, const TempFolder& folder) {
    const std::string out = folder.Path() + "plain.txt";
    yomitor::import::RunChild(
        {yomitor::import::FindExecutable("pdftotext"), "-enc", "UTF-8", pdf, out},
        folder.Path() + "plain.log", std::chrono::minutes(2));
    return yomitor::files::ReadTextFile(out);
}

void PdfFlowFigures(const TempFolder& folder) {
    const yomitor::import::testing::LongColumnBook book =
        yomitor::import::testing::MakeLongColumnBook();
    const std::string& header = book.header;
    const std::vector<std::string>& paragraphs = book.paragraphs;
    const std::vector<PdfPageLines>& pages = book.pages;
    const std::string pdf = folder.Path() + "column.pdf";
    yomitor::support::WriteBytes(pdf, MakePdf(pages));
    const std::string ours = yomitor::import::PdfToText(pdf);
    const std::string plain = PlainText(pdf, folder);
    const std::string size = std::to_string(pages.size()) + " pages";
    std::printf(
        "PDF flow, %s: page-number and header lines %d (pdftotext %d), paragraphs whole "
        "%d of %zu (pdftotext %d)\n",
        size.c_str(), RunningLines(ours, header), RunningLines(plain, header),
        WholeParagraphs(ours, paragraphs), paragraphs.size(), WholeParagraphs(plain, paragraphs));
    yomitor::bench::PrintBenchLine("PDF flow, " + size + ": page-number and header lines",
                                   RunningLines(ours, header), "lines", "pdftotext plain text",
                                   RunningLines(plain, header), "value = 0");
    yomitor::bench::PrintBenchLine(
        "PDF flow, " + size + ": paragraphs whole (of " + std::to_string(paragraphs.size()) + ")",
        WholeParagraphs(ours, paragraphs), "paragraphs", "pdftotext plain text",
        WholeParagraphs(plain, paragraphs), "value = " + std::to_string(paragraphs.size()));

    // Two columns under a title; pdftotext may start with the right one.
    PdfPageLines page = {{72, 60, "Two Columns Under One Title", 14}};
    std::vector<std::string> columns;
    for (const double x : {72.0, 324.0}) {
        double y = 100;
        for (int i = 0; i < 4; ++i) {
            columns.push_back(Paragraph(static_cast<int>(columns.size()) + 1, 12 + 5 * i));
            for (const std::string& line : WrapWords(columns.back(), 36)) {
                page.push_back({x, y, line});
                y += 12;
            }
            y += 12;
        }
    }
    const std::string twoColumns = folder.Path() + "columns.pdf";
    yomitor::support::WriteBytes(twoColumns, MakePdf({page}));
    const int oursInOrder = WholeParagraphs(yomitor::import::PdfToText(twoColumns), columns);
    const int plainInOrder = WholeParagraphs(PlainText(twoColumns, folder), columns);
    std::printf(
        "PDF flow, two columns: paragraphs whole in column order %d of %zu (pdftotext "
        "%d)\n",
        oursInOrder, columns.size(), plainInOrder);
    yomitor::bench::PrintBenchLine("PDF flow, two columns: paragraphs in column order (of " +
                                       std::to_string(columns.size()) + ")",
                                   oursInOrder, "paragraphs", "pdftotext plain text", plainInOrder,
                                   "value = " + std::to_string(columns.size()));
}

// Of a text's lines: those of white space only, and of them those beyond
// one empty line between two lines of text (spaces or tabs on them, or a
// run of them), and the lines of text that start with white space.
struct WhiteSpace {
    std::size_t lines = 0, blank = 0, surplus = 0, indented = 0;
    double Share(std::size_t part) const {
        return lines ? 100.0 * static_cast<double>(part) / static_cast<double>(lines) : 0;
    }
};

WhiteSpace WhiteSpaceOf(const std::string& text) {
    WhiteSpace counts;
    bool previousBlank = true;  // the start counts as a blank line before
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        ++counts.lines;
        const bool blank = text.find_first_not_of(" \t", start) >= end;
        if (blank) ++counts.blank;
        if (blank && (end > start || previousBlank || end == text.size())) ++counts.surplus;
        if (!blank && (text[start] == ' ' || text[start] == '\t')) ++counts.indented;
        previousBlank = blank;
        start = end + 2;
    }
    return counts;
}

void EpubWhiteSpaceFigure(const TempFolder& folder) {
    // Chapters as web pages and book makers write them: nested, indented,
    // paragraphs wrapped in the source.
    std::vector<std::string> chapters;
    for (int c = 0; c < 20; ++c) {
        std::string body =
            "\n  <div class=\"chapter\">\n    <h2>Chapter " + std::to_string(c) + "</h2>\n";
        for (int p = 0; p < 30; ++p) {
            body += "    <div class=\"para\">\n      <p>\n";
            for (const std::string& line : WrapWords(Paragraph(p, 40), 60))
                body += "        " + line + "\n";
            body += "      </p>\n    </div>\n\n";
        }
        chapters.push_back(body + "  </div>\n");
    }
    const std::string book = folder.Path() + "indented.epub";
    yomitor::import::testing::WriteZip(book, yomitor::import::testing::MakeEpub(chapters));
    const std::string ours = yomitor::import::EpubToText(book);
    std::string designed;
    for (const std::string& chapter : chapters)
        designed += yomitor::import::HtmlSourceToText("<html><body>" + chapter + "</body></html>") +
                    "\r\n\r\n";
    // The designed extraction keeps the source's LF line ends.
    std::string crlf;
    for (const char c : designed)
        crlf += c == '\n' && (crlf.empty() || crlf.back() != '\r') ? std::string("\r\n")
                                                                   : std::string(1, c);
    const WhiteSpace oursCounts = WhiteSpaceOf(ours);
    const WhiteSpace designedCounts = WhiteSpaceOf(crlf);
    std::printf(
        "EPUB of indented chapters, %zu lines (HTML extraction %zu): white space only %.1f %% "
        "(%.1f %%), of them beyond one blank line between paragraphs %.1f %% (%.1f %%), "
        "indented %.1f %% (%.1f %%)\n",
        oursCounts.lines, designedCounts.lines, oursCounts.Share(oursCounts.blank),
        designedCounts.Share(designedCounts.blank), oursCounts.Share(oursCounts.surplus),
        designedCounts.Share(designedCounts.surplus), oursCounts.Share(oursCounts.indented),
        designedCounts.Share(designedCounts.indented));
    const std::string baseline = "HTML extraction of its chapters";
    yomitor::bench::PrintBenchLine("EPUB of indented chapters: lines of white space only, %",
                                   oursCounts.Share(oursCounts.blank), "%", baseline,
                                   designedCounts.Share(designedCounts.blank), "value <= 50");
    yomitor::bench::PrintBenchLine(
        "EPUB of indented chapters: white-space lines beyond one between paragraphs, %",
        oursCounts.Share(oursCounts.surplus), "%", baseline,
        designedCounts.Share(designedCounts.surplus), "value = 0");
    yomitor::bench::PrintBenchLine("EPUB of indented chapters: indented lines, %",
                                   oursCounts.Share(oursCounts.indented), "%", baseline,
                                   designedCounts.Share(designedCounts.indented), "value = 0");
}

std::string Repeated(const std::string& piece, std::size_t size) {
    std::string text;
    while (text.size() < size) text += piece;
    return text;
}

void OpenerFigures(const TempFolder& folder) {
    constexpr std::size_t kSize = 4u << 20;
    struct Reader {
        const char* name;
        const char* opener;
        std::function<void(const std::string&)> read;
    };
    const std::string book = folder.Path() + "openers.epub";
    const std::string page = folder.Path() + "openers.html";
    const Reader kReaders[] = {
        {"DecodeXmlEntities", "&",
         [](const std::string& t) { yomitor::import::DecodeXmlEntities(t); }},
        {"PdfLayoutToText", "<word>",
         [](const std::string& t) { yomitor::import::PdfLayoutToText(t); }},
        {"HtmlToText", "<script>",
         [&](const std::string& t) {
             yomitor::support::WriteBytes(page, t);
             yomitor::import::HtmlToText(page);
         }},
        {"EpubToText", "&",
         [&](const std::string& t) {
             yomitor::import::testing::WriteZip(
                 book, yomitor::import::testing::MakeEpub({"<p>x</p>" + t}));
             yomitor::import::EpubToText(book);
         }},
    };
    // The time on 8 MB over the time on 4 MB: 2 for a linear reader, 4 for
    // one that scans to the end from every opener.
    for (const Reader& reader : kReaders) {
        const std::string half = Repeated(reader.opener, kSize);
        const std::string whole = Repeated(reader.opener, 2 * kSize);
        const double small = yomitor::bench::BestSecondsOf(3, [&] { reader.read(half); });
        const double large = yomitor::bench::BestSecondsOf(3, [&] { reader.read(whole); });
        std::printf("%s on \"%s\" without a closer: 4 MB %.3f s, 8 MB %.3f s, ratio %.2f\n",
                    reader.name, reader.opener, small, large, large / small);
        yomitor::bench::PrintBenchLine(
            std::string(reader.name) + ", 8 MB of \"" + reader.opener + "\" without a closer",
            large, "s", "the same on 4 MB", small, "<= 2.5");
    }
}

}  // namespace

int main() {
    yomitor::files::SetSystemCodePage("UTF-8");
    if (yomitor::import::FindExecutable("pdftotext").empty()) {
        std::fprintf(stderr, "documents_bench: pdftotext is not installed\n");
        return 1;
    }
    TempFolder folder;
    PdfFlowFigures(folder);
    EpubWhiteSpaceFigure(folder);
    OpenerFigures(folder);
    return 0;
}
