// A word index of a dictionary's headwords, for the lookup's idiom query
// (HeadwordQueryKind::Idioms): which rows hold a word as one of several words separated by
// spaces. The statement's Like patterns ("w %", "% w %", "% w") cannot use
// the headword index and read every row; the word index answers the same
// question from a handful of index entries.
//
// The index lives in the dictionary file beside tbl00: a table of
// (word, ordinal, rowid) entries, the ordinal being the row's place in the
// statement's order (headword without regard to case, then rowid, the order
// of the headword index MyIDX), and a state row. Triggers on tbl00 mark the
// index out of date at any later change of the rows, and the state keeps
// the schema version it was built for, so a changed schema (an index
// dropped, VACUUM renumbering rows) is noticed too. An index that is absent
// or out of date is not used: the statement then runs as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace yomitor::storage {

class Connection;
class StatementCache;

// Builds (or builds anew) the word index of the dictionary open on the
// connection, in one savepoint: on any failure nothing of it is left and
// false is returned. The connection must not be inside a read-only use.
bool BuildIdiomIndex(Connection& connection);

// The idiom statement's result for the word, read through the word index:
// the columns (fld1, fld2) and the rows in the statement's order, TOP 10
// with the rows tied to the tenth, UTF-8 texts (nullopt for Null).
struct IdiomRows {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
};
// nullopt when the file holds no current word index; failures of the
// database while reading the index raise ComponentError.
std::optional<IdiomRows> ReadIdiomRows(sqlite3* db, StatementCache& statements,
                                       std::string_view word);

}  // namespace yomitor::storage
