// Benchmark of the word book on a history of 20,000 entries, each with its
// context. What the word book adds is timed against the same work without
// it, in the same run on the same file: AddToHistory with a context against
// AddToHistory without one, and the word book's export against the history
// listing that reads tbl00 alone.
//
// Usage: wordbook_bench [ENTRIES]   (default 20000)
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "HistoryBenchSupport.h"
#include "Statistics.h"
#include "TempFolder.h"
#include "Timing.h"
#include "history/HistoryListing.h"
#include "history/HistoryStore.h"
#include "history/HistoryWindow.h"
#include "history/WordBook.h"
#include "history/WordBookExport.h"

namespace {

using namespace yomitor;
using bench::BenchWindow;
using bench::Median;
using bench::MillisOf;
using bench::ResultOf;
using bench::WordOf;

int entries = 20000;
constexpr int kRuns = 41;

history::WordContext ContextOf(int i) {
    return {"A sentence of about the usual length in which " + WordOf(i) + " was met, and read.",
            "a document.txt"};
}

void BuildHistory(const std::string& appDir) {
    bench::BuildWordBookHistory(appDir, entries, [](int i) {
        const history::WordContext where = ContextOf(i);
        return bench::BenchLookup{WordOf(i), ResultOf(i), where.sentence, where.document};
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) entries = std::max(100, std::atoi(argv[1]));
    const bench::TempFolder folder("wordbook");
    const std::string& appDir = folder.Path();
    try {
        BuildHistory(appDir);
        BenchWindow window;
        // Stores of words already there (the replacing path), alternating
        // with and without a context so that both meet the same file.
        std::vector<double> with, without;
        for (int run = 0; run < kRuns; ++run) {
            const int i = (run * 7919) % entries;
            with.push_back(MillisOf([&] {
                history::AddToHistory(window, appDir, WordOf(i), ResultOf(i), ContextOf(i));
            }));
            const int j = (run * 7907 + 1) % entries;
            without.push_back(
                MillisOf([&] { history::AddToHistory(window, appDir, WordOf(j), ResultOf(j)); }));
        }
        if (window.messages) throw std::runtime_error("a store failed");

        std::vector<double> exportMs, listingMs;
        size_t exported = 0, listed = 0;
        for (int run = 0; run < 5; ++run) {
            exportMs.push_back(MillisOf([&] {
                exported = history::ExportWordBook(appDir, history::WordBookFormat::Tsv).size();
            }));
            listingMs.push_back(
                MillisOf([&] { listed = history::ReadHistoryListing(appDir).size(); }));
        }
        if (listed != static_cast<size_t>(entries) || exported == 0)
            throw std::runtime_error("the export or the listing missed entries");

        std::printf("word book, %d entries with their context\n", entries);
        std::printf("  store with a context   %8.3f ms median\n", Median(with));
        std::printf("  store without one      %8.3f ms median\n", Median(without));
        std::printf("  export (tsv)           %8.1f ms median, %zu bytes\n", Median(exportMs),
                    exported);
        std::printf("  history listing        %8.1f ms median\n", Median(listingMs));
        const std::string size = std::to_string(entries / 1000) + "k";
        bench::PrintBenchLine("AddToHistory with a context, " + size + " entries", Median(with),
                              "ms", "AddToHistory without a context", Median(without), "<= 1.5");
        bench::PrintBenchLine("word book export (tsv), " + size + " entries", Median(exportMs),
                              "ms", "history listing (words and times of tbl00)",
                              Median(listingMs));
    } catch (const std::exception& error) {
        bench::Fail(error.what());
    }
    return 0;
}
