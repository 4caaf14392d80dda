// Free pages of a database file, from its page and free-list counts.
#include "storage/FreePages.h"

#include <sqlite3.h>

namespace yomitor::storage {
namespace {

std::optional<long long> PragmaNumber(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::optional<long long> value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

}  // namespace

std::optional<double> FreePageShare(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 1000);
    // Both counts in one read transaction, so they describe one state.
    std::optional<long long> pages, free;
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
        pages = PragmaNumber(db, "PRAGMA page_count");
        free = PragmaNumber(db, "PRAGMA freelist_count");
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    if (!pages || !free || *pages <= 0) return std::nullopt;
    return static_cast<double>(*free) / static_cast<double>(*pages);
}

}  // namespace yomitor::storage
