// Translation of the engine dialect to SQLite SQL: a tokenizer, then a few
// statement-level rewrites (TOP with ties, column types, primary keys added
// later, the text driver's INSERT ... SELECT ... IN "folder" "Text;").
#include "storage/Dialect.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "files/AsciiText.h"
#include "files/ComponentError.h"

namespace yomitor::storage {

// Doubles each `quote` inside the text and puts one at either end, so ab"c with quote " becomes
// "ab""c". This is the form ReadDelimited undoes for text literals, where a doubled closing
// character stands for one.
std::string QuotedLiteral(std::string_view text, char quote) {
    std::string literal(1, quote);
    for (char c : text) {
        literal += c;
        if (c == quote) literal += quote;
    }
    literal += quote;
    return literal;
}
namespace {

// Word is an unbracketed run, keyword or name alike, and Name is what stood in [brackets]. The
// split matters because IsWord matches Word tokens alone: [Order] can be a column while Order
// opens a clause. Text covers both quote styles, since double quotes mark a text literal in the
// dialect and not a name.
enum class TokenKind { Word, Name, Text, Number, Symbol, Param };

// The delimiters are gone from `text`, so `kind` alone tells the name [a] from the literal "a".
// Tokens own their text and do not point into the statement string.
struct Token {
    TokenKind kind;
    std::string text;  // Word: as written; Name: without brackets; Text: the value
};

using Tokens = std::vector<Token>;

// Being [[noreturn]], it can close functions such as MatchingParen, ColumnType and Translate,
// which have no return value left to give once nothing has matched.
[[noreturn]] void Fail(const std::string& message) {
    throw ComponentError("Syntax error in statement: " + message);
}

// Bytes from 0x80 up count as letters, so UTF-8 names stay whole without being decoded. '#' and
// '$' may continue a word but not start one, which lets the text driver's songs#txt arrive as a
// single Word.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordPart(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c >= 0x80;
}

// Reads a literal or name that ends at `close`; a doubled `close` stands for
// one such character (both for "..." and '...'; brackets do not nest).
std::string ReadDelimited(std::string_view s, size_t& i, char close, bool doubling,
                          const char* what) {
    std::string value;
    // On entry `i` stands on the opening delimiter; on return it stands just past the closing one,
    // so Tokenize can carry on from there.
    ++i;
    while (true) {
        if (i >= s.size()) Fail(std::string("unterminated ") + what);
        const char c = s[i];
        if (c == close) {
            // The pair has to be tested before the single closing character is taken as the end:
            // in 'it''s' the first inner quote would otherwise finish the literal at "it".
            if (doubling && i + 1 < s.size() && s[i + 1] == close) {
                value += close;
                i += 2;
                continue;
            }
            ++i;
            return value;
        }
        value += c;
        ++i;
    }
}

// Cuts the whole statement into tokens before any rewriting, so the later steps never mistake text
// inside a literal for SQL. What it returns holds at least one token, which is why Translate and
// AnalyseSimpleSelect read t[0] without a check.
Tokens Tokenize(std::string_view s) {
    Tokens tokens;
    size_t i = 0;
    while (i < s.size()) {
        // The <cctype> functions are undefined for negative values, which a plain char may hold
        // for non-ASCII bytes, hence the conversion to unsigned char here and in the loops below.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '"') {
            tokens.push_back({TokenKind::Text, ReadDelimited(s, i, '"', true, "text literal")});
        } else if (c == '\'') {
            tokens.push_back({TokenKind::Text, ReadDelimited(s, i, '\'', true, "text literal")});
        } else if (c == '[') {
            std::string name = ReadDelimited(s, i, ']', false, "bracketed name");
            if (name.empty()) Fail("empty bracketed name");
            tokens.push_back({TokenKind::Name, name});
        } else if (IsWordStart(c)) {
            size_t start = i;
            while (i < s.size() && IsWordPart(static_cast<unsigned char>(s[i]))) ++i;
            tokens.push_back({TokenKind::Word, std::string(s.substr(start, i - start))});
        } else if (std::isdigit(c)) {
            size_t start = i;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'))
                ++i;
            // A letter or '_' straight after the digits is refused and not split into a second
            // token: 12ab would otherwise read as the number 12 followed by a name. Exponents such
            // as 1e5 fall under the same rule.
            if (i < s.size() && IsWordStart(static_cast<unsigned char>(s[i])))
                Fail("malformed number near \"" + std::string(s.substr(start, i - start + 1)) +
                     "\"");
            tokens.push_back({TokenKind::Number, std::string(s.substr(start, i - start))});
        } else if (c == '?') {
            tokens.push_back({TokenKind::Param, "?"});
            ++i;
        } else if (c == '<' || c == '>') {
            std::string op(1, static_cast<char>(c));
            // Joins <=, >= and <> into one symbol. Emitted as two tokens they would be parted by a
            // space, and SQLite would not read them as one operator.
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>')))
                op += s[i + 1];
            tokens.push_back({TokenKind::Symbol, op});
            i += op.size();
        } else if (std::string_view("=(),.*+-/&;").find(static_cast<char>(c)) !=
                   std::string_view::npos) {
            tokens.push_back({TokenKind::Symbol, std::string(1, static_cast<char>(c))});
            ++i;
        } else {
            Fail("unexpected character '" + std::string(1, static_cast<char>(c)) + "'");
        }
    }
    // One statement only; a single ';' may end it.
    if (!tokens.empty() && tokens.back().kind == TokenKind::Symbol && tokens.back().text == ";")
        tokens.pop_back();
    // Runs after one trailing ';' has been removed, so any that is left separates statements or is
    // a second terminator. The empty check comes last because a lone ';' becomes empty only by
    // that removal.
    for (const Token& t : tokens)
        if (t.kind == TokenKind::Symbol && t.text == ";") Fail("more than one statement");
    if (tokens.empty()) Fail("empty statement");
    return tokens;
}

// Folds the token but not `upperWord`, so callers must pass upper case. A bracketed name does not
// match, whatever its text.
bool IsWord(const Token& t, std::string_view upperWord) {
    return t.kind == TokenKind::Word && files::AsciiUpper(t.text) == upperWord;
}
bool IsSymbol(const Token& t, std::string_view symbol) {
    return t.kind == TokenKind::Symbol && t.text == symbol;
}
// An unbracketed keyword passes too, as the tokenizer does not tell keywords from names. Callers
// that must keep keywords out test for them separately, as TopWalkOf does with ASC and DESC.
bool IsName(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::Name; }

// Words SQLite knows and the dialect does not: they would make a statement
// do something other than what the dialect says, so they are refused.
bool IsForeignWord(const Token& t) {
    // A bracketed name is let through, so a column can still be called [Limit]; EmitToken quotes
    // it, and SQLite then reads it as a name.
    if (t.kind != TokenKind::Word) return false;
    static const char* const kForeign[] = {"LIMIT",  "OFFSET", "PRAGMA",  "ATTACH",    "DETACH",
                                           "VACUUM", "GLOB",   "REGEXP",  "MATCH",     "COLLATE",
                                           "WITH",   "ESCAPE", "INDEXED", "RETURNING", "REINDEX"};
    const std::string u = files::AsciiUpper(t.text);
    return std::any_of(std::begin(kForeign), std::end(kForeign),
                       [&](const char* w) { return u == w; });
}

// Decides whether a Word can go out unquoted. Words with '#', '$' or non-ASCII bytes fail here and
// are quoted by EmitToken; keywords pass and so keep their meaning.
bool IsPlainIdentifier(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Appends a piece of SQL, spaced like hand-written SQL.
void Append(std::string& out, const std::string& piece) {
    if (piece.empty()) return;
    // Keeps T.Name and f(a, b) in their usual shape. Other neighbours get a space, which also
    // matters for meaning: two minus tokens come out as "- -" and not as "--", which SQLite would
    // take for the start of a comment.
    const bool noSpaceBefore = piece == "," || piece == ")" || piece == ".";
    const bool noSpaceAfterPrevious = !out.empty() && (out.back() == '(' || out.back() == '.');
    if (!out.empty() && out.back() != ' ' && !noSpaceBefore && !noSpaceAfterPrevious) out += ' ';
    out += piece;
}

// `open` must point at a "(". The search stays below `end` and raises if the bracket is not closed
// there, so callers get a valid index and need not test for failure.
size_t MatchingParen(const Tokens& t, size_t open, size_t end) {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (IsSymbol(t[i], "(")) ++depth;
        if (IsSymbol(t[i], ")") && --depth == 0) return i;
    }
    Fail("unbalanced parentheses");
}

// Position of the first depth-0 word in [begin, end), or end.
size_t FindTopLevel(const Tokens& t, size_t begin, size_t end, std::string_view upperWord) {
    // Words inside brackets are passed over, so an ORDER or FROM of a sub-select is not taken for
    // one of the statement around it. Not finding the word is no error here; callers compare the
    // result with `end`.
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        if (IsSymbol(t[i], "("))
            ++depth;
        else if (IsSymbol(t[i], ")"))
            --depth;
        else if (depth == 0 && IsWord(t[i], upperWord))
            return i;
    }
    return end;
}

// Declared ahead because EmitRange and EmitSelect call each other: a bracketed sub-select goes to
// EmitSelect, whose parts go back through EmitRange.
std::string EmitSelect(const Tokens& t, size_t begin, size_t end);

// Like with "%" only: the program's patterns are literal text plus %, so any
// other character, "_" included, matches itself. SQLite's LIKE is already
// case-insensitive for ASCII, as the engine's comparison is.
std::string LikePattern(const std::string& pattern) {
    // SQLite's LIKE has no escape character unless one is named, so without '_' a backslash in the
    // pattern is already plain text and the pattern can go out unchanged.
    if (pattern.find('_') == std::string::npos) return QuoteLiteral(pattern);
    std::string escaped;
    for (char c : pattern) {
        // Once ESCAPE names the backslash, a literal backslash must be escaped as well as '_'. The
        // pattern a_b% becomes 'a\_b%' ESCAPE '\', where % still matches any run of characters.
        if (c == '_' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return QuoteLiteral(escaped) + " ESCAPE '\\'";
}

// Settles how a single token is written in SQLite. Names from brackets are quoted in every case,
// so one that equals a keyword is still read as a name; text from either quote style leaves in
// single quotes.
std::string EmitToken(const Token& tok) {
    switch (tok.kind) {
        case TokenKind::Word:
            return IsPlainIdentifier(tok.text) ? tok.text : QuoteIdentifier(tok.text);
        case TokenKind::Name:
            return QuoteIdentifier(tok.text);
        case TokenKind::Text:
            return QuoteLiteral(tok.text);
        case TokenKind::Number:
        case TokenKind::Param:
            return tok.text;
        case TokenKind::Symbol:
            return tok.text == "&" ? "||" : tok.text;  // & joins texts in the dialect
    }
    return {};
}

// Emits tokens [begin, end) with literal, name and Like rewrites; a bracketed
// sub-select is translated as a SELECT of its own (it may carry TOP).
std::string EmitRange(const Tokens& t, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        const Token& tok = t[i];
        // Tested on the incoming token, before anything is emitted. The LIMIT and ESCAPE that this
        // translator adds itself are put in as finished SQL and do not pass through here.
        if (IsForeignWord(tok)) Fail("\"" + tok.text + "\" is not part of the dialect");
        if (IsWord(tok, "LIKE")) {
            // The pattern must be known at translation time because LikePattern rewrites its
            // characters; a parameter or an expression would reach SQLite with '_' still acting as
            // a wildcard.
            if (i + 1 >= end || t[i + 1].kind != TokenKind::Text)
                Fail("Like needs a text literal as its pattern");
            Append(out, "LIKE");
            Append(out, LikePattern(t[i + 1].text));
            ++i;
            continue;
        }
        // The range handed to EmitSelect stops at the matching bracket, so an ORDER BY or TOP
        // inside belongs to the sub-select alone. Setting `i` to `close` keeps its tokens from
        // being emitted a second time.
        if (IsSymbol(tok, "(") && i + 1 < end && IsWord(t[i + 1], "SELECT")) {
            const size_t close = MatchingParen(t, i, end);
            Append(out, "(");
            Append(out, EmitSelect(t, i + 1, close));
            Append(out, ")");
            i = close;
            continue;
        }
        Append(out, EmitToken(tok));
    }
    return out;
}

// SELECT [DISTINCT] [TOP n] list FROM ... [ORDER BY ...] in [begin, end).
//
// The engine's TOP n keeps every row that ties with the n-th in the ORDER BY.
// SQLite has no WITH TIES, so rows are ranked instead: RANK() <= n is exactly
// "the first n, plus the rows tied with the n-th". The rank column is hidden
// from the recordset.
std::string EmitSelect(const Tokens& t, size_t begin, size_t end) {
    // `begin` stands on the SELECT word itself. DISTINCTROW is treated as DISTINCT, and ALL is
    // dropped because it is SQL's default.
    size_t i = begin + 1;
    std::string head = "SELECT";
    if (i < end && (IsWord(t[i], "DISTINCT") || IsWord(t[i], "DISTINCTROW"))) {
        head += " DISTINCT";
        ++i;
    } else if (i < end && IsWord(t[i], "ALL")) {
        ++i;
    }
    // Without TOP the rest needs only token-level rewriting. The remainder of the function deals
    // with TOP alone.
    if (i >= end || !IsWord(t[i], "TOP")) return head + " " + EmitRange(t, i, end);

    if (i + 1 >= end || t[i + 1].kind != TokenKind::Number ||
        t[i + 1].text.find('.') != std::string::npos)
        Fail("TOP needs a whole number");
    const std::string count = t[i + 1].text;
    i += 2;
    if (i < end && IsWord(t[i], "PERCENT")) Fail("TOP n PERCENT is not supported");
    if (FindTopLevel(t, i, end, "UNION") != end) Fail("TOP with UNION is not supported");

    const size_t order = FindTopLevel(t, i, end, "ORDER");
    // With no ORDER BY there are no keys to tie on, so a plain LIMIT gives the first n rows.
    if (order == end) return head + " " + EmitRange(t, i, end) + " LIMIT " + count;
    if (order + 1 >= end || !IsWord(t[order + 1], "BY")) Fail("ORDER without BY");
    // DISTINCT cannot simply be moved into the ranked query: the rank would become part of each
    // row compared, and the ranks are worked out before duplicates are removed.
    if (head != "SELECT") Fail("TOP with DISTINCT and ORDER BY is not supported");
    const size_t from = FindTopLevel(t, i, order, "FROM");
    if (from == order) Fail("TOP without FROM");

    const std::string rank = QuoteIdentifier(kRankColumn);
    // The statement is cut in three: the list [i, from), the FROM and WHERE part [from, order),
    // and the sort keys after ORDER BY, which move into the window. With TOP 2 over the keys 10,
    // 20, 20, 30 the ranks are 1, 2, 2, 4, so `<= 2` keeps three rows.
    std::string inner = "SELECT " + EmitRange(t, i, from) + ", RANK() OVER (ORDER BY " +
                        EmitRange(t, order + 2, end) + ") AS " + rank + " " +
                        EmitRange(t, from, order);
    // The outer ORDER BY is needed because SQL promises no order for rows coming out of a
    // subquery. Sorting by rank restores the order of the original keys, DESC included, since the
    // window already applied it.
    return "SELECT * FROM (" + inner + ") WHERE " + rank + " <= " + count + " ORDER BY " + rank;
}

// The walk form of SELECT [ALL] TOP n list FROM ... ORDER BY keys, when every
// key is a column name ([qualifier.]name [ASC|DESC]); nullopt otherwise
// (the ranked form then stands alone, and reports any error itself).
std::optional<TranslatedStatement::TopWalk> TopWalkOf(const Tokens& t) {
    // Translate calls this after EmitSelect has accepted the statement, with t[0] known to be
    // SELECT. A shape that does not fit here therefore costs only the walk form and is not an
    // error.
    const size_t end = t.size();
    size_t i = 1;
    if (i < end && IsWord(t[i], "ALL")) ++i;
    if (i + 1 >= end || !IsWord(t[i], "TOP") || t[i + 1].kind != TokenKind::Number)
        return std::nullopt;
    const std::string& digits = t[i + 1].text;
    // Fifteen digits fit a 64-bit integer with room to spare, so the std::stoll below cannot go
    // out of range and throw.
    if (digits.find('.') != std::string::npos || digits.size() > 15) return std::nullopt;
    TranslatedStatement::TopWalk walk;
    walk.count = std::stoll(digits);
    i += 2;
    if (i < end && IsWord(t[i], "PERCENT")) return std::nullopt;
    if (FindTopLevel(t, i, end, "UNION") != end) return std::nullopt;
    const size_t order = FindTopLevel(t, i, end, "ORDER");
    if (order == end || order + 1 >= end || !IsWord(t[order + 1], "BY")) return std::nullopt;
    const size_t from = FindTopLevel(t, i, order, "FROM");
    if (from == order || from == i) return std::nullopt;

    std::string keys;
    size_t k = order + 2;
    while (true) {
        // A sort key must begin with a name, so ORDER BY 2 or ORDER BY -Price gives no walk form.
        // The same line catches a list that ends in a comma, where `k` has reached `end`.
        if (k >= end || !IsName(t[k]) || IsForeignWord(t[k])) return std::nullopt;
        size_t nameEnd = k + 1;
        if (nameEnd + 1 < end && IsSymbol(t[nameEnd], ".") && IsName(t[nameEnd + 1])) nameEnd += 2;
        // Refuses a direction word standing where the column name belongs. As a Word it passes
        // IsName, and would otherwise be selected as though it were a column.
        if (IsWord(t[nameEnd - 1], "ASC") || IsWord(t[nameEnd - 1], "DESC")) return std::nullopt;
        // Each key is selected once more under a numbered alias after the query's own columns.
        // ORDER BY T.Name DESC, Id adds T.Name as ...key0 and Id as ...key1, leaving keyCount at
        // 2.
        keys += ", " + EmitRange(t, k, nameEnd) + " AS " +
                QuoteIdentifier(std::string(kHiddenColumnPrefix) + "key" +
                                std::to_string(walk.keyCount));
        ++walk.keyCount;
        k = nameEnd;
        if (k < end && (IsWord(t[k], "ASC") || IsWord(t[k], "DESC"))) ++k;
        if (k == end) break;
        // After a name and its optional direction only a comma may follow. This is where an
        // expression such as Len(Name) or Price * 2 drops out, since its first word alone looks
        // like a column.
        if (!IsSymbol(t[k], ",")) return std::nullopt;
        ++k;
    }
    // The ORDER BY stays in the query and no limit is written into it; the row count travels
    // beside the SQL in `walk.count`.
    walk.sql = "SELECT " + EmitRange(t, i, from) + keys + " " + EmitRange(t, from, end);
    return walk;
}

// Column types of the dialect; text columns compare without regard to case.
std::string ColumnType(const Token& type) {
    const std::string u = files::AsciiUpper(type.text);
    static const char* const kText[] = {"STRING",    "TEXT",     "MEMO",        "CHAR", "VARCHAR",
                                        "CHARACTER", "LONGTEXT", "LONGCHAR",    "NOTE", "NTEXT",
                                        "NCHAR",     "NVARCHAR", "ALPHANUMERIC"};
    static const char* const kDate[] = {"DATE", "DATETIME", "TIME", "TIMESTAMP"};
    static const char* const kInteger[] = {"INTEGER",  "INT",   "LONG",    "SHORT",
                                           "SMALLINT", "BYTE",  "COUNTER", "AUTOINCREMENT",
                                           "BIT",      "YESNO", "LOGICAL"};
    static const char* const kReal[] = {"DOUBLE",  "SINGLE",  "FLOAT",    "REAL",
                                        "NUMERIC", "DECIMAL", "CURRENCY", "MONEY"};
    auto in = [&](const auto& list) {
        return std::any_of(std::begin(list), std::end(list), [&](const char* w) { return u == w; });
    };
    // Only an unbracketed word can be a type. An unknown type is refused here, where SQLite itself
    // would accept almost any word as one and choose an affinity from its spelling.
    if (type.kind != TokenKind::Word) Fail("column type expected");
    if (in(kText)) return "TEXT COLLATE NOCASE";
    // Dates are stored as "YYYY-MM-DD HH:MM:SS.mmm", which sorts in time order.
    if (in(kDate)) return "TEXT";
    if (in(kInteger)) return "INTEGER";
    if (in(kReal)) return "REAL";
    Fail("unknown column type \"" + type.text + "\"");
}

// One column definition: name type [(n)] [constraints...].
std::string ColumnDefinition(const Tokens& t, size_t begin, size_t end) {
    // `end` is exclusive and may equal `begin`, as when ALTER TABLE stops right after ADD COLUMN;
    // the checks come before any token is read.
    if (begin >= end || !IsName(t[begin])) Fail("column name expected");
    if (begin + 1 >= end) Fail("column \"" + t[begin].text + "\" has no type");
    std::string out = EmitToken(t[begin]) + " " + ColumnType(t[begin + 1]);
    size_t i = begin + 2;
    if (i < end && IsSymbol(t[i], "(")) i = MatchingParen(t, i, end) + 1;  // String(50): no sizes
    // Whatever follows the type goes through EmitRange, so Name String(50) NOT NULL becomes Name
    // TEXT COLLATE NOCASE NOT NULL.
    std::string rest = EmitRange(t, i, end);
    if (!rest.empty()) out += " " + rest;
    return out;
}

// Splits the bracketed list at its outer commas and translates each item by its first word, as a
// table constraint or as a column. Translate has already checked the word TABLE.
TranslatedStatement CreateTable(const Tokens& t) {
    // CREATE TABLE name ( item, item, ... )
    if (t.size() < 5 || !IsName(t[2]) || !IsSymbol(t[3], "("))
        Fail("CREATE TABLE name ( columns ) expected");
    const size_t close = MatchingParen(t, 3, t.size());
    if (close + 1 != t.size()) Fail("unexpected text after CREATE TABLE");
    std::string sql = "CREATE TABLE " + EmitToken(t[2]) + "(";
    size_t itemStart = 4;
    bool first = true;
    // The loop runs up to and including `close`, because the last item has no comma after it and
    // is finished by the closing bracket.
    for (size_t i = 4; i <= close; ++i) {
        // Jumps over nested brackets, so the comma in DECIMAL(10, 2) or PRIMARY KEY (a, b) does
        // not split an item.
        if (IsSymbol(t[i], "(")) {
            i = MatchingParen(t, i, close);
            continue;
        }
        if (i != close && !IsSymbol(t[i], ",")) continue;
        if (itemStart == i) Fail("empty column definition");
        const Token& lead = t[itemStart];
        // These words are matched unbracketed, so a column with such a name has to be written
        // [Unique] to be read as a column.
        const bool tableConstraint =
            IsWord(lead, "CONSTRAINT") || IsWord(lead, "PRIMARY") || IsWord(lead, "UNIQUE");
        sql += (first ? "" : ", ") +
               (tableConstraint ? EmitRange(t, itemStart, i) : ColumnDefinition(t, itemStart, i));
        first = false;
        itemStart = i + 1;
    }
    TranslatedStatement out;
    out.sql.push_back(sql + ")");
    return out;
}

// SQLite cannot add a key to an existing table. A unique index, ignoring
// case like the engine's keys, gives the same behaviour; two triggers refuse
// Null in the key columns, which the engine's primary key never holds.
TranslatedStatement AddPrimaryKey(const Tokens& t, const std::string& table, size_t keyword,
                                  const std::string& constraintName) {
    // keyword points at PRIMARY
    if (keyword + 3 >= t.size() || !IsWord(t[keyword + 1], "KEY") || !IsSymbol(t[keyword + 2], "("))
        Fail("PRIMARY KEY ( columns ) expected");
    const size_t close = MatchingParen(t, keyword + 2, t.size());
    if (close + 1 != t.size()) Fail("unexpected text after PRIMARY KEY");
    std::vector<std::string> columns;
    for (size_t i = keyword + 3; i < close; ++i) {
        if (!IsName(t[i])) Fail("column name expected in PRIMARY KEY");
        columns.push_back(EmitToken(t[i]));
        if (i + 1 < close && !IsSymbol(t[++i], ",")) Fail("',' expected in PRIMARY KEY");
    }
    if (columns.empty()) Fail("PRIMARY KEY without columns");

    const std::string qTable = QuoteIdentifier(table);
    // Index names share one namespace across an SQLite database, while every table may have its
    // own PrimaryKey here. The table name in front keeps them apart: table Songs gets
    // Songs$PrimaryKey, with triggers Songs$PrimaryKey$insert and Songs$PrimaryKey$update.
    const std::string indexName = table + "$" + constraintName;
    std::string keyList, nullTestNew, nullTestRow;
    // One pass builds three lists from the same columns. The Null tests are joined with OR because
    // a single Null in a key of several columns is enough to refuse the row.
    for (const std::string& c : columns) {
        keyList += (keyList.empty() ? "" : ", ") + c + " COLLATE NOCASE";
        nullTestNew += (nullTestNew.empty() ? "" : " OR ") + ("NEW." + c + " IS NULL");
        nullTestRow += (nullTestRow.empty() ? "" : " OR ") + (c + " IS NULL");
    }
    const std::string raise =
        " BEGIN SELECT RAISE(ABORT, 'Index or primary key cannot contain a Null value'); END";
    TranslatedStatement out;
    // Rows already there must hold no Null in the key.
    out.guards.push_back({"SELECT 1 FROM " + qTable + " WHERE " + nullTestRow + " LIMIT 1",
                          "Index or primary key cannot contain a Null value"});
    // A unique index in SQLite treats Nulls as different from one another and would let many
    // through, so it cannot stand in for the key without the two triggers. UPDATE needs its own,
    // or a valid row could be changed to hold a Null.
    out.sql.push_back("CREATE UNIQUE INDEX " + QuoteIdentifier(indexName) + " ON " + qTable + "(" +
                      keyList + ")");
    out.sql.push_back("CREATE TRIGGER " + QuoteIdentifier(indexName + "$insert") +
                      " BEFORE INSERT ON " + qTable + " WHEN " + nullTestNew + raise);
    out.sql.push_back("CREATE TRIGGER " + QuoteIdentifier(indexName + "$update") +
                      " BEFORE UPDATE ON " + qTable + " WHEN " + nullTestNew + raise);
    return out;
}

// Handles two forms of ADD, a primary key and a column. Translate has looked only at the word
// ALTER, so the word TABLE is checked here.
TranslatedStatement AlterTable(const Tokens& t) {
    // ALTER TABLE name ADD ...
    if (t.size() < 5 || !IsWord(t[1], "TABLE") || !IsName(t[2]) || !IsWord(t[3], "ADD"))
        Fail("only ALTER TABLE name ADD ... is supported");
    const std::string table = t[2].text;
    size_t i = 4;
    // Used when the statement names no constraint; it becomes part of the index and trigger names
    // made by AddPrimaryKey.
    std::string constraintName = "PrimaryKey";
    if (IsWord(t[i], "CONSTRAINT")) {
        if (i + 1 >= t.size() || !IsName(t[i + 1])) Fail("constraint name expected");
        constraintName = t[i + 1].text;
        i += 2;
        if (i >= t.size()) Fail("constraint expected");
    }
    if (IsWord(t[i], "PRIMARY")) return AddPrimaryKey(t, table, i, constraintName);
    if (constraintName != "PrimaryKey") Fail("only PRIMARY KEY constraints can be added");
    if (IsWord(t[i], "COLUMN")) ++i;
    TranslatedStatement out;
    out.sql.push_back("ALTER TABLE " + QuoteIdentifier(table) + " ADD COLUMN " +
                      ColumnDefinition(t, i, t.size()));
    return out;
}

// INSERT INTO table ( cols ) SELECT src.col, ... FROM name#txt IN "folder" "Text;"
TextImport ParseTextImport(const Tokens& t, size_t select, size_t in) {
    TextImport import;
    import.table = t[2].text;
    // Source and target columns are paired by position, so the target list must be written out;
    // there is no table definition at hand to take it from.
    if (!IsSymbol(t[3], "(")) Fail("the text driver needs the target columns named");
    const size_t close = MatchingParen(t, 3, select);
    for (size_t i = 4; i < close; ++i) {
        if (!IsName(t[i])) Fail("column name expected");
        import.targetColumns.push_back(t[i].text);
        if (i + 1 < close && !IsSymbol(t[++i], ",")) Fail("',' expected between columns");
    }
    if (close + 1 != select) Fail("SELECT expected after the target columns");
    const size_t from = FindTopLevel(t, select, in, "FROM");
    // Exactly one name may stand between FROM and IN. A missing FROM fails the same test, as
    // FindTopLevel then returns `in` itself, and that stops t[from + 1] from being read as a name.
    if (from + 2 != in || !IsName(t[from + 1]))
        Fail("FROM name#txt IN \"folder\" \"Text;\" expected");
    const std::string source = t[from + 1].text;
    for (size_t i = select + 1; i < from; ++i) {
        // [qualifier.]column
        if (!IsName(t[i])) Fail("the text driver reads columns by name");
        std::string column = t[i].text;
        if (i + 2 < from && IsSymbol(t[i + 1], ".")) {
            if (!IsName(t[i + 2])) Fail("column name expected after '.'");
            // A qualifier may only repeat the name of the file, letter case aside. In
            // songs#txt.Title the qualifier is dropped and Title is kept as the column to read.
            if (files::AsciiUpper(t[i].text) != files::AsciiUpper(source))
                Fail("unknown table \"" + t[i].text + "\"");
            column = t[i + 2].text;
            i += 2;
        }
        import.sourceColumns.push_back(column);
        if (i + 1 < from && !IsSymbol(t[++i], ",")) Fail("',' expected between columns");
    }
    if (import.sourceColumns.size() != import.targetColumns.size())
        Fail("the number of query values and destination fields are not the same");
    // The last '#' marks the extension, so songs#txt means songs.txt and a#b#txt means a#b.txt. A
    // '#' at either end would leave the name or the extension empty and is refused.
    const size_t hash = source.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == source.size())
        Fail("a text file is named name#ext");
    import.fileName = source.substr(0, hash) + "." + source.substr(hash + 1);
    // IN and its two literals must close the statement, so a WHERE or ORDER BY after them is
    // refused and not silently ignored.
    if (in + 3 != t.size()) Fail("unexpected text after the IN clause");
    import.folder = t[in + 1].text;
    import.connect = t[in + 2].text;
    const std::string connect = files::AsciiUpper(import.connect);
    // Accepts Text alone or Text; with settings after it. The comparison ignores case, while the
    // connect string is handed on as it was written.
    if (connect != "TEXT" && connect.rfind("TEXT;", 0) != 0)
        Fail("external database type \"" + import.connect + "\" is not supported");
    return import;
}

// Picks between three forms: VALUES, a SELECT within the database, and a SELECT from a text file.
// The last fills `textImport` and leaves `sql` empty, so a caller has to look at both.
TranslatedStatement Insert(const Tokens& t) {
    if (t.size() < 4 || !IsWord(t[1], "INTO") || !IsName(t[2])) Fail("INSERT INTO name expected");
    TranslatedStatement out;
    size_t select = FindTopLevel(t, 3, t.size(), "SELECT");
    if (select == t.size()) {
        if (FindTopLevel(t, 3, t.size(), "VALUES") == t.size()) Fail("VALUES or SELECT expected");
        out.sql.push_back(EmitRange(t, 0, t.size()));
        return out;
    }
    // An external source: IN "folder" "connect" after the FROM.
    for (size_t i = select; i + 2 < t.size(); ++i) {
        // Two text literals directly after IN mark the external source. An ordinary test such as x
        // IN ("a", "b") has a bracket there and does not match.
        if (IsWord(t[i], "IN") && t[i + 1].kind == TokenKind::Text &&
            t[i + 2].kind == TokenKind::Text) {
            out.textImport = ParseTextImport(t, select, i);
            return out;
        }
    }
    // The SELECT part goes through EmitSelect and not EmitRange, so TOP works in an INSERT as
    // well.
    out.sql.push_back(EmitRange(t, 0, select) + " " + EmitSelect(t, select, t.size()));
    return out;
}

// Chooses the rewrite by the first word. Statements that match no branch, or have a known first
// word but the wrong shape, run down to the final Fail, so nothing unrecognised is passed on to
// SQLite.
TranslatedStatement Translate(const Tokens& t) {
    TranslatedStatement out;
    const Token& first = t[0];
    if (IsWord(first, "SELECT")) {
        // The ranked form is built first, so that errors in the statement are raised here; the
        // walk form is an optional addition to the same result.
        out.sql.push_back(EmitSelect(t, 0, t.size()));
        out.isSelect = true;
        out.topWalk = TopWalkOf(t);
        return out;
    }
    if (IsWord(first, "INSERT")) return Insert(t);
    if (IsWord(first, "UPDATE")) {
        out.sql.push_back(EmitRange(t, 0, t.size()));
        return out;
    }
    if (IsWord(first, "DELETE")) {
        // DELETE * FROM t and DELETE FROM t alike.
        size_t from = (t.size() > 1 && IsSymbol(t[1], "*")) ? 2 : 1;
        if (from >= t.size() || !IsWord(t[from], "FROM")) Fail("DELETE FROM name expected");
        out.sql.push_back("DELETE " + EmitRange(t, from, t.size()));
        return out;
    }
    if (IsWord(first, "CREATE") && t.size() > 1) {
        if (IsWord(t[1], "TABLE")) return CreateTable(t);
        const bool unique = IsWord(t[1], "UNIQUE");
        if (unique && t.size() < 3) Fail("CREATE UNIQUE INDEX expected");
        // With UNIQUE present, INDEX is expected one token later; the size check above keeps t[2]
        // within range.
        if (IsWord(t[unique ? 2 : 1], "INDEX")) {
            out.sql.push_back(EmitRange(t, 0, t.size()));
            return out;
        }
    }
    if (IsWord(first, "ALTER")) return AlterTable(t);
    if (IsWord(first, "DROP") && t.size() > 2) {
        if (IsWord(t[1], "TABLE") && t.size() == 3 && IsName(t[2])) {
            out.sql.push_back("DROP TABLE " + EmitToken(t[2]));
            return out;
        }
        if (IsWord(t[1], "INDEX") && t.size() == 5 && IsName(t[2]) && IsWord(t[3], "ON")) {
            // The dialect names the table after ON, but SQLite's DROP INDEX takes only the index
            // name, so that part is left out.
            out.sql.push_back("DROP INDEX " + EmitToken(t[2]));
            return out;
        }
    }
    Fail("\"" + first.text + "\" statements are not part of the dialect");
}

}  // namespace

// Doubles any double quote inside the name, so a"b becomes "a""b" and remains one identifier.
std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The counterpart of QuoteIdentifier for values: it's becomes 'it''s'. A backslash needs no
// treatment, as it has no special meaning in an SQLite literal.
std::string QuoteLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

TranslatedStatement TranslateStatement(std::string_view dialect) {
    return Translate(Tokenize(dialect));
}

// Recognises a SELECT whose result rows each stand for one row of one table, and gives the rowids
// in result order along with the column list. Other shapes return nullopt, while a malformed token
// or a foreign word in the parts it emits still raises.
std::optional<SimpleSelect> AnalyseSimpleSelect(std::string_view dialect) {
    const Tokens t = Tokenize(dialect);
    if (!IsWord(t[0], "SELECT")) return std::nullopt;
    const size_t end = t.size();
    if (end > 1 && (IsWord(t[1], "TOP") || IsWord(t[1], "DISTINCT") || IsWord(t[1], "DISTINCTROW")))
        return std::nullopt;
    size_t listBegin = (end > 1 && IsWord(t[1], "ALL")) ? 2 : 1;
    const size_t from = FindTopLevel(t, listBegin, end, "FROM");
    if (from == end || from + 1 >= end || !IsName(t[from + 1])) return std::nullopt;
    // One table, then WHERE or ORDER BY or nothing.
    const size_t afterTable = from + 2;
    // A comma, an alias or a JOIN after the table name ends the analysis here, since rows might
    // then come from more than one table or use a name the rowid query does not carry.
    if (afterTable < end && !IsWord(t[afterTable], "WHERE") && !IsWord(t[afterTable], "ORDER"))
        return std::nullopt;
    for (const char* w : {"GROUP", "HAVING", "UNION", "JOIN"})
        if (FindTopLevel(t, from, end, w) != end) return std::nullopt;
    static const char* const kAggregates[] = {"COUNT", "SUM",          "MIN",   "MAX", "AVG",
                                              "TOTAL", "GROUP_CONCAT", "FIRST", "LAST"};
    // Aggregates fold many rows into one, which leaves no single rowid behind a result row. The
    // scan ignores brackets and context, so an unbracketed column called Count is turned away too,
    // while [Count] is not.
    for (size_t i = listBegin; i < from; ++i)
        for (const char* a : kAggregates)
            if (IsWord(t[i], a)) return std::nullopt;
    SimpleSelect simple;
    simple.table = EmitToken(t[from + 1]);
    simple.columns = EmitRange(t, listBegin, from);
    const size_t order = FindTopLevel(t, afterTable, end, "ORDER");
    simple.rowidQuery = "SELECT rowid FROM " + simple.table;
    // `order` equals `end` when there is no ORDER BY, so this range is the WHERE clause, or empty
    // when none was written.
    if (afterTable < order) simple.rowidQuery += " " + EmitRange(t, afterTable, order);
    // Adding rowid as the last key makes the order complete, so rows with equal keys come in the
    // same order each time. SELECT Title FROM Songs WHERE Year > 1990 ORDER BY Title gives SELECT
    // rowid FROM Songs WHERE Year > 1990 ORDER BY Title, rowid.
    simple.rowidQuery +=
        order < end ? " " + EmitRange(t, order, end) + ", rowid" : " ORDER BY rowid";
    return simple;
}

}  // namespace yomitor::storage
