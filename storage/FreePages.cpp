// Free pages of a database file, from its page and free-list counts.
#include "storage/FreePages.h"

#include <sqlite3.h>

#include "files/ComponentError.h"
#include "storage/SqliteSupport.h"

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
    // Both counts in one read transaction, so they describe one state. The
    // handle is a read-only one of its own (a connection would play a hot
    // journal back into the file), so the guard is the handle's savepoint.
    std::optional<double> share;
    try {
        Savepoint unit(db, "yomitor_free_pages", "Could not read the page counts",
                       "Could not read the page counts");
        const std::optional<long long> pages = PragmaNumber(db, "PRAGMA page_count");
        const std::optional<long long> free = PragmaNumber(db, "PRAGMA freelist_count");
        unit.Commit();
        if (pages && free && *pages > 0)
            share = static_cast<double>(*free) / static_cast<double>(*pages);
    } catch (const ComponentError&) {
        // No one state to count: unknown.
    }
    sqlite3_close_v2(db);
    return share;
}

}  // namespace yomitor::storage
