// Test helpers for the lookup: temporary folders and dictionary files.
#include "DictionaryFixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "storage/Database.h"

namespace yomitor::lookup::testing {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "yomitor-lookup-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void MakeDictionary(const std::string& path, const std::vector<Row>& rows) {
    storage::Catalog().Create(storage::ConnectionString(path));
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
    connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
    storage::Recordset recordset;
    recordset.Open("tbl00", connection, storage::adOpenStatic, storage::adLockOptimistic);
    for (const Row& row : rows) {
        recordset.AddNew();
        recordset.Fields("fld1").SetValue(row.headword);
        recordset.Fields("fld2").SetValue(row.entryText);
        recordset.Update();
    }
    recordset.Close();
    connection.Close();
}

std::vector<Row> RowsFor(const std::vector<std::string>& headwords) {
    std::vector<Row> rows;
    for (const std::string& headword : headwords) rows.push_back({headword, headword + " entry"});
    return rows;
}

void MakeEmptyDatabase(const std::string& path) {
    storage::Catalog().Create(storage::ConnectionString(path));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace yomitor::lookup::testing
