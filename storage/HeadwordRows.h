// The dictionary rows of a few headwords at once, asked with bound values:
// the context step's one statement per click for the phrases around a
// clicked word, the base form its result lacks and the name it may be.
// Headwords may hold spaces and any bytes; a value never changes what the
// statement does.
#pragma once

#include <string>
#include <vector>

#include "storage/Database.h"

namespace yomitor::storage {

struct HeadwordRow {
    std::string headword;   // fld1, as stored
    std::string entryText;  // fld2
};

// The rows of tbl00 whose headword equals one of the given texts (letter
// case aside, as the table compares), ordered by headword and then as the
// table holds them; rows with a Null field are left out. Texts in the
// system code page. At most kMaxHeadwordsAsked texts. Raises ComponentError
// when the statement fails.
std::vector<HeadwordRow> RowsOfHeadwords(Connection& connection,
                                         const std::vector<std::string>& headwords);

inline constexpr size_t kMaxHeadwordsAsked = 256;

}  // namespace yomitor::storage
