// The designed statements of the lookup's queries, written once.
#include "storage/HeadwordQuery.h"

#include <stdexcept>

namespace yomitor::storage {

bool IsHeadwordQueryWord(const std::string& text) {
    // Bytes of multi-byte characters fail too: as a signed char they fall below 'a', as an
    // unsigned one above 'z'. Capitals, spaces, quotes and % are refused alike.
    for (char byte : text)
        if (byte < 'a' || byte > 'z') return false;
    return true;
}

std::string StatementText(const HeadwordQuery& query) {
    const std::string& w = query.word;
    // An empty word passes: Prefix then asks Like "%", which matches each headword that is not
    // Null.
    if (!IsHeadwordQueryWord(w))
        throw std::invalid_argument("a headword query takes the letters a to z only, not \"" + w +
                                    "\"");
    switch (query.kind) {
        case HeadwordQueryKind::Exact:
            return "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"" + w + "\" ORDER BY fld1";
        case HeadwordQueryKind::Prefix:
            return "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like \"" + w +
                   "%\" ORDER BY fld1";
        case HeadwordQueryKind::Idioms:
            // The spaces in the patterns make w a whole word: for "run", "run out" and "long run"
            // match, "running" does not.
            return "SELECT TOP 10 tbl00.fld1, tbl00.fld2 FROM tbl00 LEFT JOIN (SELECT tbl00.fld1, "
                   "tbl00.fld2 FROM tbl00 WHERE tbl00.fld1=\"" +
                   w + "\") AS Q0 ON tbl00.fld1 = Q0.fld1 WHERE ((tbl00.fld1 Like \"" + w +
                   " %\") OR (tbl00.fld1 Like \"% " + w + " %\") OR (tbl00.fld1 Like \"% " + w +
                   "\")) AND (Q0.fld1 Is Null) ORDER BY tbl00.fld1";
    }
    // Reached only by a kind value outside the enumeration.
    throw std::invalid_argument("unknown headword query");
}

}  // namespace yomitor::storage
