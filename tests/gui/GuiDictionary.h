// A real dictionary file for window tests, made by the test itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "storage/Database.h"

namespace gui {

// A dictionary file with the given (headword, entry) rows; a null entry is Null.
inline void MakeDictionary(
    const std::string& path,
    const std::vector<std::pair<std::string, yomitor::storage::FieldValue>>& rows) {
    namespace storage = yomitor::storage;
    storage::Catalog().Create(storage::ConnectionString(path));
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
    connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
    storage::Recordset table;
    table.Open("tbl00", connection, storage::adOpenStatic, storage::adLockOptimistic);
    for (const auto& [headword, entry] : rows) {
        table.AddNew();
        table.Fields("fld1").SetValue(headword);
        table.Fields("fld2").SetValue(entry);
        table.Update();
    }
    table.Close();
    connection.Close();
}

}  // namespace gui
