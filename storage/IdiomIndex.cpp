// The word index of the headwords and the idiom statement answered by it.
//
// Which rows the statement selects: Like "w %" or "% w %" or "% w", letter
// case ignored, is "the headword split at its spaces gives two or more
// pieces, one of which is w". The statement's outer join with the rows
// whose headword is w itself removes nothing more: such a headword holds no
// space and never matches a pattern. SQLite's Like reads a text up to its
// first NUL byte, so the pieces are taken from that part only. Pieces that
// are not letters a to z (in either case) can never be a lookup word and
// are not kept.
#include "storage/IdiomIndex.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

#include "files/AsciiText.h"
#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/SqliteSupport.h"
#include "storage/StatementCache.h"
#include "storage/TopCut.h"

namespace yomitor::storage {
namespace {

// Raised when the layout below changes; an index of another format is not used.
constexpr int kFormat = 1;
// The statement's TOP n.
constexpr size_t kTop = 10;

constexpr const char* kWordsTable = "\"yomitor$idiom_words\"";
constexpr const char* kStateTable = "\"yomitor$idiom_state\"";

// The lower-cased pieces of a headword that a lookup word can equal, when
// the headword has two or more pieces; none otherwise.
std::vector<std::string> WordsOf(std::string_view headword) {
    headword = headword.substr(0, headword.find('\0'));
    if (headword.find(' ') == std::string_view::npos) return {};
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= headword.size()) {
        const size_t end = std::min(headword.find(' ', start), headword.size());
        const std::string_view piece = headword.substr(start, end - start);
        if (!piece.empty() && std::all_of(piece.begin(), piece.end(),
                                          [](char c) { return files::IsAsciiLetter(c); })) {
            words.push_back(files::AsciiLower(piece));
        }
        start = end + 1;
    }
    return words;
}

struct Entry {
    int word;  // index into the sorted words
    sqlite3_int64 ordinal;
    sqlite3_int64 rowid;
};

// Reads every headword in the statement's order and gathers the entries,
// sorted as the index keeps them, so that they are written in one pass.
bool GatherEntries(sqlite3* db, std::vector<std::string>& words, std::vector<Entry>& entries) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, fld1 FROM tbl00 ORDER BY fld1, rowid", -1, &raw,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false;
    }
    Statement walk(raw);
    std::unordered_map<std::string, int> ids;
    sqlite3_int64 ordinal = 0;
    int rc;
    while ((rc = sqlite3_step(walk.get())) == SQLITE_ROW) {
        ++ordinal;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(walk.get(), 1));
        if (!text) continue;
        const std::string_view headword(text,
                                        static_cast<size_t>(sqlite3_column_bytes(walk.get(), 1)));
        std::vector<std::string> pieces = WordsOf(headword);
        std::sort(pieces.begin(), pieces.end());
        pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
        for (std::string& piece : pieces) {
            const auto [it, added] =
                ids.try_emplace(std::move(piece), static_cast<int>(ids.size()));
            if (added) words.push_back(it->first);
            entries.push_back({it->second, ordinal, sqlite3_column_int64(walk.get(), 0)});
        }
    }
    if (rc != SQLITE_DONE) return false;
    // Number the words in their sorted order, then sort the entries by it.
    std::vector<int> order(words.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return words[a] < words[b]; });
    std::vector<int> rank(words.size());
    std::vector<std::string> sorted(words.size());
    for (size_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = static_cast<int>(r);
        sorted[r] = std::move(words[order[r]]);
    }
    words = std::move(sorted);
    for (Entry& e : entries) e.word = rank[e.word];
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.word, a.ordinal) < std::tie(b.word, b.ordinal);
    });
    return true;
}

bool WriteEntries(sqlite3* db, const std::vector<std::string>& words,
                  const std::vector<Entry>& entries) {
    sqlite3_stmt* raw = nullptr;
    const std::string sql =
        std::string("INSERT INTO ") + kWordsTable + "(word, ordinal, rid) VALUES (?1, ?2, ?3)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false;
    }
    Statement insert(raw);
    for (const Entry& e : entries) {
        const std::string& word = words[static_cast<size_t>(e.word)];
        sqlite3_bind_text(insert.get(), 1, word.data(), static_cast<int>(word.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(insert.get(), 2, e.ordinal);
        sqlite3_bind_int64(insert.get(), 3, e.rowid);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
        sqlite3_reset(insert.get());
    }
    return true;
}

bool DropIndex(sqlite3* db) {
    for (const char* change : {"insert", "update", "delete"})
        if (!Exec(db, std::string("DROP TRIGGER IF EXISTS \"yomitor$idiom_") + change + "\""))
            return false;
    return Exec(db, std::string("DROP TABLE IF EXISTS ") + kWordsTable) &&
           Exec(db, std::string("DROP TABLE IF EXISTS ") + kStateTable);
}

bool CreateIndex(sqlite3* db) {
    if (!DropIndex(db)) return false;
    if (!Exec(db, std::string("CREATE TABLE ") + kWordsTable +
                      "(word TEXT NOT NULL, ordinal INTEGER NOT NULL, rid INTEGER NOT NULL, "
                      "PRIMARY KEY(word, ordinal)) WITHOUT ROWID"))
        return false;
    std::vector<std::string> words;
    std::vector<Entry> entries;
    if (!GatherEntries(db, words, entries) || !WriteEntries(db, words, entries)) return false;
    if (!Exec(db, std::string("CREATE TABLE ") + kStateTable +
                      "(format INTEGER, schema_version INTEGER, current INTEGER)"))
        return false;
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
        std::string name = change;
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        if (!Exec(db, "CREATE TRIGGER \"yomitor$idiom_" + name + "\" AFTER " + change +
                          " ON tbl00 BEGIN UPDATE " + kStateTable + " SET current = 0; END"))
            return false;
    }
    // The schema is complete now: its version is the one to check against.
    return Exec(db, std::string("INSERT INTO ") + kStateTable + " VALUES (" +
                        std::to_string(kFormat) +
                        ", (SELECT schema_version FROM pragma_schema_version), 1)");
}

// Whether the file holds a word index that is current for its rows and its
// schema. A file without one refuses the state query: false.
bool IndexIsCurrent(StatementCache& statements) {
    Statement state = statements.Prepared(
        std::string("SELECT format, schema_version, current FROM ") + kStateTable);
    if (!state || sqlite3_step(state.get()) != SQLITE_ROW) return false;
    const int format = sqlite3_column_int(state.get(), 0);
    const sqlite3_int64 builtFor = sqlite3_column_int64(state.get(), 1);
    const int current = sqlite3_column_int(state.get(), 2);
    state.reset();
    Statement version = statements.Prepared("PRAGMA schema_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW) return false;
    return format == kFormat && current == 1 && sqlite3_column_int64(version.get(), 0) == builtFor;
}

std::optional<std::string> ColumnText(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

bool BuildIdiomIndex(Connection& connection) {
    sqlite3* db = connection.Handle();
    if (!db) return false;
    connection.Statements().Clear();  // the schema changes under them
    try {
        Savepoint unit(db, "yomitor_idiom_index", "Could not start the word index",
                       "Could not finish the word index");
        if (!CreateIndex(db)) return false;
        unit.Commit();
        return true;
    } catch (const ComponentError&) {
        return false;
    }
}

std::optional<IdiomRows> ReadIdiomRows(sqlite3* db, StatementCache& statements,
                                       std::string_view word) {
    if (!IndexIsCurrent(statements)) return std::nullopt;
    Statement rows = statements.Prepared(
        std::string("SELECT t.fld1, t.fld2 FROM ") + kWordsTable +
        " AS w CROSS JOIN tbl00 AS t ON t.rowid = w.rid WHERE w.word = ?1 ORDER BY w.ordinal");
    if (!rows) return std::nullopt;
    sqlite3_bind_text(rows.get(), 1, word.data(), static_cast<int>(word.size()), SQLITE_TRANSIENT);
    IdiomRows result;
    for (int i = 0; i < sqlite3_column_count(rows.get()); ++i)
        result.columns.push_back(sqlite3_column_name(rows.get(), i));
    KeyValue tenth;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const KeyValue key = KeyValue::Of(rows.get(), 0);
        if (result.rows.size() >= kTop && !SameKey(key, tenth, KeyCollation::NoCase)) break;
        if (result.rows.size() + 1 == kTop) tenth = key;
        result.rows.push_back({ColumnText(rows.get(), 0), ColumnText(rows.get(), 1)});
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) FailSqlite(db, "Reading the idioms failed");
    return result;
}

}  // namespace yomitor::storage
