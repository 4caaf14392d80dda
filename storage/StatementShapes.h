// The lookup's entry queries answered by one prepared statement each with
// the word bound, which returns the rows the designed statement's own
// translation returns, in the same order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/HeadwordQuery.h"

namespace yomitor::storage {

struct BoundSelect {
    std::string sql;                  // SQLite SQL with ?1, ?2, ...
    std::vector<std::string> values;  // for ?1, ?2, ... (UTF-8 texts)
    long long topCount = 0;           // TOP n of the statement
    int keyCount = 0;                 // hidden ORDER BY key columns at the end of each row
    // The bound form holds only while fld1 compares without regard to case
    // (the range stands for a Like that ignores case), as the rebuild's
    // tables do; on any other table the statement runs as it stands.
    bool needsNoCase = false;
};

// The bound form of an Exact query (any word, the empty one too) and of a
// Prefix query of a word that is not empty; nullopt for the others, which
// run as their statement stands (a Prefix of nothing asks for every row).
std::optional<BoundSelect> BindHeadwordQuery(const HeadwordQuery& query);

}  // namespace yomitor::storage
