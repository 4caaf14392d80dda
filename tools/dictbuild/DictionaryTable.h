// The dictionary source table as the text driver reads it: a header row
// "fld1,fld2", then one CSV row per entry, every field double-quoted, CR LF
// row ends, UTF-8 (stated in the folder's schema.ini).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yomitor::dictbuild {

struct DictionaryRow {
    std::string headword;   // fld1
    std::string entryText;  // fld2, lines joined by CR LF
};

// Sorts by headword with ASCII letters folded, then by the exact bytes, then
// by entry text: a total order, so the output does not depend on the order
// the rows were made in.
void SortRows(std::vector<DictionaryRow>& rows);

// A field in double quotes, inner double quotes doubled. Commas, quotes and
// line breaks inside are thereby safe.
std::string QuoteCsvField(std::string_view field);

// The whole table text: header row and the rows, each ended by CR LF.
std::string FormatTable(const std::vector<DictionaryRow>& rows);

// The schema.ini text describing each named file as UTF-8 CSV with a header.
std::string FormatSchemaIni(const std::vector<std::string>& fileNames);

// Writes the bytes to path through a temporary file in the same folder and a
// rename, so a reader never sees half a file. Raises ComponentError.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace yomitor::dictbuild
