// Recognising the lookup's entry queries and binding their word.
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

constexpr std::string_view kExactHead = "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"";
constexpr std::string_view kExactTail = "\" ORDER BY fld1";
constexpr std::string_view kPrefixHead = "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like \"";
constexpr std::string_view kPrefixTail = "%\" ORDER BY fld1";

constexpr const char* kExactSql =
    "SELECT fld1, fld2, fld1 AS \"yomitor$key0\" FROM tbl00 WHERE fld1 = ?1 ORDER BY fld1";
constexpr const char* kPrefixSql =
    "SELECT fld1, fld2, fld1 AS \"yomitor$key0\" FROM tbl00 WHERE fld1 >= ?1 AND fld1 < ?2 "
    "ORDER BY fld1";

bool IsLetters(std::string_view text) {
    for (char c : text)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// The text between head and tail when the statement is exactly head, the
// text and tail; nullopt otherwise.
std::optional<std::string_view> Between(std::string_view statement, std::string_view head,
                                        std::string_view tail) {
    if (statement.size() < head.size() + tail.size()) return std::nullopt;
    if (!statement.starts_with(head) || !statement.ends_with(tail)) return std::nullopt;
    return statement.substr(head.size(), statement.size() - head.size() - tail.size());
}

}  // namespace

std::optional<BoundSelect> BindLookupStatement(std::string_view statementUtf8) {
    if (const auto word = Between(statementUtf8, kExactHead, kExactTail);
        word && IsLetters(*word)) {
        return BoundSelect{kExactSql, {std::string(*word)}, 5, 1, false};
    }
    if (const auto stem = Between(statementUtf8, kPrefixHead, kPrefixTail);
        stem && !stem->empty() && IsLetters(*stem)) {
        std::string upper(*stem);
        upper.back() = static_cast<char>(upper.back() + 1);
        return BoundSelect{kPrefixSql, {std::string(*stem), upper}, 5, 1, true};
    }
    return std::nullopt;
}

}  // namespace yomitor::storage
