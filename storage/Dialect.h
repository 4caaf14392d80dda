// The engine dialect the program speaks, translated to SQLite SQL.
//
// Accepted: SELECT (TOP n with ties, Like with %, double-quoted text
// literals, [bracketed] names, LEFT JOIN of a bracketed sub-select AS name,
// Is Null), INSERT (VALUES, SELECT, or SELECT from a text file through the
// text driver), UPDATE, DELETE [*] FROM, CREATE TABLE with String / Text /
// Memo / Date / Integer / Long / Double columns, CREATE [UNIQUE] INDEX,
// ALTER TABLE ... ADD [CONSTRAINT name] PRIMARY KEY (cols),
// ALTER TABLE ... ADD [COLUMN] col type, DROP TABLE, DROP INDEX i ON t.
// Anything else raises ComponentError instead of running as something else.
//
// Input and output are UTF-8; the caller converts from the system code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::storage {

// A text literal of the dialect: the text between two quotes (double quotes
// for a statement's literal, single quotes for a Find criterion's), every
// such quote inside it doubled, so that no byte of the text can end the
// literal or change the statement.
std::string QuotedLiteral(std::string_view text, char quote = '"');

// The hidden column the TOP translation adds; the recordset does not show it.
inline constexpr const char* kRankColumn = "yomitor$rank";
// Every hidden column's name starts so; the recordset shows none of them.
inline constexpr const char* kHiddenColumnPrefix = "yomitor$";

// INSERT INTO table (cols) SELECT src.col, ... FROM name#txt IN "folder" "Text;"
struct TextImport {
    std::string table;                       // target table
    std::vector<std::string> targetColumns;  // in statement order
    std::vector<std::string> sourceColumns;  // same length: column names in the file
    std::string folder;                      // as written, no trailing delimiter needed
    std::string fileName;                    // name + ".txt"
    std::string connect;                     // "Text;..." as written
};

struct TranslatedStatement {
    // SQLite statements to run in order, as one unit. Empty for a text import.
    std::vector<std::string> sql;
    std::optional<TextImport> textImport;
    // Queries run before sql: a row from one fails the statement with its message.
    struct Guard {
        std::string query;
        std::string message;
    };
    std::vector<Guard> guards;
    bool isSelect = false;

    // For a SELECT TOP n ... ORDER BY of column names: the same rows in
    // order without the ranking, each with its ORDER BY keys as hidden
    // columns at the end of the row. A reader that keeps the first n rows,
    // then every following row whose keys equal the n-th row's, and stops
    // at the first that differs, gets exactly the rows of sql[0] while
    // reading only those rows (the ranking reads every matching row first).
    // Comparing the keys is the reader's work, by each key column's
    // collation; a reader that cannot do so runs sql[0] instead.
    struct TopWalk {
        std::string sql;
        long long count = 0;  // n
        int keyCount = 0;     // hidden key columns at the end of each row
    };
    std::optional<TopWalk> topWalk;
};

// Translates one statement. Raises ComponentError for a statement outside the
// dialect, an unterminated literal or name, or more than one statement.
TranslatedStatement TranslateStatement(std::string_view dialect);

// A SELECT on one table without TOP, DISTINCT, grouping or aggregates: the
// rows are rows of that table, so a static cursor can keep their rowids and
// read, delete and add rows of the table itself.
struct SimpleSelect {
    std::string table;       // SQLite-quoted table name
    std::string columns;     // translated select list ("*" allowed)
    std::string rowidQuery;  // SELECT rowid FROM table [WHERE ...] ORDER BY ...
};

// The simple form of a SELECT, or nullopt when the statement is not one.
// Raises ComponentError like TranslateStatement for malformed input.
std::optional<SimpleSelect> AnalyseSimpleSelect(std::string_view dialect);

// Quotes a name for SQLite: "name" with inner double quotes doubled.
std::string QuoteIdentifier(std::string_view name);
// A SQLite text literal: 'text' with inner single quotes doubled.
std::string QuoteLiteral(std::string_view text);

}  // namespace yomitor::storage
