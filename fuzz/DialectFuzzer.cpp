// Fuzz target: the dialect translator. A statement is either refused with
// ComponentError, or every SQLite statement it becomes is exactly one
// statement that SQLite either refuses at prepare (the database layer then
// reports it) or that does only what the dialect statement's kind allows:
// nothing attaches a file, sets a pragma or reaches outside the database,
// and a SELECT only reads.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "files/ComponentError.h"
#include "storage/Dialect.h"

namespace {

using yomitor::ComponentError;
using yomitor::storage::AnalyseSimpleSelect;
using yomitor::storage::TranslatedStatement;
using yomitor::storage::TranslateStatement;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Actions seen by the authorizer during one prepare.
struct Seen {
    bool outside = false;  // ATTACH, DETACH, PRAGMA
    bool writes = false;   // anything but reading
};
Seen seen;

int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_PRAGMA:
            seen.outside = true;
            return SQLITE_DENY;
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        default:
            seen.writes = true;
            return SQLITE_OK;
    }
}

int Progress(void*) { return 1; }  // a statement that runs this long is stopped

sqlite3* OpenSchema(const char* schema) {
    sqlite3* db = nullptr;
    Check(sqlite3_open(":memory:", &db) == SQLITE_OK);
    Check(sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_progress_handler(db, 200000, Progress, nullptr);
    sqlite3_set_authorizer(db, Authorize, nullptr);
    return db;
}

// The dictionary's and the history's tables, as their own code makes them
// through the translator.
sqlite3* DictionaryDb() {
    static sqlite3* db = OpenSchema(
        "CREATE TABLE tbl00(fld1 TEXT COLLATE NOCASE, fld2 TEXT COLLATE NOCASE);"
        "CREATE INDEX MyIDX ON tbl00(fld1);");
    return db;
}
sqlite3* HistoryDb() {
    static sqlite3* db = OpenSchema(
        "CREATE TABLE tbl00(fld0 TEXT COLLATE NOCASE, fld1 TEXT COLLATE NOCASE, fld2 TEXT);");
    return db;
}

bool OnlySpace(const char* tail, const char* end) {
    for (; tail < end; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n') return false;
    return true;
}

// Prepares one translated statement; if SQLite takes it, checks it is one
// statement of an allowed kind, and runs it (the caller rolls back).
void PrepareAndRun(sqlite3* db, const std::string& sql, bool readOnly) {
    seen = {};
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    Check(!seen.outside);
    if (rc != SQLITE_OK) {
        Check(stmt == nullptr);
        return;
    }
    if (!stmt) return;  // only white space or a comment: nothing runs
    Check(OnlySpace(tail, sql.data() + sql.size()));
    if (readOnly) Check(!seen.writes && sqlite3_stmt_readonly(stmt));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
}

void RunTranslation(sqlite3* db, const TranslatedStatement& t) {
    Check(sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr) == SQLITE_OK);
    for (const auto& guard : t.guards) PrepareAndRun(db, guard.query, true);
    for (const std::string& sql : t.sql) PrepareAndRun(db, sql, t.isSelect);
    Check(sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr) ==
          SQLITE_OK);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view dialect(reinterpret_cast<const char*>(data), size);
    TranslatedStatement translated;
    try {
        translated = TranslateStatement(dialect);
    } catch (const ComponentError& e) {
        Check(std::strlen(e.what()) > 0);
        return 0;
    }
    // A statement is either SQL to run or a text import, never both or neither.
    Check(translated.textImport.has_value() == translated.sql.empty());
    if (translated.textImport) {
        const auto& import = *translated.textImport;
        Check(import.targetColumns.size() == import.sourceColumns.size());
        Check(!import.table.empty() && import.fileName.size() >= 3);
    }
    if (translated.isSelect) Check(translated.sql.size() == 1 && translated.guards.empty());
    RunTranslation(DictionaryDb(), translated);
    RunTranslation(HistoryDb(), translated);

    // The simple analysis looks at parts of the statement, so it may refuse
    // malformed text (an unbalanced parenthesis) that the translation passed
    // on for SQLite to refuse; either way the caller gets ComponentError.
    std::optional<yomitor::storage::SimpleSelect> simple;
    try {
        simple = AnalyseSimpleSelect(dialect);
    } catch (const ComponentError&) {
        return 0;
    }
    if (simple) {
        Check(translated.isSelect);
        for (sqlite3* db : {DictionaryDb(), HistoryDb()}) {
            PrepareAndRun(db, simple->rowidQuery, true);
            PrepareAndRun(db, "SELECT " + simple->columns + " FROM " + simple->table, true);
        }
    }
    return 0;
}
