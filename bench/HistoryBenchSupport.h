// What the history benchmarks share: a window that only counts the boxes it
// would show (and holds the popup's word and text), the words and result texts they store, a
// check of SQLite's return codes for their raw-statement baselines, and a
// large history with its word book made quickly.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "history/HistoryStore.h"
#include "history/HistoryWindow.h"

namespace yomitor::bench {

class BenchWindow : public history::HistoryWindow {
  public:
    std::string word, text;
    int messages = 0;
    void ShowMessage(const std::string&, const std::string&) override { ++messages; }
    void ReportError(const std::string&) override { ++messages; }
};

inline std::string WordOf(int i) { return "word" + std::to_string(i); }

// A result text of about the given size, as a lookup's entries would be.
inline std::string ResultOf(int i, size_t bytes = 600) {
    std::string text = WordOf(i) + "\r\n";
    while (text.size() < bytes) text += "a sense of the word, in Japanese and English\r\n";
    return text;
}

inline void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

inline void Exec(sqlite3* db, const char* sql) {
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// One lookup of a benchmark history; wordOffset < 0: no place kept.
struct BenchLookup {
    std::string word, result, sentence, document;
    long long wordOffset = -1;
};

// A history of `count` lookups whose tables (tbl00, its order index, the
// word book's table) the program made itself, then filled raw in one
// transaction, a millisecond apart, each context row with its history
// row's time and, when the table keeps it, the clicked word's place.
inline void BuildWordBookHistory(const std::string& appDir, int count,
                                 const std::function<BenchLookup(int)>& lookupOf) {
    BenchWindow window;
    history::AddToHistory(window, appDir, "seed", "seed", {"seed sentence", "seed.txt"});
    if (window.messages) throw std::runtime_error("could not create the history");
    sqlite3* db = nullptr;
    Check(
        sqlite3_open_v2(history::HistoryPath(appDir).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
        db, "open");
    sqlite3_stmt* column = nullptr;
    Check(sqlite3_prepare_v2(
              db, "SELECT 1 FROM pragma_table_info('wordbook') WHERE name = 'wordoffset'", -1,
              &column, nullptr),
          db, "table_info");
    const bool offsets = sqlite3_step(column) == SQLITE_ROW;
    sqlite3_finalize(column);
    Exec(db, "DELETE FROM tbl00");
    Exec(db, "DELETE FROM wordbook");
    Exec(db, "BEGIN");
    sqlite3_stmt* row = nullptr;
    sqlite3_stmt* context = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld0, fld1, fld2) VALUES(?, ?, ?)", -1, &row,
                             nullptr),
          db, "insert");
    Check(sqlite3_prepare_v2(db,
                             offsets ? "INSERT INTO wordbook(word, baseform, sentence, document, "
                                       "stored, wordoffset) VALUES(?, '', ?, ?, ?, ?)"
                                     : "INSERT INTO wordbook(word, baseform, sentence, document, "
                                       "stored) VALUES(?, '', ?, ?, ?)",
                             -1, &context, nullptr),
          db, "insert context");
    for (int i = 0; i < count; ++i) {
        const int ms = i % 1000, s = (i / 1000) % 60, m = (i / 60000) % 60, h = i / 3600000;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2000-01-01 %02d:%02d:%02d.%03d", h, m, s, ms);
        const BenchLookup lookup = lookupOf(i);
        sqlite3_bind_text(row, 1, lookup.word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 2, lookup.result.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 3, stamp, -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(row), db, "insert");
        sqlite3_reset(row);
        sqlite3_bind_text(context, 1, lookup.word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(context, 2, lookup.sentence.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(context, 3, lookup.document.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(context, 4, stamp, -1, SQLITE_TRANSIENT);
        if (offsets && lookup.wordOffset >= 0) sqlite3_bind_int64(context, 5, lookup.wordOffset);
        if (offsets && lookup.wordOffset < 0) sqlite3_bind_null(context, 5);
        Check(sqlite3_step(context), db, "insert context");
        sqlite3_reset(context);
    }
    sqlite3_finalize(row);
    sqlite3_finalize(context);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

}  // namespace yomitor::bench
