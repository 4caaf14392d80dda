// Benchmark of the two exports of the history, run as a person runs them:
// `yomitor-cli wordbook` and `yomitor-cli history` as processes of their
// own writing to /dev/null, against the floor of the same work, the sqlite3
// shell running the same join (or the same select) on the same file in the
// same run. Wall time (median of several runs) and the peak resident memory
// of each process (wait4's ru_maxrss) are compared, for a history of usual
// entries at two sizes and one of long entries.
//
// Usage: wordbook_export_bench [--entries N,N...] [--long-entries N] [--runs N] [--keep 1]
//        (default 10000,100000, 100000 long entries of about 3.2 KB, 5 runs;
//        --keep 1 leaves the history folders in place, for a profiler)
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "HistoryBenchSupport.h"
#include "Programs.h"
#include "Statistics.h"
#include "TempFolder.h"
#include "history/HistoryStore.h"

extern char** environ;

namespace {

using namespace yomitor;

// The join the word book export answers: every history row, oldest first,
// with the context kept for it when that was stored with the same row.
constexpr const char* kJoin =
    "SELECT t.fld0, t.fld1, t.fld2, w.baseform, w.sentence, w.document FROM tbl00 t "
    "LEFT JOIN wordbook w ON w.word = t.fld0 AND w.stored = t.fld2 ORDER BY t.fld2";
constexpr const char* kListing = "SELECT fld2, fld0 FROM tbl00 ORDER BY fld2";

// A word of letters only, as a click gives one: i in base 26.
std::string WordOf(int i) {
    std::string word = "w";
    do {
        word += static_cast<char>('a' + i % 26);
        i /= 26;
    } while (i > 0);
    return word;
}

// A result as the English-Japanese dictionary writes one, about `bytes`
// long: a heading with the pronunciation, numbered senses in Japanese with
// an English gloss, the EDICT part.
std::string ResultOf(const std::string& word, size_t bytes) {
    std::string text = word + "\r\n[n] /wɜːd/\r\n";
    for (int sense = 1; text.size() < bytes; ++sense)
        text += std::to_string(sense) + ". 単語, 言葉 (a unit of language, spoken or written)\r\n";
    return text + "EDICT:\r\n言葉 [ことば]\r\n\r\n";
}

std::string SentenceOf(const std::string& word) {
    return "A sentence of about the usual length in which " + word +
           " was met, and read, \"quoted\" once.";
}

void BuildHistory(const std::string& appDir, int entries, size_t resultBytes) {
    bench::BuildWordBookHistory(appDir, entries, [&](int i) {
        const std::string word = WordOf(i), sentence = SentenceOf(word);
        return bench::BenchLookup{word, ResultOf(word, resultBytes), sentence, "a document.txt",
                                  static_cast<long long>(sentence.find(word))};
    });
}

struct Run {
    double ms = 0;
    double peakMb = 0;
};

// Runs the program with its output on /dev/null; its wall time and peak
// resident memory. Throws when it does not exit 0.
Run RunWithoutOutput(const std::vector<std::string>& argv) {
    bench::Streams streams;
    streams.input.clear();
    streams.error.clear();
    const bench::ProgramRun run = bench::RunProgram(argv, streams);
    if (run.status != 0) throw std::runtime_error(argv[0] + " " + argv[1] + " failed");
    return {run.seconds * 1e3, static_cast<double>(run.peakKb) / 1024.0};
}

struct Figures {
    double ms = 0, peakMb = 0;
};

// Median time and the highest peak over the runs, the two programs taking
// turns so that both meet the same state of the machine.
std::pair<Figures, Figures> Compare(const std::vector<std::string>& ours,
                                    const std::vector<std::string>& floor, int runs) {
    std::vector<double> oursMs, floorMs;
    Figures a, b;
    for (int i = 0; i < runs; ++i) {
        const Run x = RunWithoutOutput(ours), y = RunWithoutOutput(floor);
        oursMs.push_back(x.ms);
        floorMs.push_back(y.ms);
        a.peakMb = std::max(a.peakMb, x.peakMb);
        b.peakMb = std::max(b.peakMb, y.peakMb);
    }
    a.ms = bench::Median(oursMs);
    b.ms = bench::Median(floorMs);
    return {a, b};
}

// "10k" for 10000, "500" for 500.
std::string SizeLabel(int count) {
    return count >= 1000 ? std::to_string(count / 1000) + "k" : std::to_string(count);
}

std::vector<int> ParseList(const char* text) {
    std::vector<int> values;
    for (const char* p = text; *p;) {
        values.push_back(std::max(100, std::atoi(p)));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
    }
    return values;
}

void Measure(const std::string& label, const std::string& appDir, int runs, bool listing) {
    const std::string dir = appDir;
    const std::string db = history::HistoryPath(appDir);
    const auto [wordbook, join] = Compare({YOMITOR_CLI, "wordbook", "--dir", dir},
                                          {SQLITE3_SHELL, "-readonly", db, kJoin}, runs);
    std::printf("%s\n", label.c_str());
    std::printf("  wordbook export        %8.1f ms median, peak %6.1f MB\n", wordbook.ms,
                wordbook.peakMb);
    std::printf("  sqlite3, the same join %8.1f ms median, peak %6.1f MB\n", join.ms, join.peakMb);
    bench::PrintBenchLine("word book export (yomitor-cli wordbook), " + label, wordbook.ms, "ms",
                          "sqlite3 shell running the same join", join.ms, "<= 2");
    bench::PrintBenchLine("word book export peak memory, " + label, wordbook.peakMb, "MB",
                          "sqlite3 shell running the same join", join.peakMb, "<= 1.5");
    if (!listing) return;
    const auto [history, select] = Compare({YOMITOR_CLI, "history", "--dir", dir},
                                           {SQLITE3_SHELL, "-readonly", db, kListing}, runs);
    std::printf("  history listing        %8.1f ms median, peak %6.1f MB\n", history.ms,
                history.peakMb);
    std::printf("  sqlite3, the same query%8.1f ms median, peak %6.1f MB\n", select.ms,
                select.peakMb);
    bench::PrintBenchLine("history listing (yomitor-cli history), " + label, history.ms, "ms",
                          "sqlite3 shell running the same select", select.ms, "<= 2");
    bench::PrintBenchLine("history listing peak memory, " + label, history.peakMb, "MB",
                          "sqlite3 shell running the same select", select.peakMb, "<= 1.5");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {10000, 100000};
    int longEntries = 100000;
    int runs = 5;
    bool keep = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--entries") {
            sizes = ParseList(argv[i + 1]);
        } else if (option == "--long-entries") {
            longEntries = std::atoi(argv[i + 1]);
        } else if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--keep") {
            keep = std::atoi(argv[i + 1]) != 0;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--entries N,N...] [--long-entries N] [--runs N] [--keep 1]\n",
                         argv[0]);
            return 2;
        }
    }
    bench::TempFolder folder("wordbook-export");
    const std::string pattern = folder.Path();
    try {
        for (int entries : sizes) {
            const std::string appDir = pattern + std::to_string(entries) + "/";
            std::filesystem::create_directories(appDir);
            BuildHistory(appDir, entries, 600);
            Measure(SizeLabel(entries) + " entries", appDir, runs, true);
            if (!keep) std::filesystem::remove_all(appDir);
        }
        if (longEntries > 0) {
            const std::string appDir = pattern + "long/";
            std::filesystem::create_directories(appDir);
            BuildHistory(appDir, longEntries, 3200);
            Measure(SizeLabel(longEntries) + " long entries (3.2 KB)", appDir, std::min(runs, 3),
                    false);
        }
    } catch (const std::exception& error) {
        bench::Fail(error.what());
    }
    if (keep) {
        folder.Keep();
        std::printf("histories kept in %s\n", pattern.c_str());
    }
    return 0;
}
