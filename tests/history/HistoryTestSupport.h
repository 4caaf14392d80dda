// Shared pieces of the history tests: a fake of the windows that records
// what the history does to them, a counting cursor, and direct reads of the
// history table.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Hourglass.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "history/HistoryWindow.h"
#include "storage/Database.h"

namespace yomitor::history::testing {

// The boxes as a recorder, and the popup's two fields that the walk moves.
class FakeWindow : public HistoryWindow {
  public:
    std::string word;  // the popup's word field: where a walk starts
    std::string text;  // the popup's memo
    struct Message {
        std::string text, caption;
    };
    std::vector<Message> messages;
    void ShowMessage(const std::string& messageText, const std::string& caption) override {
        messages.push_back({messageText, caption});
    }
    // The standard error box; its texts, in order.
    std::vector<std::string> errors;
    void ReportError(const std::string& errorText) override { errors.push_back(errorText); }
};

// A walk from the fake popup's word: what the walk shows replaces both
// fields; a walk that does nothing leaves them as they were.
inline void Walk(FakeWindow& window, const std::string& appDir, HistoryMove move) {
    if (const auto shown = NavigateHistory(appDir, window.word, move, files::NoBusyCursor())) {
        window.word = shown->word;
        window.text = shown->result;
    }
}

// A cursor that counts the hourglass calls made on it.
class CursorCounter : public files::BusyCursor {
  public:
    int shown = 0;
    int restored = 0;
    void ShowHourglass() override { ++shown; }
    void RestoreDefault() override { ++restored; }
    void Reset() { shown = restored = 0; }
};

struct Row {
    std::string word;
    storage::FieldValue result;
    std::string time;
};

// Every row of the history table, oldest first. Raises ComponentError when
// the file cannot be read as a history.
inline std::vector<Row> ReadRows(const std::string& appDir) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    storage::Recordset recordset;
    recordset.Open("SELECT fld0, fld1, fld2 FROM tbl00 ORDER BY fld2", connection);
    std::vector<Row> rows;
    for (; !recordset.Eof(); recordset.MoveNext())
        rows.push_back({recordset.Fields("fld0").Value().value_or(""),
                        recordset.Fields("fld1").Value(),
                        recordset.Fields("fld2").Value().value_or("")});
    recordset.Close();
    connection.Close();
    return rows;
}

inline std::vector<std::string> Words(const std::vector<Row>& rows) {
    std::vector<std::string> words;
    for (const auto& row : rows) words.push_back(row.word);
    return words;
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

struct RunResult {
    int status = -1;  // the exit status, -1 when the command did not exit
    std::string output;
};

// Runs a shell command line and collects its standard output.
inline RunResult RunCommand(const std::string& command) {
    RunResult result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace yomitor::history::testing
