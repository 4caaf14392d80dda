// The lookup's three questions to a dictionary, asked in types: the rows of
// one headword, of the headwords beginning with a stem, and the idioms that
// hold a word. Each stands for one designed statement, which is what the
// designed component runs and what StatementText renders; the recordset
// answers the query through the dictionary's indexes where they hold, with
// the statement's own rows in its own order (Recordset::Open).
#pragma once

#include <string>

namespace yomitor::storage {

enum class HeadwordQueryKind {
    Exact,   // the rows whose headword is the word
    Prefix,  // the rows whose headword begins with the word
    Idioms,  // the rows whose headword holds the word among other words
};

struct HeadwordQuery {
    HeadwordQueryKind kind = HeadwordQueryKind::Exact;
    std::string word;  // letters a to z only
    bool operator==(const HeadwordQuery&) const = default;
};

// True when the text holds only the letters a to z (the empty text too): the
// statements put the word in unescaped, and this is what makes that safe.
bool IsHeadwordQueryWord(const std::string& text);

// The designed statement of the query, W standing for the word:
//   Exact   SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1="W" ORDER BY fld1
//   Prefix  SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like "W%" ORDER BY fld1
//   Idioms  SELECT TOP 10 tbl00.fld1, tbl00.fld2 FROM tbl00 LEFT JOIN (SELECT
//           tbl00.fld1, tbl00.fld2 FROM tbl00 WHERE tbl00.fld1="W") AS Q0 ON
//           tbl00.fld1 = Q0.fld1 WHERE ((tbl00.fld1 Like "W %") OR (tbl00.fld1
//           Like "% W %") OR (tbl00.fld1 Like "% W")) AND (Q0.fld1 Is Null)
//           ORDER BY tbl00.fld1
// std::invalid_argument when the word holds anything but a to z.
std::string StatementText(const HeadwordQuery& query);

}  // namespace yomitor::storage
