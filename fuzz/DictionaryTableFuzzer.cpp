// Fuzz target: the dictionary source table written by the builder and read
// back by the text driver, as the rebuild does. Any rows of UTF-8 text
// without NUL bytes come back the same, in the same order; the sort is
// stable and keeps ties in the order they come in.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dictionaries/DictionaryTable.h"
#include "files/CodePage.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzTempFolder.h"
#include "storage/Dialect.h"
#include "storage/TextDriver.h"

namespace {

using namespace yomitor::dictionaries;
using yomitor::fuzz::Check;
using yomitor::fuzz::IsValidUtf8;

sqlite3* Db() {
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        Check(sqlite3_open(":memory:", &made) == SQLITE_OK);
        Check(sqlite3_exec(made,
                           "CREATE TABLE tbl00(fld1 TEXT COLLATE NOCASE, fld2 TEXT COLLATE NOCASE)",
                           nullptr, nullptr, nullptr) == SQLITE_OK);
        return made;
    }();
    return db;
}

std::vector<DictionaryRow> ReadBack(sqlite3* db) {
    std::vector<DictionaryRow> rows;
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT fld1, fld2 FROM tbl00 ORDER BY rowid", -1, &stmt,
                             nullptr) == SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Check(sqlite3_column_type(stmt, 0) == SQLITE_TEXT &&
              sqlite3_column_type(stmt, 1) == SQLITE_TEXT);
        rows.push_back({std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, 0))),
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, 1)))});
    }
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    // The schema.ini says UTF-8; the system code page must not matter.
    yomitor::files::SetSystemCodePage(provider.ConsumeBool() ? "CP932" : "UTF-8");
    std::vector<DictionaryRow> rows;
    while (provider.remaining_bytes() > 0 && rows.size() < 64) {
        DictionaryRow row;
        row.headword = provider.ConsumeRandomLengthString(64);
        row.entryText = provider.ConsumeRandomLengthString(512);
        const bool text = IsValidUtf8(row.headword) && IsValidUtf8(row.entryText) &&
                          row.headword.find('\0') == std::string::npos &&
                          row.entryText.find('\0') == std::string::npos;
        if (text) rows.push_back(std::move(row));
    }
    std::vector<DictionaryRow> sorted = rows;
    SortRows(sorted);
    Check(sorted.size() == rows.size());
    auto same = [](const DictionaryRow& a, const DictionaryRow& b) {
        return a.headword == b.headword && a.entryText == b.entryText;
    };
    // Sorting again changes nothing; two neighbours swapped go back unless
    // they tie (the same headword bytes and rank), which keep the order they
    // come in.
    std::vector<DictionaryRow> again = sorted;
    SortRows(again);
    for (size_t i = 0; i < sorted.size(); ++i) Check(same(again[i], sorted[i]));
    for (size_t i = 1; i < sorted.size(); ++i) {
        std::vector<DictionaryRow> pair = {sorted[i], sorted[i - 1]};
        SortRows(pair);
        const bool tie = sorted[i].headword == sorted[i - 1].headword &&
                         TieRank(sorted[i]) == TieRank(sorted[i - 1]);
        Check(same(pair[0], tie ? sorted[i] : sorted[i - 1]));
    }

    const std::string folder = yomitor::fuzz::ScratchFolder();
    WriteFileReplacing(folder + "/schema.ini", FormatSchemaIni({"dict.txt"}));
    WriteFileReplacing(folder + "/dict.txt", FormatTable(sorted));

    yomitor::storage::TextImport import;
    import.table = "tbl00";
    import.targetColumns = {"fld1", "fld2"};
    import.sourceColumns = {"fld1", "fld2"};
    import.folder = folder;
    import.fileName = "dict.txt";
    import.connect = "Text;";
    sqlite3* db = Db();
    const long long inserted =
        yomitor::storage::RunTextImport(db, import);  // any failure is a finding
    const auto back = ReadBack(db);
    Check(sqlite3_exec(db, "DELETE FROM tbl00", nullptr, nullptr, nullptr) == SQLITE_OK);
    Check(inserted == static_cast<long long>(sorted.size()) && back.size() == sorted.size());
    for (size_t i = 0; i < back.size(); ++i)
        Check(back[i].headword == sorted[i].headword && back[i].entryText == sorted[i].entryText);
    return 0;
}
