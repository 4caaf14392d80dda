// Benchmark of the search history on 100,000 entries. Each routine is timed
// against the raw SQLite statements that do the same work, in the same run
// on the same file: AddToHistory against DELETE + INSERT in a transaction,
// NavigateHistory("←") against the ordered query stepped to the word. Also
// the peak memory of one "←" and the close-time compaction against
// VACUUM INTO.
//
// Usage: history_bench [RESULT_BYTES]   (default 600 bytes a result text)
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "history/HistoryWindow.h"
#include "storage/Database.h"

namespace {

using namespace yomitor;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 100000;
int resultBytes = 600;  // the size of one result text; the first argument overrides it
constexpr int kRuns = 31;

class BenchWindow : public history::HistoryWindow {
  public:
    std::string word, text;
    int messages = 0;
    bool HistoryEnabled() const override { return true; }
    std::string PopupWord() const override { return word; }
    void SetPopupWord(const std::string& value) override { word = value; }
    void SetPopupText(const std::string& value) override { text = value; }
    bool PopupShowing() const override { return true; }
    void ShowPopup() override {}
    void HidePopup() override {}
    void ShowHistoryButtons(bool) override {}
    void ShowMessage(const std::string&, const std::string&) override { ++messages; }
    void ReportError(const std::string&) override { ++messages; }
};

std::string WordOf(int i) { return "word" + std::to_string(i); }

std::string ResultOf(int i) {
    std::string text = WordOf(i) + "\r\n";
    while (text.size() < static_cast<size_t>(resultBytes))
        text += "a sense of the word, in Japanese and English\r\n";
    return text;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

sqlite3* OpenRaw(const std::string& path) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    return db;
}

void Exec(sqlite3* db, const char* sql) {
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

long MemoryKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Resets the peak resident size, so that VmHWM afterwards is this step's.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The history: one entry made by the program, so the table is exactly as the
// program creates it, then 100,000 more written raw in one transaction with
// fld2 in the form the program stores, one millisecond apart.
void BuildHistory(const std::string& appDir) {
    BenchWindow window;
    history::AddToHistory(window, appDir, "seed", "seed");
    if (window.messages) throw std::runtime_error("could not create the history");
    sqlite3* db = OpenRaw(history::HistoryPath(appDir));
    sqlite3_stmt* sample = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT typeof(fld2), fld2 FROM tbl00", -1, &sample, nullptr), db,
          "sample");
    Check(sqlite3_step(sample), db, "sample");
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(sample, 0));
    const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(sample, 1));
    sqlite3_finalize(sample);
    if (type != "text" || stored.size() != 23)
        throw std::runtime_error("unexpected fld2 form: " + type + " " + stored);

    Exec(db, "DELETE FROM tbl00");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld0, fld1, fld2) VALUES(?, ?, ?)", -1, &insert,
                             nullptr),
          db, "insert");
    for (int i = 0; i < kEntries; ++i) {
        // 2000-01-01 00:00:00.000 plus i milliseconds.
        const int ms = i % 1000, s = (i / 1000) % 60, m = (i / 60000) % 60, h = i / 3600000;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2000-01-01 %02d:%02d:%02d.%03d", h, m, s, ms);
        const std::string word = WordOf(i), result = ResultOf(i);
        sqlite3_bind_text(insert, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, result.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, stamp, -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// What AddToHistory sends, raw: the word's old row out and the new row in,
// one transaction.
void RawAdd(const std::string& path, const std::string& word, const std::string& result) {
    sqlite3* db = OpenRaw(path);
    Exec(db, "BEGIN");
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, "DELETE FROM tbl00 WHERE fld0 = ?", -1, &statement, nullptr), db,
          "delete");
    sqlite3_bind_text(statement, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(statement), db, "delete");
    sqlite3_finalize(statement);
    Check(sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld0, fld1, fld2) VALUES(?, ?, ?)", -1,
                             &statement, nullptr),
          db, "insert");
    const std::string stamp = storage::DateTime::Now().ToText();
    sqlite3_bind_text(statement, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, result.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, stamp.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(statement), db, "insert");
    sqlite3_finalize(statement);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// What "←" sends, raw: the ordered query, stepped to the word; the row
// before it (or the last row) is the one shown, its two texts read.
void RawOlder(const std::string& path, const std::string& word, std::string& shownWord,
              std::string& shownText) {
    sqlite3* db = OpenRaw(path);
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT rowid, fld0 FROM tbl00 ORDER BY fld2", -1, &statement,
                             nullptr),
          db, "select");
    sqlite3_int64 previous = -1, last = -1, shown = -1;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(statement, 0);
        const char* fld0 = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        if (shown < 0 && fld0 && sqlite3_stricmp(fld0, word.c_str()) == 0)
            shown = previous >= 0 ? previous : -2;
        previous = last = rowid;
    }
    sqlite3_finalize(statement);
    if (shown == -2) shown = last;
    Check(sqlite3_prepare_v2(db, "SELECT fld0, fld1 FROM tbl00 WHERE rowid = ?", -1, &statement,
                             nullptr),
          db, "row");
    sqlite3_bind_int64(statement, 1, shown);
    if (sqlite3_step(statement) == SQLITE_ROW) {
        shownWord = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        shownText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void RawCompact(const std::string& path, const std::string& scratch) {
    std::filesystem::remove(scratch);
    sqlite3* db = OpenRaw(path);
    Exec(db, ("VACUUM INTO '" + scratch + "'").c_str());
    sqlite3_close(db);
    std::filesystem::rename(scratch, path);
}

void Report(const char* name, const std::vector<double>& ours, const std::vector<double>& raw) {
    const double a = Median(ours), b = Median(raw);
    std::printf("%-34s median %8.2f ms   raw SQLite %8.2f ms   ratio %6.2f\n", name, a, b, a / b);
    yomitor::bench::PrintBenchLine(std::string("history: ") + name, a, "ms", "raw SQLite statements", b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) resultBytes = std::max(16, std::atoi(argv[1]));
    std::string folder = (std::filesystem::temp_directory_path() / "yomitor-history-bench-XXXXXX");
    if (::mkdtemp(folder.data()) == nullptr) return 1;
    const std::string appDir = folder + "/";
    const std::string path = history::HistoryPath(appDir);
    try {
        BuildHistory(appDir);
        std::printf("history: %d entries, %d-byte results, file %.1f MB\n", kEntries, resultBytes,
                    std::filesystem::file_size(path) / 1e6);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pick(0, kEntries - 1);
        BenchWindow window;

        // AddToHistory of a word already stored (its row is replaced), then
        // the same work raw, alternating so both see the same file.
        std::vector<double> ours, raw;
        for (int run = 0; run < kRuns; ++run) {
            const int a = pick(random), b = pick(random);
            ours.push_back(
                MillisOf([&] { history::AddToHistory(window, appDir, WordOf(a), ResultOf(a)); }));
            raw.push_back(MillisOf([&] { RawAdd(path, WordOf(b), ResultOf(b)); }));
        }
        if (window.messages) throw std::runtime_error("AddToHistory failed");
        Report("AddToHistory (replace a word)", ours, raw);

        // "←" from a word at a random place of the history.
        ours.clear();
        raw.clear();
        std::vector<double> peaks;
        const long baseline = MemoryKb("VmRSS:");
        for (int run = 0; run < kRuns; ++run) {
            const std::string word = WordOf(pick(random));
            window.word = word;
            const bool peakKnown = ResetPeak();
            const long before = MemoryKb("VmRSS:");
            ours.push_back(
                MillisOf([&] { history::NavigateHistory(window, appDir, history::kShowOlder); }));
            if (peakKnown) peaks.push_back(MemoryKb("VmHWM:") - before);
            if (window.word.empty()) throw std::runtime_error("NavigateHistory lost " + word);
            std::string rawWord, rawText;
            raw.push_back(MillisOf([&] { RawOlder(path, word, rawWord, rawText); }));
            if (rawWord != window.word || rawText != window.text)
                throw std::runtime_error("raw and ours disagree on " + word);
        }
        Report("NavigateHistory (mode 2, \"<-\")", ours, raw);
        if (!peaks.empty())
            std::printf(
                "one \"<-\": peak memory above resident %.1f MB (median), all result "
                "texts %.1f MB, resident before %.1f MB\n",
                Median(peaks) / 1024.0, double(kEntries) * resultBytes / 1e6, baseline / 1024.0);

        // The close-time compaction, against VACUUM INTO and a rename.
        const double compact = MillisOf([&] {
            if (!history::CompactHistory(appDir)) throw std::runtime_error("compaction failed");
        });
        const double rawCompact =
            MillisOf([&] { RawCompact(path, history::HistoryScratchPath(appDir)); });
        std::printf("%-34s         %8.2f ms   raw SQLite %8.2f ms   ratio %6.2f\n",
                    "CompactHistory (close)", compact, rawCompact, compact / rawCompact);
        yomitor::bench::PrintBenchLine("history: CompactHistory (close)", compact, "ms", "VACUUM INTO + rename",
                                       rawCompact);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "history_bench: %s\n", error.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
