// The dictionary source table as the text driver reads it: a header row
// "fld1,fld2", then one CSV row per entry, every field double-quoted, CR LF
// row ends, UTF-8 (stated in the folder's schema.ini).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yomitor::dictionaries {

// Where a row comes from; it decides the row's place among the rows of the
// same headword.
enum class RowOrigin : unsigned char {
    Entry,         // a dictionary's own entry
    FunctionWord,  // the function word table
    Form,          // a form row: "took → take（過去形）" and the base's entry
};

struct DictionaryRow {
    std::string headword;   // fld1
    std::string entryText;  // fld2, lines joined by CR LF
    RowOrigin origin = RowOrigin::Entry;
};

// The place of a row among those whose headwords are equal without regard
// to letter case, which the lookup finds together and shows in table order:
// 0 a function word, 1 a form row, 2 an entry of a headword without capitals
// ("it"), 3 an entry with capitals ("IT", "It").
int TieRank(const DictionaryRow& row);

// Sorts by headword with ASCII letters folded, then by TieRank, then by the
// exact headword bytes; rows equal in all three keep the order they come in
// (the builder makes a form's rows in the order of its bases, a headword's
// entries in source order). The same rows in the same order always give the
// same table.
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

}  // namespace yomitor::dictionaries
