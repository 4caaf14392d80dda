// One SELECT ... WHERE fld1 IN (?, ...) over the headword index.
#include "storage/HeadwordRows.h"

#include <cassert>

#include "files/CodePage.h"
#include "storage/SqliteSupport.h"
#include "storage/StatementCache.h"

namespace yomitor::storage {
namespace {

// The statement for up to n values; n is a power of two, so that a few
// kept statements serve every count (the unused places hold Null, which
// equals no headword).
std::string InStatement(size_t n) {
    std::string sql = "SELECT fld1, fld2 FROM tbl00 WHERE fld1 IN (";
    for (size_t i = 0; i < n; ++i) sql += i == 0 ? "?" : ", ?";
    sql += ") ORDER BY fld1, rowid";
    return sql;
}

}  // namespace

// IN tests membership, so a headword given twice brings its rows once and an unknown one brings
// none. Rows come sorted by fld1, not in the order asked, so a caller must pair them by headword.
std::vector<HeadwordRow> RowsOfHeadwords(Connection& connection,
                                         const std::vector<std::string>& headwords) {
    assert(connection.IsOpen());
    std::vector<HeadwordRow> rows;
    if (headwords.empty()) return rows;
    if (headwords.size() > kMaxHeadwordsAsked) Fail("too many headwords asked at once");
    // Five headwords take 8 places, three of them Null. With the limit of 256 there are just seven
    // statement texts, from 4 places to 256.
    size_t places = 4;
    while (places < headwords.size()) places *= 2;
    sqlite3* db = connection.Handle();
    Statement statement = connection.Statements().Prepared(InStatement(places));
    if (!statement) FailSqlite(db, "Statement failed");
    // Binds every place on each call: sqlite3_reset keeps old bindings, so a place skipped here
    // could still hold an earlier call's headword.
    for (size_t i = 0; i < places; ++i) {
        const int index = static_cast<int>(i + 1);
        int rc;
        if (i < headwords.size()) {
            const std::string utf8 = files::SystemToUtf8(headwords[i]);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the
            // statement runs.
            rc = sqlite3_bind_text(statement.get(), index, utf8.data(),
                                   static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(statement.get(), index);
        }
        if (rc != SQLITE_OK) FailSqlite(db, "Parameter rejected");
    }
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL ||
            sqlite3_column_type(statement.get(), 1) == SQLITE_NULL)
            continue;
        auto text = [&](int column) {
            // The text is fetched before its size, so that the size counts the UTF-8 bytes just
            // produced.
            const auto* bytes =
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
            const int size = sqlite3_column_bytes(statement.get(), column);
            return files::Utf8ToSystem(
                std::string_view(bytes ? bytes : "", static_cast<size_t>(size)));
        };
        rows.push_back({text(0), text(1)});
    }
    // Any end but SQLITE_DONE is an error, so a partly read list is not returned.
    if (rc != SQLITE_DONE) FailSqlite(db, "Statement failed");
    return rows;
}

}  // namespace yomitor::storage
