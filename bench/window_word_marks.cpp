// Marking the word book's words in the reading memo: opening a 5 MB text
// until its first screen is painted with a history of N stored words (all
// the document's words among them, so every word on screen is marked),
// against the same open with an empty history; and paging through the text
// with the marks against paging without them. One process, rounds taken in
// turn, medians.
//
// usage: bench_window_word_marks [--megabytes N] [--words N...] [--pages N]
#include <sqlite3.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "HistoryBenchSupport.h"
#include "Timing.h"
#include "WindowBench.h"

namespace {

using namespace yomitor::bench;

// A history file of the designed table with the first `fromDocument` of
// the document's words and made-up ones, `words` in all; none when words is 0.
void WriteHistory(const std::string& appDir, int words, int fromDocument = 11) {
    const std::string path = appDir + "shdic";
    std::filesystem::remove(path);
    if (words == 0) return;
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    Check(sqlite3_exec(db, "CREATE TABLE tbl00(fld0 TEXT, fld1 TEXT, fld2 TEXT); BEGIN", nullptr,
                       nullptr, nullptr),
          db, "create");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO tbl00 VALUES (?, ?, ?)", -1, &insert, nullptr), db,
          "prepare");
    std::vector<std::string> all = {"international", "the", "reader",  "clicks", "on",    "words",
                                    "such",          "as",  "running", "and",    "looked"};
    all.resize(static_cast<size_t>(std::min(fromDocument, 11)));
    for (int i = static_cast<int>(all.size()); i < words; ++i) all.push_back(WordOf(i));
    for (int i = 0; i < words; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026-01-01 %09d", i);
        const std::string result = ResultOf(i, 200);
        sqlite3_bind_text(insert, 1, all[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, result.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, stamp, -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

// Seconds from the click that opens the document to its first screen painted.
double OpenSeconds(Windows& windows, const std::string& document) {
    auto* memo = windows.form1->Memo1;
    // Every open at the top: no reading place kept from the round before.
    std::filesystem::remove(windows.form1->AppDir() + "PLACES.txt");
    const double seconds = SecondsOf([&] {
        windows.Open(document);
        memo->viewport()->repaint();
    });
    while (memo->Loading()) QApplication::processEvents();
    return seconds;
}

// Seconds a page of paging down, each page painted.
double PageSeconds(Windows& windows, int pages) {
    auto* memo = windows.form1->Memo1;
    memo->verticalScrollBar()->setValue(0);
    return SecondsOf([&] {
               for (int i = 0; i < pages; ++i) {
                   windows.form1->Button6Click();
                   memo->viewport()->repaint();
               }
           }) /
           pages;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    long megabytes = 5;
    int pages = 200;
    std::vector<int> wordCounts;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--megabytes" && i + 1 < argc) {
            megabytes = std::atol(argv[++i]);
        } else if (flag == "--pages" && i + 1 < argc) {
            pages = std::max(1, std::atoi(argv[++i]));
        } else if (flag == "--words") {
            while (i + 1 < argc && argv[i + 1][0] != '-')
                wordCounts.push_back(std::atoi(argv[++i]));
        } else {
            Fail("usage: bench_window_word_marks [--megabytes N] [--words N...] [--pages N]");
        }
    }
    if (wordCounts.empty()) wordCounts = {1000, 100000};
    // Every word of the text in the word book (each word on screen marked),
    // and one word of its eleven (a page of a book a reader has begun).
    struct Case {
        int words;
        int fromDocument;
    };
    std::vector<Case> cases;
    for (int words : wordCounts) cases.push_back({words, 11});
    cases.push_back({wordCounts.front(), 1});
    QApplication application(argc, argv);
    ProgramFolder folder;
    const std::string document = folder.Path() + "book.txt";
    WriteDocument(document, static_cast<size_t>(megabytes) << 20);
    Windows windows(folder.Path());
    constexpr int kRounds = 7;
    for (const auto [words, fromDocument] : cases) {
        std::vector<double> plain, marked, plainPages, markedPages;
        for (int round = 0; round < kRounds; ++round) {
            WriteHistory(folder.Path(), 0);
            plain.push_back(OpenSeconds(windows, document));
            plainPages.push_back(PageSeconds(windows, pages / kRounds + 1));
            WriteHistory(folder.Path(), words, fromDocument);
            marked.push_back(OpenSeconds(windows, document));
            markedPages.push_back(PageSeconds(windows, pages / kRounds + 1));
        }
        const double open = Median(plain), withMarks = Median(marked);
        const double page = Median(plainPages), markedPage = Median(markedPages);
        const std::string what = std::to_string(megabytes) + " MB text, " + std::to_string(words) +
                                 " words in the word book, " +
                                 (fromDocument == 11 ? "every word" : "one word in eleven") +
                                 " marked";
        std::printf(
            "%s: first screen %.2f ms with marks, %.2f ms without (marking %.2f ms); a page "
            "%.3f ms with marks, %.3f ms without\n",
            what.c_str(), withMarks * 1e3, open * 1e3, (withMarks - open) * 1e3, markedPage * 1e3,
            page * 1e3);
        PrintBenchLine(what + ": marking on opening", (withMarks - open) * 1e3, "ms",
                       "the memo's open to its first screen", open * 1e3, "value <= 100");
        PrintBenchLine(what + ": a page down with the marks", markedPage * 1e3, "ms",
                       "a page down without marks", page * 1e3, "<= 1.1");
    }
    return 0;
}
