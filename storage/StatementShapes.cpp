// The lookup's entry queries with their word bound.
//
// The bound forms are the statements' own walk translations (TOP n read by
// walking rows in ORDER BY order, the key as a hidden column) with the
// literal turned into a parameter. The prefix form is a range instead of
// Like: for a stem of letters a to z, Like "stem%" ignoring case holds
// exactly for the texts that, letters folded, lie in [stem, stem') where
// stem' is the stem with its last letter raised by one ('z' becomes '{'),
// which is also the index range SQLite itself uses for that Like, as long
// as the column's collation folds letters the way Like does (NOCASE). A Like
// with a bound pattern would make SQLite parse the statement again at
// every new pattern.
#include "storage/StatementShapes.h"

namespace yomitor::storage {
namespace {

constexpr const char* kExactSql =
    "SELECT fld1, fld2, fld1 AS \"yomitor$key0\" FROM tbl00 WHERE fld1 = ?1 ORDER BY fld1";
constexpr const char* kPrefixSql =
    "SELECT fld1, fld2, fld1 AS \"yomitor$key0\" FROM tbl00 WHERE fld1 >= ?1 AND fld1 < ?2 "
    "ORDER BY fld1";

}  // namespace

std::optional<BoundSelect> BindHeadwordQuery(const HeadwordQuery& query) {
    if (!IsHeadwordQueryWord(query.word)) return std::nullopt;
    if (query.kind == HeadwordQueryKind::Exact)
        return BoundSelect{kExactSql, {query.word}, 5, 1, false};
    if (query.kind == HeadwordQueryKind::Prefix && !query.word.empty()) {
        std::string upper = query.word;
        upper.back() = static_cast<char>(upper.back() + 1);
        return BoundSelect{kPrefixSql, {query.word, upper}, 5, 1, true};
    }
    return std::nullopt;
}

}  // namespace yomitor::storage
