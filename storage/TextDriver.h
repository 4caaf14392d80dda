// The engine's text driver: a delimited text file read as a table, for
// INSERT INTO t (cols) SELECT ... FROM name#txt IN "folder" "Text;".
//
// Default format: the first row names the columns; fields are separated by
// commas and may be enclosed in double quotes (a quoted field may hold the
// delimiter, doubled quotes and line breaks); lines end in CR LF or LF; the
// character set is the system code page. A section [name.txt] in
// folder/schema.ini may set ColNameHeader=True|False, Format=CSVDelimited|
// TabDelimited|Delimited(x), CharacterSet=ANSI|OEM|UTF-8|<code page number>
// and Col1=name ... for files without a header row.
//
// Field values: an empty unquoted field is Null, a quoted "" the empty text.
// Blank lines are skipped. A row shorter than the header gives Null for the
// columns it lacks; further fields are ignored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "storage/Dialect.h"

struct sqlite3;

namespace yomitor::storage {

struct TextFormat {
    bool header = true;
    char delimiter = ',';
    std::string characterSet;          // iconv name; empty means the system code page
    std::vector<std::string> columns;  // Col1=..., Col2=..., used without a header row
};

// The format of folder/fileName: the defaults, or the file's schema.ini
// section. Raises ComponentError for a value it does not know.
TextFormat ReadTextFormat(const std::string& folder, const std::string& fileName);

// How far the text import running on this thread has come: rows inserted
// and bytes of the file read, out of its size.
struct TextImportProgress {
    long long rows = 0;
    long long bytesRead = 0;
    long long fileBytes = 0;
};
using TextImportObserver = std::function<void(const TextImportProgress&)>;

// While it lives, the imports run on this thread report to the observer: once
// when the rows start, every few thousand rows, and once when all are in.
// Scopes nest (the outer observer comes back). An exception thrown by the
// observer ends the import like any other failure, so it should not throw.
class ScopedTextImportObserver {
  public:
    explicit ScopedTextImportObserver(TextImportObserver observer);
    ~ScopedTextImportObserver();
    ScopedTextImportObserver(const ScopedTextImportObserver&) = delete;
    ScopedTextImportObserver& operator=(const ScopedTextImportObserver&) = delete;

  private:
    TextImportObserver outer_;
};

// Streams the file into the table through one prepared INSERT inside one
// savepoint: on any failure (missing file or column, malformed quoting, bytes
// that are not text in the file's character set) nothing is inserted and
// ComponentError is raised. Returns the number of rows inserted.
long long RunTextImport(sqlite3* db, const TextImport& import);

}  // namespace yomitor::storage
