// Small dictionary files made by the tests themselves, as the rebuild makes
// them: table tbl00 with fld1 String and fld2 Memo, index MyIDX on fld1.
#pragma once

#include <string>
#include <vector>

#include "storage/Database.h"

namespace yomitor::support {

struct DictionaryRow {
    storage::FieldValue headword;   // nullopt: Null
    storage::FieldValue entryText;  // nullopt: Null
};

// Creates a dictionary file at path holding the rows in order, so that two
// files made from the same rows hold them under the same rowids.
inline void MakeDictionary(const std::string& path, const std::vector<DictionaryRow>& rows) {
    storage::Catalog().Create(storage::ConnectionString(path));
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
    connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
    connection.BeginTrans();
    for (const DictionaryRow& row : rows)
        connection.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (?, ?)",
                           {row.headword, row.entryText});
    connection.CommitTrans();
    connection.Close();
}

// Rows whose entry text is "<headword> entry".
inline std::vector<DictionaryRow> RowsFor(const std::vector<std::string>& headwords) {
    std::vector<DictionaryRow> rows;
    for (const std::string& headword : headwords) rows.push_back({headword, headword + " entry"});
    return rows;
}

// Creates a database file with no table at all.
inline void MakeEmptyDatabase(const std::string& path) {
    storage::Catalog().Create(storage::ConnectionString(path));
}

}  // namespace yomitor::support
