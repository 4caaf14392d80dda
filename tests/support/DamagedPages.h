// Damage to a real database file, as a failing disk or a stray write leaves
// it: one page of a b-tree (a table or an index, by name) overwritten on
// disk with zeros or with noise.
#pragma once

#include <sqlite3.h>

#include <fstream>
#include <random>
#include <string>

namespace yomitor::support {

enum class PagePlace { Root, MiddleLeaf };
enum class PageBytes { Zeros, Noise };

// The page of the b-tree named (a table or an index) at the place: its
// root, or its middle leaf in key order; 0 when there is none. pageSize
// gets the file's page size.
inline int PageOfBtree(const std::string& path, const std::string& name, PagePlace place,
                       int& pageSize) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    const char* sql =
        place == PagePlace::Root
            ? "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
              "WHERE name = ?1"
            : "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat WHERE name = "
              "?1 AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET (SELECT count(*) / 2 FROM "
              "dbstat WHERE name = ?1 AND pagetype = 'leaf')";
    int page = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) {
            page = sqlite3_column_int(query, 0);
            pageSize = sqlite3_column_int(query, 1);
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

// Overwrites that page on disk; false when there is no such page (page 1,
// the schema's, is never taken: a file without it is no database at all).
inline bool DamagePage(const std::string& path, const std::string& name, PagePlace place,
                       PageBytes bytes) {
    int pageSize = 0;
    const int page = PageOfBtree(path, name, place, pageSize);
    if (page <= 1 || pageSize <= 0) return false;
    std::string content(static_cast<size_t>(pageSize), '\0');
    if (bytes == PageBytes::Noise) {
        std::mt19937 random(static_cast<unsigned>(page));
        for (char& c : content) c = static_cast<char>(random());
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace yomitor::support
