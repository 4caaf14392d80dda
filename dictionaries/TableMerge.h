// The merge of users' rows into a dictionary source table. The built-in
// table's rows are copied byte for byte and keep their order; the users'
// rows of a headword (compared with ASCII letters folded, as the lookup
// compares) come right after the built-in rows of that headword, or right
// before them for dictionaries placed first. This is a merge, not a sort of
// the whole: rows of one headword keep the order they have in their own
// table, so the order the lookup shows them in is the built-in table's,
// then the users'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/DictionaryTable.h"

namespace yomitor::dictionaries {

struct TableRecord {
    std::string key;         // the headword (fld1) with ASCII letters folded
    std::string_view bytes;  // the record as written, line end included when there is one
};

// The records of a table in the text driver's CSV form, the header left
// out (and given in *header when asked for) and blank lines dropped. Raises
// ComponentError naming `name` when the header's first two columns are not
// fld1 and fld2, or a quote is never closed.
std::vector<TableRecord> SplitTableRecords(std::string_view table, const std::string& name,
                                           std::string_view* header = nullptr);

// The built-in table with the rows merged in: per headword, the `first`
// rows, the built-in rows, the `after` rows, each in its own order (the
// user rows of several dictionaries are given concatenated in the order the
// dictionaries were added). Deterministic. The built-in table is taken as
// written, sorted by folded headword; one that is not is first sorted
// stably, which keeps the order of the rows of each headword.
std::string MergeTable(std::string_view builtIn, const std::vector<DictionaryRow>& first,
                       const std::vector<DictionaryRow>& after, const std::string& name);

// The table text of rows alone, header included: what MergeTable writes
// when there is no built-in table.
inline constexpr std::string_view kEmptyTable = "fld1,fld2\r\n";

}  // namespace yomitor::dictionaries
