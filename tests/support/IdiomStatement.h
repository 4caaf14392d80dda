// The lookup's idiom statement for a word, joined piece by piece as the
// lookup joins it, for the tests that run it against the database layer.
#pragma once

#include <string>

namespace yomitor::support {

inline std::string IdiomStatementText(const std::string& w) {
    return "SELECT TOP 10 tbl00.fld1, tbl00.fld2 FROM tbl00 LEFT JOIN (SELECT tbl00.fld1, "
           "tbl00.fld2 FROM tbl00 WHERE tbl00.fld1=\"" +
           w + "\") AS Q0 ON tbl00.fld1 = Q0.fld1 WHERE ((tbl00.fld1 Like \"" + w +
           " %\") OR (tbl00.fld1 Like \"% " + w + " %\") OR (tbl00.fld1 Like \"% " + w +
           "\")) AND (Q0.fld1 Is Null) ORDER BY tbl00.fld1";
}

}  // namespace yomitor::support
