// Benchmark of document opening: HtmlToText on a 20 MB page against the
// plain scan of the same rule, and opening a 50 MB plain text file through
// Button1Click's steps against reading its bytes, each pair timed in the
// same run (best of several rounds).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchLine.h"
#include "FakeWindow.h"
#include "SimpleHtmlScan.h"
#include "TempFolder.h"
#include "Timing.h"
#include "files/CodePage.h"
#include "files/TextFiles.h"
#include "import/DocumentOpening.h"
#include "import/HtmlText.h"

namespace {

using yomitor::bench::BestSecondsOf;
using yomitor::import::testing::FakeWindow;

// Adds one random tag and then 0 to 11 random words until the page reaches size, so the result
// runs over by the last round and the closing tags.
std::string MakePage(std::size_t size) {
    // The fixed seed gives the same page on every run, which keeps figures comparable between
    // runs.
    std::mt19937 random(7);
    const char* words[] = {"reading ", "English ", "text ", "日本語 ", "&amp; ", "&nbsp;", "\r\n"};
    const char* tags[] = {"<p>", "</p>", "<b>", "</b>", "<a href=\"x.html\">", "</a>", "<br>"};
    std::string page = "<html><body>";
    while (page.size() < size) {
        // The 7 is the length of both arrays and must change with them.
        page += tags[random() % 7];
        const int n = static_cast<int>(random() % 12);
        for (int i = 0; i < n; ++i) page += words[random() % 7];
    }
    return page + "</body></html>";
}

}  // namespace

int main() {
    yomitor::files::SetSystemCodePage("UTF-8");
    const yomitor::bench::TempFolder folder("import");
    // Sums the length of every result, so the timed work has a use that main's exit code depends
    // on.
    std::size_t sink = 0;

    // The stream that writes the page is a temporary, closed when its statement ends, so the file
    // is complete before timing starts.
    const std::string pagePath = folder / "page.html";
    { std::ofstream(pagePath, std::ios::binary) << MakePage(20u << 20); }
    const double html =
        BestSecondsOf(5, [&] { sink += yomitor::import::HtmlToText(pagePath).size(); });
    // The file is read inside the timed lambda because HtmlToText is also given a path, not the
    // text.
    const double scan = BestSecondsOf(5, [&] {
        sink += yomitor::import::testing::SimpleHtmlToText(yomitor::files::ReadTextFile(pagePath))
                    .size();
    });
    std::printf(
        "HtmlToText, 20 MB page: %.3f s; plain scan (baseline): %.3f s; ratio %.2f (target <= "
        "1.5)\n",
        html, scan, html / scan);
    // The limit of 1.5 is also written in the printf text above; change both together.
    yomitor::bench::PrintBenchLine("HtmlToText, 20 MB page", html, "s", "plain scan of the rule",
                                   scan, "<= 1.5");

    const std::string textPath = folder / "book.txt";
    {
        std::ofstream out(textPath, std::ios::binary);
        std::string line = "The quick brown fox jumps over the lazy dog. 日本語の行。\r\n";
        // With the source in UTF-8 a line is 65 bytes, so 806,597 lines are written: 52,428,805
        // bytes, 5 past the limit.
        for (std::size_t written = 0; written < (50u << 20); written += line.size()) out << line;
    }
    const std::string appDir = folder / "program/";
    std::filesystem::create_directories(appDir);
    const double open = BestSecondsOf(5, [&] {
        // A new window each round keeps one round's memo out of the next; its construction and
        // destruction are timed too.
        FakeWindow window;
        window.answer = textPath;
        yomitor::import::OpenDocument(window, appDir);
        sink += window.memo.size();
    });
    const double read =
        BestSecondsOf(5, [&] { sink += yomitor::files::ReadTextFile(textPath).size(); });
    std::printf(
        "Open 50 MB plain text to memo text: %.3f s; bare read (baseline): %.3f s; ratio %.2f\n",
        open, read, open / read);
    yomitor::bench::PrintBenchLine("open 50 MB plain text to memo text", open, "s", "bare read",
                                   read, "<= 4.5");

    // Exits with 1 only if every text came back empty.
    return sink == 0 ? 1 : 0;
}
