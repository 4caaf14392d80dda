// Fuzz target: the text driver's reader with schema.ini. The input is one
// options byte, then the schema.ini text, "\n%%\n", and the data file
// (without the separator there is no schema.ini). The load either raises
// ComponentError and leaves the table as it was, or inserts exactly the
// rows it reports, each value Null or valid UTF-8.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzTempFolder.h"
#include "storage/Dialect.h"
#include "storage/TextDriver.h"

namespace {

using yomitor::ComponentError;
using yomitor::storage::TextImport;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Steps from lead byte to lead byte. C0, C1, F5 and above, and a stray continuation byte get
// length 0 and fail, as does a sequence that runs past n. E0 80 80 passes, since the narrower
// second-byte ranges are not looked at. When n is 0, s is never read.
bool IsValidUtf8(const unsigned char* s, int n) {
    // Only the shape SQLite needs: lead and continuation bytes agree.
    for (int i = 0; i < n;) {
        const unsigned char c = s[i];
        const int len = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        if (len == 0 || i + len > n) return false;
        for (int k = 1; k < len; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// The lambda runs on the first call only, so one in-memory database serves the whole process and
// the table has to be empty again when a run ends.
sqlite3* Db() {
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        Check(sqlite3_open(":memory:", &made) == SQLITE_OK);
        Check(sqlite3_exec(made,
                           "CREATE TABLE tbl00(fld1 TEXT COLLATE NOCASE, fld2 TEXT COLLATE NOCASE);"
                           "CREATE INDEX MyIDX ON tbl00(fld1);",
                           nullptr, nullptr, nullptr) == SQLITE_OK);
        return made;
    }();
    return db;
}

// Checks the values while it counts. The type is asked before the text is fetched, because
// sqlite3_column_text may convert a value and its type is undefined afterwards.
long long CountRows(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT fld1, fld2 FROM tbl00", -1, &stmt, nullptr) == SQLITE_OK);
    long long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int column = 0; column < 2; ++column) {
            if (sqlite3_column_type(stmt, column) == SQLITE_NULL) continue;
            Check(sqlite3_column_type(stmt, column) == SQLITE_TEXT);
            Check(
                IsValidUtf8(sqlite3_column_text(stmt, column), sqlite3_column_bytes(stmt, column)));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Bit 0 picks the code page, bits 1 and 2 the column lists: 5 (binary 101) gives CP932 and
    // case 2.
    const unsigned options = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t separator = rest.find("\n%%\n");
    if (separator == std::string_view::npos) {
        // The scratch folder is shared by the runs, so a schema.ini left by an earlier input would
        // still apply.
        yomitor::fuzz::RemoveScratchFile("schema.ini");
    } else {
        yomitor::fuzz::WriteScratchFile("schema.ini", rest.substr(0, separator));
        // Only the first separator splits the input; later ones stay in the data file.
        rest.remove_prefix(separator + 4);
    }
    yomitor::fuzz::WriteScratchFile("dict.txt", rest);
    yomitor::files::SetSystemCodePage(options & 1 ? "CP932" : "UTF-8");

    TextImport import;
    import.table = "tbl00";
    import.folder = yomitor::fuzz::ScratchFolder();
    import.fileName = "dict.txt";
    import.connect = "Text;";
    switch ((options >> 1) & 3) {
        case 0:
            import.targetColumns = {"fld1", "fld2"};
            import.sourceColumns = {"fld1", "fld2"};
            break;
        case 1:
            import.targetColumns = {"fld1", "fld2"};
            import.sourceColumns = {"F1", "F2"};
            break;
        // One source column feeds both targets, which are named in reverse table order.
        case 2:
            import.targetColumns = {"fld2", "fld1"};
            import.sourceColumns = {"fld1", "fld1"};
            break;
        default:
            import.targetColumns = {"fld1"};
            import.sourceColumns = {"F2"};
            break;
    }

    sqlite3* db = Db();
    // The format reader also runs by itself; if it refuses, the import is still tried.
    try {
        (void)yomitor::storage::ReadTextFormat(import.folder, import.fileName);
    } catch (const ComponentError&) {
    }
    // Stays -1 when the import throws, which keeps a refusal apart from a load of 0 rows.
    long long inserted = -1;
    try {
        inserted = yomitor::storage::RunTextImport(db, import);
    } catch (const ComponentError&) {
    }
    // SQLite reports 0 here while a transaction is open, and a savepoint set outside one starts
    // one.
    Check(sqlite3_get_autocommit(db));  // no savepoint left open
    const long long rows = CountRows(db);
    // The table was empty before the import, so after a refusal any row is a leftover of a partial
    // load.
    Check(inserted < 0 ? rows == 0 : rows == inserted);
    Check(sqlite3_exec(db, "DELETE FROM tbl00", nullptr, nullptr, nullptr) == SQLITE_OK);
    return 0;
}
