// What the history benchmarks share: a window that only counts the boxes it
// would show (and holds the popup's word and text), the words and result texts they store, and a
// check of SQLite's return codes for their raw-statement baselines.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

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

}  // namespace yomitor::bench
