// The rows of one table in the order a static cursor on
// "SELECT ... FROM table ORDER BY column" holds them (the column, then the
// rowid; Nulls first), reached one at a time by queries through an index on
// that column: the first and the last row, the row after or before a given
// one, and the first row in that order whose key equals a text. A cursor
// gathers every row's identity when it opens; these queries read a few
// index entries each, so a step costs the same on a table of any size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/Database.h"
#include "storage/TopCut.h"

namespace yomitor::storage {

class OrderedWalk {
  public:
    // A row of the walk: its rowid and its order column's value.
    struct Row {
        long long rowid = 0;
        KeyValue order;
    };

    // Names of the table and the order column as the program writes them.
    OrderedWalk(Connection& connection, std::string table, std::string orderColumn);

    // Whether the table has an index whose first column is the order
    // column, ascending, in the column's own collation and over every row:
    // the walk then reads only index entries. False, too, for a table or
    // column that is not there. Raises ComponentError when the schema
    // cannot be read.
    bool Indexed();

    // Each nullopt when there is no such row; a failure of the database
    // raises ComponentError.
    std::optional<Row> First();
    std::optional<Row> Last();
    std::optional<Row> After(const Row& row);
    std::optional<Row> Before(const Row& row);
    // The first row, in walk order, whose column equals the text with letter
    // case ignored, as a cursor's Find from its first row finds it.
    std::optional<Row> FirstWhereEquals(const std::string& column, const std::string& text);
    // The row's values of the columns, in the system code page.
    std::vector<FieldValue> Values(const Row& row, const std::vector<std::string>& columns);
    // Deletes the row by its rowid, as a static cursor's Delete of it does.
    // A failure of the database raises ComponentError.
    void Remove(const Row& row);

  private:
    // Runs a query of "SELECT rowid, <order> FROM table ..." with its
    // parameters; the first row's identity, or nullopt.
    std::optional<Row> RowOf(const std::string& tail, const KeyValue* order = nullptr,
                             const long long* rowid = nullptr);

    Connection& connection_;
    std::string table_;                   // quoted for SQLite
    std::string column_;                  // quoted for SQLite
    std::string tableName_, columnName_;  // UTF-8, as given
};

}  // namespace yomitor::storage
