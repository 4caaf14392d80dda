// Walking a table in the order of one column through that column's index.
//
// The neighbour of a row (k, r), k its order value and r its rowid, in the
// order "k, then r" with Nulls first: after it come the rows with the same
// k and a larger r, then those with a larger k; before it the same k with
// a smaller r, then a smaller k, then (k not Null) the Nulls. SQLite's "="
// and "<" never hold for Null, so the Null rows are asked for by IS NULL.
// Comparisons use the column's collation, as its ORDER BY does.
#include "storage/OrderedWalk.h"

#include <sqlite3.h>

#include <cassert>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "storage/Dialect.h"
#include "storage/SqliteSupport.h"
#include "storage/StatementCache.h"

namespace yomitor::storage {
namespace {

// The caller numbers the parameter, and the key's own type picks the bind call, so a key compares
// as the type it was read with. SQLITE_TRANSIENT has SQLite copy the bytes, so the key need not
// outlive this call.
void BindKey(sqlite3_stmt* stmt, int index, const KeyValue& key) {
    assert(stmt && index >= 1 && index <= sqlite3_bind_parameter_count(stmt));
    switch (key.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(stmt, index, key.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(stmt, index, key.real);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(stmt, index, key.bytes.data(), static_cast<int>(key.bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(stmt, index, key.bytes.data(), static_cast<int>(key.bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(stmt, index);
    }
}

Statement PrepareOrFail(Connection& connection, const std::string& sql) {
    Statement stmt = connection.Statements().Prepared(sql);
    if (!stmt) FailSqlite(connection.Handle(), "Statement rejected");
    return stmt;
}

}  // namespace

// Each name is kept in two forms: quoted, to be spliced into the SQL text, and plain, for Indexed,
// which passes it to SQLite as a value where quotes would count as part of the name.
OrderedWalk::OrderedWalk(Connection& connection, std::string table, std::string orderColumn)
    : connection_(connection),
      table_(QuoteIdentifier(files::SystemToUtf8(table))),
      column_(QuoteIdentifier(files::SystemToUtf8(orderColumn))),
      tableName_(files::SystemToUtf8(table)),
      columnName_(files::SystemToUtf8(orderColumn)) {}

bool OrderedWalk::Indexed() {
    sqlite3* db = connection_.Handle();
    const char* collation = nullptr;
    // This fails for an absent table or column, which makes the answer false instead of an error.
    // Otherwise it gives the collation that ORDER BY on the column uses.
    if (sqlite3_table_column_metadata(db, "main", tableName_.c_str(), columnName_.c_str(), nullptr,
                                      &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !collation)
        return false;
    // Each condition rules out an index that could not carry the walk: a partial one lacks rows,
    // and one with another collation sorts differently. With seqno 0 the column must lead: for a
    // walk on b, an index on (a, b) has b at seqno 1 and does not count.
    Statement stmt = PrepareOrFail(
        connection_,
        "SELECT 1 FROM pragma_index_list(?1) AS l, pragma_index_xinfo(l.name) AS x "
        "WHERE l.partial = 0 AND x.seqno = 0 AND x.desc = 0 AND x.name = ?2 COLLATE NOCASE "
        "AND x.coll = ?3 COLLATE NOCASE LIMIT 1");
    sqlite3_bind_text(stmt.get(), 1, tableName_.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt.get(), 2, columnName_.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt.get(), 3, collation, -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) FailSqlite(db, "Reading the schema failed");
    return rc == SQLITE_ROW;
}

// The tails share one numbering: ?1 is the order key and ?2 the rowid. A tail that names just ?2
// still has two parameters, so the rowid keeps its place when no key is given. Every tail ends in
// LIMIT 1, so one step gives the whole answer.
std::optional<OrderedWalk::Row> OrderedWalk::RowOf(const std::string& tail, const KeyValue* order,
                                                   const long long* rowid) {
    Statement stmt =
        PrepareOrFail(connection_, "SELECT rowid, " + column_ + " FROM " + table_ + " " + tail);
    if (order) BindKey(stmt.get(), 1, *order);
    if (rowid) sqlite3_bind_int64(stmt.get(), 2, *rowid);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) FailSqlite(connection_.Handle(), "Moving to the row failed");
    return Row{sqlite3_column_int64(stmt.get(), 0), KeyValue::Of(stmt.get(), 1)};
}

std::optional<OrderedWalk::Row> OrderedWalk::First() {
    return RowOf("ORDER BY " + column_ + ", rowid LIMIT 1");
}

// Both terms are descending, which makes this the exact reverse of First's order. With rowid left
// ascending, rows tied on the largest key would yield the smallest rowid, and After would still
// find rows behind the "last" one.
std::optional<OrderedWalk::Row> OrderedWalk::Last() {
    return RowOf("ORDER BY " + column_ + " DESC, rowid DESC LIMIT 1");
}

// With the rows (Null, 4), (a, 7), (a, 9), (b, 2), repeated calls from the first give (a, 7), (a,
// 9), (b, 2) and then nullopt; b's smaller rowid does not matter, since rowids are compared within
// one key. The queries use the values held in the row and not the stored row, so a walk can go on
// from a row that has been deleted.
std::optional<OrderedWalk::Row> OrderedWalk::After(const Row& row) {
    const long long r = row.rowid;
    if (row.order.type == SQLITE_NULL) {
        if (auto same = RowOf("WHERE " + column_ + " IS NULL AND rowid > ?2 ORDER BY rowid LIMIT 1",
                              nullptr, &r))
            return same;
        return RowOf("WHERE " + column_ + " IS NOT NULL ORDER BY " + column_ + ", rowid LIMIT 1");
    }
    if (auto same = RowOf("WHERE " + column_ + " = ?1 AND rowid > ?2 ORDER BY rowid LIMIT 1",
                          &row.order, &r))
        return same;
    return RowOf("WHERE " + column_ + " > ?1 ORDER BY " + column_ + ", rowid LIMIT 1", &row.order);
}

// Mirrors After, with descending order so that LIMIT 1 takes the nearest row and not the farthest.
std::optional<OrderedWalk::Row> OrderedWalk::Before(const Row& row) {
    const long long r = row.rowid;
    // Nothing sorts ahead of the Nulls, so this single query settles it: nullopt means the row was
    // the first of the walk.
    if (row.order.type == SQLITE_NULL)
        return RowOf("WHERE " + column_ + " IS NULL AND rowid < ?2 ORDER BY rowid DESC LIMIT 1",
                     nullptr, &r);
    if (auto same = RowOf("WHERE " + column_ + " = ?1 AND rowid < ?2 ORDER BY rowid DESC LIMIT 1",
                          &row.order, &r))
        return same;
    if (auto smaller =
            RowOf("WHERE " + column_ + " < ?1 ORDER BY " + column_ + " DESC, rowid DESC LIMIT 1",
                  &row.order))
        return smaller;
    return RowOf("WHERE " + column_ + " IS NULL ORDER BY rowid DESC LIMIT 1");
}

// The searched column may differ from the order column, which still decides which match comes
// first. NOCASE on the parameter overrides the column's own collation and folds ASCII letters
// alone. If the order column itself is searched for "apple" and holds "Apple" at rowid 8 and
// "apple" at rowid 3, a NOCASE column gives rowid 3, while a BINARY one gives rowid 8, as capitals
// sort first there.
std::optional<OrderedWalk::Row> OrderedWalk::FirstWhereEquals(const std::string& column,
                                                              const std::string& text) {
    const std::string utf8 = files::SystemToUtf8(text);
    const KeyValue wanted{SQLITE_TEXT, 0, 0, utf8};
    return RowOf("WHERE " + QuoteIdentifier(files::SystemToUtf8(column)) +
                     " = ?1 COLLATE NOCASE ORDER BY " + column_ + ", rowid LIMIT 1",
                 &wanted);
}

// The values come back in the order of the columns asked for. That list must not be empty, or the
// SELECT has no result columns and is rejected.
std::vector<FieldValue> OrderedWalk::Values(const Row& row,
                                            const std::vector<std::string>& columns) {
    std::string list;
    for (const std::string& c : columns)
        list += (list.empty() ? "" : ", ") + QuoteIdentifier(files::SystemToUtf8(c));
    Statement stmt =
        PrepareOrFail(connection_, "SELECT " + list + " FROM " + table_ + " WHERE rowid = ?1");
    sqlite3_bind_int64(stmt.get(), 1, row.rowid);
    const int rc = sqlite3_step(stmt.get());
    // The row was found by an earlier query and may have gone since; that is raised as an error,
    // so a caller cannot take it for a row of Nulls.
    if (rc == SQLITE_DONE) Fail("The current record has been deleted");
    if (rc != SQLITE_ROW) FailSqlite(connection_.Handle(), "Reading the row failed");
    std::vector<FieldValue> values;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        // The type is asked before the text is fetched, because sqlite3_column_text may convert
        // the value and the type is undefined afterwards. The byte count is read after the text,
        // so it measures the converted UTF-8 form.
        if (sqlite3_column_type(stmt.get(), i) == SQLITE_NULL) {
            values.push_back(std::nullopt);
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), i));
        values.push_back(files::Utf8ToSystem(std::string_view(
            text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt.get(), i)))));
    }
    return values;
}

// A row that is already gone is no error here: the DELETE then matches nothing and still ends in
// SQLITE_DONE.
void OrderedWalk::Remove(const Row& row) {
    Statement stmt = PrepareOrFail(connection_, "DELETE FROM " + table_ + " WHERE rowid = ?1");
    sqlite3_bind_int64(stmt.get(), 1, row.rowid);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        FailSqlite(connection_.Handle(), "Deleting the row failed");
}

}  // namespace yomitor::storage
