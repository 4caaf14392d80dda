// The engine's TOP n read by walking: the first n rows of an ordered
// statement, then the rows whose ORDER BY keys equal the n-th row's, and no
// further row is stepped. The keys are compared as SQLite sorts them.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace yomitor::storage {

// How a key column's texts compare: its collation (the ORDER BY sorts by it).
enum class KeyCollation { Binary, NoCase, RTrim };

// One ORDER BY key of a row, copied out of the statement.
struct KeyValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;  // TEXT or BLOB

    static KeyValue Of(sqlite3_stmt* stmt, int column);
};

// Whether two keys are peers in an ORDER BY, as SQLite sorts them: Nulls tie
// with each other, numbers by value, texts by the collation (NOCASE folds
// ASCII letters only), blobs by their bytes; different kinds never tie.
bool SameKey(const KeyValue& a, const KeyValue& b, KeyCollation collation);

// The collations of a walk's hidden key columns (the last keyCount columns),
// from the table columns they come from; nullopt when one is not a table
// column or has a collation of another kind.
std::optional<std::vector<KeyCollation>> KeyCollations(sqlite3* db, sqlite3_stmt* stmt,
                                                       int keyCount);

// Steps a statement of a TOP walk (or any statement, with no cut): keeps
// the first n rows, then the rows whose keys equal the n-th row's, and ends
// the statement at the first row after them.
class TopCut {
  public:
    TopCut() = default;
    TopCut(long long count, std::vector<KeyCollation> collations)
        : count_(count), collations_(std::move(collations)) {}

    // SQLITE_ROW for a row of the result, SQLITE_DONE past the last one, or
    // the error of the step.
    int Step(sqlite3_stmt* stmt);
    // The statement runs again from its first row.
    void Restart() {
        stepped_ = 0;
        cut_ = false;
        nthKeys_.clear();
    }

  private:
    long long count_ = -1;  // -1: every row
    std::vector<KeyCollation> collations_;
    long long stepped_ = 0;
    bool cut_ = false;
    std::vector<KeyValue> nthKeys_;
};

}  // namespace yomitor::storage
