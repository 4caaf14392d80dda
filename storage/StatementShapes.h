// The lookup's entry queries by their shape: the same statement text again
// and again with only the word changed. Such a statement is answered by one
// prepared statement with the word bound, which returns the rows the
// statement's own translation returns, in the same order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The bound form of one of these statements (W: letters a to z):
//   SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1="W" ORDER BY fld1
//   SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like "W%" ORDER BY fld1   (W not empty)
// nullopt for every other text, which is then translated as it stands.
std::optional<BoundSelect> BindLookupStatement(std::string_view statementUtf8);

}  // namespace yomitor::storage
