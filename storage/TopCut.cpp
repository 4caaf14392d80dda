// TOP n with ties by walking an ordered statement and comparing its keys.
#include "storage/TopCut.h"

#include <cassert>
#include <string_view>

namespace yomitor::storage {
namespace {

std::string_view WithoutTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

KeyValue KeyValue::Of(sqlite3_stmt* stmt, int column) {
    KeyValue v;
    // The type is read first: sqlite3_column_text and its kin may convert the value, after which
    // its type is undefined.
    v.type = sqlite3_column_type(stmt, column);
    if (v.type == SQLITE_INTEGER) v.integer = sqlite3_column_int64(stmt, column);
    if (v.type == SQLITE_FLOAT) v.real = sqlite3_column_double(stmt, column);
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
        const void* data = v.type == SQLITE_TEXT
                               ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                               : sqlite3_column_blob(stmt, column);
        // Asked after the text or blob call, which may convert the value and so change its length.
        // A zero-length blob gives null data, and bytes stays empty.
        const int size = sqlite3_column_bytes(stmt, column);
        if (data) v.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    }
    return v;
}

bool SameKey(const KeyValue& a, const KeyValue& b, KeyCollation collation) {
    const bool aNumber = a.type == SQLITE_INTEGER || a.type == SQLITE_FLOAT;
    const bool bNumber = b.type == SQLITE_INTEGER || b.type == SQLITE_FLOAT;
    // Integers and reals count as one kind, so 2 ties with 2.0. Two integers are compared as
    // integers, since a double cannot tell all of those above 2^53 apart.
    if (aNumber && bNumber) {
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) return a.integer == b.integer;
        const double x = a.type == SQLITE_INTEGER ? static_cast<double>(a.integer) : a.real;
        const double y = b.type == SQLITE_INTEGER ? static_cast<double>(b.integer) : b.real;
        return x == y;
    }
    // The text '1' and the number 1 are different keys, but two Nulls are the same one, unlike
    // under SQL's = operator.
    if (a.type != b.type) return false;
    if (a.type == SQLITE_NULL) return true;
    if (a.type == SQLITE_BLOB || collation == KeyCollation::Binary) return a.bytes == b.bytes;
    if (collation == KeyCollation::RTrim)
        return WithoutTrailingSpaces(a.bytes) == WithoutTrailingSpaces(b.bytes);
    // The lengths must match first, as only a's length is passed on. The comparison folds ASCII
    // letters only, like NOCASE.
    return a.bytes.size() == b.bytes.size() &&
           sqlite3_strnicmp(a.bytes.data(), b.bytes.data(), static_cast<int>(a.bytes.size())) == 0;
}

std::optional<std::vector<KeyCollation>> KeyCollations(sqlite3* db, sqlite3_stmt* stmt,
                                                       int keyCount) {
    std::vector<KeyCollation> collations;
    // The keys are the last columns: with three columns and one key, first is 2.
    const int first = sqlite3_column_count(stmt) - keyCount;
    if (first < 0) return std::nullopt;
    for (int i = first; i < first + keyCount; ++i) {
        const char* schema = sqlite3_column_database_name(stmt, i);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* column = sqlite3_column_origin_name(stmt, i);
        // SQLite names no origin for an expression, so its collation cannot be looked up and the
        // result is nullopt.
        if (!schema || !table || !column) return std::nullopt;
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db, schema, table, column, nullptr, &collation, nullptr,
                                          nullptr, nullptr) != SQLITE_OK ||
            !collation)
            return std::nullopt;
        // SameKey can compare under these three only; an application's own collation gives
        // nullopt.
        if (sqlite3_stricmp(collation, "BINARY") == 0)
            collations.push_back(KeyCollation::Binary);
        else if (sqlite3_stricmp(collation, "NOCASE") == 0)
            collations.push_back(KeyCollation::NoCase);
        else if (sqlite3_stricmp(collation, "RTRIM") == 0)
            collations.push_back(KeyCollation::RTrim);
        else
            return std::nullopt;
    }
    return collations;
}

int TopCut::Step(sqlite3_stmt* stmt) {
    assert(stmt);  // the statement this cut was made for, prepared
    // Stepping a reset statement would start it over, so once cut it keeps answering done.
    if (cut_) return SQLITE_DONE;
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW || count_ < 0) return rc;
    ++stepped_;
    if (stepped_ < count_) return rc;
    const int first = sqlite3_column_count(stmt) - static_cast<int>(collations_.size());
    // TOP 2 over the keys a, b, b, c: row two stores b, row three equals it and is returned, row
    // four differs and ends the result after three rows.
    if (stepped_ == count_) {
        nthKeys_.clear();
        for (size_t k = 0; k < collations_.size(); ++k)
            nthKeys_.push_back(KeyValue::Of(stmt, first + static_cast<int>(k)));
        return rc;
    }
    // TOP 0 has stored no keys: tied starts out false, so the first row is cut and nthKeys_ is not
    // read.
    bool tied = count_ > 0;
    for (size_t k = 0; tied && k < collations_.size(); ++k)
        tied =
            SameKey(KeyValue::Of(stmt, first + static_cast<int>(k)), nthKeys_[k], collations_[k]);
    if (tied) return rc;
    cut_ = true;
    sqlite3_reset(stmt);  // holds no read lock past the result
    return SQLITE_DONE;
}

}  // namespace yomitor::storage
