// Generated dictionaries for the tests that compare a faster answer with the
// statement as it stands: headwords made of a few words with the cases a
// Like pattern and a word index can disagree on (capitals, hyphens,
// punctuation, quotes, tabs, doubled, leading and trailing spaces, a NUL
// byte, letters outside ASCII), many rows per headword so that TOP n has
// ties, and Null values.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "storage/Database.h"
#include "tests/support/Dictionaries.h"

namespace yomitor::storage::testing {

inline const std::vector<std::string>& GeneratedWords() {
    static const std::vector<std::string> words = {"take", "off", "give", "and",  "turn", "over",
                                                   "make", "up",  "look", "into", "zone", "taken"};
    return words;
}

inline std::vector<support::DictionaryRow> GenerateRows(size_t count, unsigned seed) {
    const std::vector<std::string>& words = GeneratedWords();
    static const char* const kJoints[] = {" ", " ", " ",  " ", "  ", "-",  ", ",
                                          "'", ".", "\t", "/", " (", " '", "' "};
    static const char* const kFixed[] = {"take",         "Take",      "TAKE",      "take ",
                                         " take",        "take  off", "café take", "take café",
                                         "off take",     "Off Take",  "take-off",  "o'clock take",
                                         "give and take"};
    std::mt19937 random(seed);
    std::vector<support::DictionaryRow> rows;
    for (const char* fixed : kFixed) rows.push_back({std::string(fixed), std::string("fixed")});
    rows.push_back({std::string("off take\0tail", 13), std::string("after a NUL")});
    while (rows.size() < count) {
        std::string headword;
        const int pieces = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < pieces; ++i) {
            if (i) headword += kJoints[random() % std::size(kJoints)];
            std::string word = words[random() % words.size()];
            if (random() % 7 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
            if (random() % 13 == 0)
                for (char& c : word) c = static_cast<char>(c - 'a' + 'A');
            headword += word;
        }
        if (random() % 17 == 0) headword = " " + headword;
        if (random() % 19 == 0) headword += " ";
        FieldValue entry = "entry " + std::to_string(rows.size());
        if (random() % 29 == 0) entry = std::nullopt;
        FieldValue stored = headword;
        if (random() % 97 == 0) stored = std::nullopt;
        // Some headwords several times in a row, as a dictionary holds them.
        const int copies = random() % 5 == 0 ? 2 + static_cast<int>(random() % 3) : 1;
        for (int c = 0; c < copies && rows.size() < count; ++c) rows.push_back({stored, entry});
    }
    return rows;
}

// Every row of an open forward-only recordset, fld1 and fld2 by name, Null
// told apart from the empty text; closes it.
inline std::vector<std::string> RowsOfOpen(Recordset& rs) {
    std::vector<std::string> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        for (const char* name : {"fld1", "fld2"}) {
            const FieldValue value = rs.Fields(name).Value();
            row += value ? "[" + *value + "]" : "<null>";
        }
        out.push_back(row);
    }
    rs.Close();
    return out;
}

// The rows of the statement, run as it stands (by its translation).
inline std::vector<std::string> RowsOf(Connection& c, const std::string& statement) {
    Recordset rs;
    rs.Open(statement, c);
    return RowsOfOpen(rs);
}

// The rows of the query, answered by the typed path.
inline std::vector<std::string> RowsOf(Connection& c, const HeadwordQuery& query) {
    Recordset rs;
    rs.Open(query, c);
    return RowsOfOpen(rs);
}

// The SQL texts of the statements SQLite ran on a handle: which way a
// question was answered.
class StatementTrace {
  public:
    explicit StatementTrace(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::Record, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;
    bool Ran(const std::string& part) const {
        for (const std::string& sql : texts_)
            if (sql.find(part) != std::string::npos) return true;
        return false;
    }
    void Clear() { texts_.clear(); }

  private:
    static int Record(unsigned, void* self, void* statement, void*) {
        static_cast<StatementTrace*>(self)->texts_.push_back(
            sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }
    sqlite3* db_;
    std::vector<std::string> texts_;
};

}  // namespace yomitor::storage::testing
