// Benchmark of the word lookup: LookUpWord on a generated dictionary of a
// million rows (with the rebuild's word index), over words of real English
// text, against baselines that send the same statements through the SQLite
// C API directly, the rows walked by hand:
//  - "open connection": one connection kept open, each statement prepared
//    once and bound, one read transaction a lookup: the floor of what a
//    lookup through SQLite costs;
//  - "raw statements, connection per lookup": a connection opened for each
//    lookup, each statement prepared as it comes (the design before the
//    connection pool, kept as history).
// The words are split into what a lookup does with them: found (the word is
// a headword), by rules (found through its inflections or shorter forms),
// prefix retry (nothing found, the word searched again without its prefix)
// and not found. With idioms, the words whose lookup sends the idiom
// statement, against the open connection with the idiom rows found through
// an FTS5 index of the headwords (in a copy of the dictionary; the floor of
// one indexed statement), and against that statement as it stands (Like
// over every row, kept as history). Every result is compared with every
// baseline's: a difference fails the benchmark.
//
// usage: bench_lookup [--rows N] [--words N] [--idiom-words N] [--keep 1]
// (--keep 1 leaves the generated dictionary in place and prints its path)
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "LicenceWords.h"
#include "Options.h"
#include "Statistics.h"
#include "TempFolder.h"
#include "Timing.h"
#include "lookup/EntryQueries.h"
#include "lookup/Inflections.h"
#include "lookup/LookupDriver.h"
#include "storage/Database.h"
#include "storage/IdiomIndex.h"

namespace {

namespace lookup = yomitor::lookup;
namespace storage = yomitor::storage;
using yomitor::bench::Clock;
using yomitor::bench::Fail;
using yomitor::bench::MicrosOf;

// ---- inputs -------------------------------------------------------------

// Headwords of the installed dictd indexes: single words and multi-word
// phrases, letters, spaces, hyphens and apostrophes only.
std::vector<std::string> RealHeadwords() {
    std::set<std::string> headwords;
    for (const char* path :
         {"/usr/share/dictd/wn.index", "/usr/share/dictd/freedict-eng-jpn.index"}) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const std::string headword = line.substr(0, line.find('\t'));
            if (headword.empty() || headword.starts_with("00")) continue;
            const bool plain = std::all_of(headword.begin(), headword.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || c == ' ' || c == '-' || c == '\'';
            });
            if (plain && headword.front() != ' ') headwords.insert(headword);
        }
    }
    return {headwords.begin(), headwords.end()};
}

std::string EntryText(std::mt19937& random, const std::string& headword) {
    static const char* kJapanese[] = {"\xe3\x81\x82\xe3\x82\x8b", "\xe8\xa1\x8c\xe3\x81\x8f",
                                      "\xe5\x90\x8d\xe8\xa9\x9e", "\xe5\x8b\x95\xe8\xa9\x9e",
                                      "\xe6\x84\x8f\xe5\x91\xb3"};
    std::string text = " //" + headword + "// <n>\r\n1. ";
    const int senses = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < senses; ++i) {
        text += kJapanese[random() % 5];
        text += kJapanese[random() % 5];
        text += " (the sense " + std::to_string(i + 1) + " of " + headword + ")\r\n";
    }
    return text;
}

// Writes the dictionary: the schema through the database component, as the
// rebuild makes it, the rows through SQLite in one transaction, then the
// rebuild's word index.
void MakeDictionary(const std::string& path, size_t rows, std::vector<std::string> real) {
    storage::Catalog().Create(storage::ConnectionString(path));
    {
        storage::Connection connection;
        connection.Open(storage::ConnectionString(path));
        connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
        connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
        connection.Close();
    }
    std::mt19937 random(20240601);
    std::vector<std::string> singles;
    for (const auto& w : real) {
        if (w.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
            singles.push_back(w);
    }
    std::vector<std::string> headwords;
    for (const auto& w : real) {
        // A few stored with a capital, as names are.
        std::string stored = w;
        if (random() % 50 == 0) stored[0] = static_cast<char>(stored[0] - 0x20);
        headwords.push_back(stored);
        // Several rows for about one headword in five.
        if (random() % 5 == 0) {
            for (int extra = 1 + static_cast<int>(random() % 4); extra > 0; --extra)
                headwords.push_back(stored);
        }
    }
    // Made-up phrases of two or three real words fill the rest.
    static const char* kParticles[] = {"up",   "off",  "out", "in",  "on",
                                       "over", "away", "of",  "the", "a"};
    while (headwords.size() < rows) {
        std::string phrase = singles[random() % singles.size()];
        phrase += ' ';
        phrase += (random() % 2) ? kParticles[random() % 10] : singles[random() % singles.size()];
        if (random() % 3 == 0) phrase += ' ' + singles[random() % singles.size()];
        headwords.push_back(phrase);
    }
    headwords.resize(rows);
    std::shuffle(headwords.begin(), headwords.end(), random);

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("cannot open " + path);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld1, fld2) VALUES(?1, ?2)", -1, &insert,
                           nullptr) != SQLITE_OK) {
        Fail(std::string("cannot prepare the insert: ") + sqlite3_errmsg(db));
    }
    for (const auto& headword : headwords) {
        const std::string text = EntryText(random, headword);
        sqlite3_bind_text(insert, 1, headword.data(), static_cast<int>(headword.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) Fail(std::string("insert: ") + sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("commit failed");
    sqlite3_close(db);
    // The word index, as the rebuild writes it.
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    if (!storage::BuildIdiomIndex(connection)) Fail("cannot build the word index");
}

// ---- the baselines ---------------------------------------------------------

enum class Kind { Exact, Prefix, Idiom };
struct Query {
    Kind kind;
    std::string word;
};

// The statements one lookup sends, recorded from the lookup's own routines.
std::vector<Query> RecordQueries(const std::string& path, const std::string& word, bool idioms) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    std::vector<std::string> sent;
    connection.SetStatementObserver([&sent](const std::string& s) { sent.push_back(s); });
    storage::Recordset recordset;
    std::string text = lookup::FindWithInflections(connection, recordset, word, idioms);
    if (text.empty()) {
        const std::string rest = lookup::WordWithoutPrefix(word);
        if (!rest.empty()) lookup::FindWithInflections(connection, recordset, rest, false);
    }
    connection.Close();

    const std::string exactHead = "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"";
    const std::string prefixHead = "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 Like \"";
    const std::string idiomHead =
        "SELECT TOP 10 tbl00.fld1, tbl00.fld2 FROM tbl00 LEFT JOIN (SELECT tbl00.fld1, "
        "tbl00.fld2 FROM tbl00 WHERE tbl00.fld1=\"";
    std::vector<Query> queries;
    for (const auto& s : sent) {
        if (s.starts_with(exactHead)) {
            queries.push_back(
                {Kind::Exact,
                 s.substr(exactHead.size(), s.find('"', exactHead.size()) - exactHead.size())});
        } else if (s.starts_with(prefixHead)) {
            queries.push_back(
                {Kind::Prefix,
                 s.substr(prefixHead.size(), s.find('%', prefixHead.size()) - prefixHead.size())});
        } else if (s.starts_with(idiomHead)) {
            queries.push_back(
                {Kind::Idiom,
                 s.substr(idiomHead.size(), s.find('"', idiomHead.size()) - idiomHead.size())});
        } else {
            Fail("unexpected statement: " + s);
        }
    }
    return queries;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail(std::string("baseline prepare: ") + sqlite3_errmsg(db));
    }
    return statement;
}

std::string Column(sqlite3_stmt* statement, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    if (!text) Fail("Null in the baseline's rows");
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index)));
}

// Walks the rows in order, appending blocks; with a limit, stops after the
// limit's row and the rows tied with it. The statement is left reset.
void WalkRows(sqlite3_stmt* statement, int limit, std::string& text) {
    int count = 0;
    std::string last;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string headword = Column(statement, 0);
        if (limit > 0 && count >= limit && sqlite3_stricmp(headword.c_str(), last.c_str()) != 0)
            break;
        text += lookup::EntryBlock(headword, Column(statement, 1));
        last = std::move(headword);
        ++count;
    }
    sqlite3_reset(statement);
}

// WalkRows, then the statement is finalized.
void Walk(sqlite3_stmt* statement, int limit, std::string& text) {
    WalkRows(statement, limit, text);
    sqlite3_finalize(statement);
}

std::string BaselineLookUp(const std::string& path, const std::vector<Query>& queries) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Fail("baseline open failed");
    }
    sqlite3_stmt* check = Prepare(db, "SELECT fld1, fld2 FROM tbl00");
    sqlite3_step(check);
    sqlite3_finalize(check);

    // The statements in SQLite's own SQL, with the word as a literal (it
    // holds a to z only); TOP n with ties is done by walking the rows.
    std::string text;
    for (const Query& query : queries) {
        const std::string& w = query.word;
        std::string sql;
        int limit = 0;
        switch (query.kind) {
            case Kind::Exact:
                sql = "SELECT fld1, fld2 FROM tbl00 WHERE fld1 = '" + w +
                      "' COLLATE NOCASE ORDER BY fld1 COLLATE NOCASE";
                break;
            case Kind::Prefix:
                sql = "SELECT fld1, fld2 FROM tbl00 WHERE fld1 LIKE '" + w +
                      "%' ORDER BY fld1 COLLATE NOCASE";
                limit = 5;
                break;
            case Kind::Idiom:
                sql =
                    "SELECT tbl00.fld1, tbl00.fld2 FROM tbl00 LEFT JOIN (SELECT fld1, fld2 FROM "
                    "tbl00 WHERE fld1 = '" +
                    w +
                    "' COLLATE NOCASE) AS Q0 ON tbl00.fld1 = "
                    "Q0.fld1 COLLATE NOCASE WHERE (tbl00.fld1 LIKE '" +
                    w +
                    " %' OR tbl00.fld1 "
                    "LIKE '% " +
                    w + " %' OR tbl00.fld1 LIKE '% " + w +
                    "') AND Q0.fld1 IS NULL "
                    "ORDER BY tbl00.fld1 COLLATE NOCASE";
                limit = 10;
                break;
        }
        Walk(Prepare(db, sql.c_str()), limit, text);
    }
    sqlite3_close(db);
    return text;
}

// The same statements on one connection kept open: each prepared once with
// its word bound (the prefix query as the index range SQLite itself reads
// for Like "stem%"), one read transaction a lookup. With an FTS5 index of
// the headwords in the file (MakeFtsCopy), the idiom rows are found through
// it: the rows holding the word as a token, narrowed by the statement's
// Like patterns to those where spaces stand around it.
class OpenConnection {
  public:
    explicit OpenConnection(const std::string& path, bool ftsIdioms = false)
        : ftsIdioms_(ftsIdioms) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Fail("open connection: cannot open");
        exact_ = Prepare(db_, "SELECT fld1, fld2 FROM tbl00 WHERE fld1 = ?1 ORDER BY fld1");
        prefix_ = Prepare(
            db_, "SELECT fld1, fld2 FROM tbl00 WHERE fld1 >= ?1 AND fld1 < ?2 ORDER BY fld1");
        idiom_ =
            Prepare(db_, ftsIdioms ? "SELECT fld1, fld2 FROM tbl00 WHERE rowid IN (SELECT rowid "
                                     "FROM headwords WHERE headwords MATCH ?5) AND (fld1 LIKE ?1 "
                                     "OR fld1 LIKE ?2 OR fld1 LIKE ?3) AND fld1 <> ?4 ORDER BY "
                                     "fld1, rowid"
                                   : "SELECT fld1, fld2 FROM tbl00 WHERE (fld1 LIKE ?1 OR fld1 "
                                     "LIKE ?2 OR fld1 LIKE ?3) AND fld1 <> ?4 ORDER BY fld1");
    }
    ~OpenConnection() {
        for (sqlite3_stmt* s : {exact_, prefix_, idiom_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    std::string LookUp(const std::vector<Query>& queries) {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        std::string text;
        for (const Query& query : queries) {
            const std::string& w = query.word;
            switch (query.kind) {
                case Kind::Exact:
                    Bind(exact_, {w});
                    WalkRows(exact_, 0, text);
                    break;
                case Kind::Prefix: {
                    std::string upper = w;
                    upper.back() = static_cast<char>(upper.back() + 1);
                    Bind(prefix_, {w, upper});
                    WalkRows(prefix_, 5, text);
                    break;
                }
                case Kind::Idiom:
                    if (ftsIdioms_)
                        Bind(idiom_, {w + " %", "% " + w + " %", "% " + w, w, "\"" + w + "\""});
                    else
                        Bind(idiom_, {w + " %", "% " + w + " %", "% " + w, w});
                    WalkRows(idiom_, 10, text);
                    break;
            }
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return text;
    }

  private:
    static void Bind(sqlite3_stmt* statement, const std::vector<std::string>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].data(),
                              static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
    }
    bool ftsIdioms_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* exact_ = nullptr;
    sqlite3_stmt* prefix_ = nullptr;
    sqlite3_stmt* idiom_ = nullptr;
};

// A copy of the dictionary with an FTS5 index of its headwords, whose
// tokens are the runs between spaces and punctuation (hyphens and
// apostrophes kept in a word), so that the floor's idiom rows come from one
// indexed statement. A copy, because a changed schema makes the rebuild's
// word index count as out of date.
std::string MakeFtsCopy(const std::string& path) {
    const std::string copy = path + "-fts";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fail("cannot open " + copy);
    for (const char* sql :
         {"CREATE VIRTUAL TABLE headwords USING fts5(fld1, content='tbl00', "
          "content_rowid='rowid', tokenize=\"unicode61 remove_diacritics 0 tokenchars '-'''\")",
          "INSERT INTO headwords(headwords) VALUES('rebuild')"}) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(std::string("FTS5 index: ") + sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return copy;
}

// ---- measuring --------------------------------------------------------------

struct Figures {
    double median = 0, p99 = 0;  // microseconds
};

Figures Summarise(const std::vector<double>& times) {
    return {yomitor::bench::Median(times), yomitor::bench::Percentile(times, 0.99)};
}

// What a lookup does with a word, from the statements it sends.
enum class Road { Found, ByRules, PrefixRetry, NotFound };
const char* NameOf(Road road) {
    switch (road) {
        case Road::Found:
            return "found";
        case Road::ByRules:
            return "by rules";
        case Road::PrefixRetry:
            return "prefix retry";
        case Road::NotFound:
            return "not found";
    }
    return "?";
}

struct Plan {
    std::vector<Query> queries;
    Road road = Road::NotFound;
};

Plan PlanOf(const std::string& path, OpenConnection& open, const std::string& word) {
    Plan plan;
    plan.queries = RecordQueries(path, word, false);
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    storage::Recordset recordset;
    const bool firstFound =
        !lookup::FindWithInflections(connection, recordset, word, false).empty();
    if (!open.LookUp({{Kind::Exact, word}}).empty())
        plan.road = Road::Found;
    else if (firstFound)
        plan.road = Road::ByRules;
    else if (!lookup::WordWithoutPrefix(word).empty())
        plan.road = Road::PrefixRetry;
    else
        plan.road = Road::NotFound;
    return plan;
}

size_t mismatches = 0;

void Check(const std::string& word, const std::string& ours, const std::string& baseline,
           const char* which) {
    if (ours == baseline) return;
    if (++mismatches <= 5)
        std::fprintf(stderr, "bench_lookup: \"%s\" differs from the %s baseline\n", word.c_str(),
                     which);
}

// One lookup road: LookUpWord against both baselines, word by word in turn,
// the order of the three changing from word to word.
void CompareRoad(Road road, const std::string& path, const std::vector<std::string>& words,
                 std::map<std::string, Plan>& plans, OpenConnection& open) {
    std::vector<double> ours, floor, perLookup;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const std::vector<Query>& queries = plans[w].queries;
        std::string a, b, c;
        auto runOurs = [&] {
            ours.push_back(MicrosOf(
                [&] { a = lookup::LookUpWord(w, path, path + ".missing", false, false); }));
        };
        auto runOpen = [&] { floor.push_back(MicrosOf([&] { b = open.LookUp(queries); })); };
        auto runRaw = [&] {
            perLookup.push_back(MicrosOf([&] { c = BaselineLookUp(path, queries); }));
        };
        switch (i % 3) {
            case 0:
                runOurs(), runOpen(), runRaw();
                break;
            case 1:
                runOpen(), runRaw(), runOurs();
                break;
            default:
                runRaw(), runOurs(), runOpen();
        }
        Check(w, a, b, "open connection");
        Check(w, a, c, "connection per lookup");
    }
    if (words.empty()) return;
    const Figures o = Summarise(ours), f = Summarise(floor), r = Summarise(perLookup);
    size_t statements = 0;
    for (const auto& w : words) statements += plans[w].queries.size();
    std::printf("%s: %zu lookups, %.1f statements a lookup\n", NameOf(road), words.size(),
                double(statements) / words.size());
    std::printf("  LookUpWord                            median %8.1f us  p99 %8.1f us\n", o.median,
                o.p99);
    std::printf("  open connection, same statements      median %8.1f us  p99 %8.1f us\n", f.median,
                f.p99);
    std::printf("  raw statements, connection per lookup median %8.1f us  p99 %8.1f us\n", r.median,
                r.p99);
    const std::string figure = std::string("LookUpWord, ") + NameOf(road) + ", median";
    yomitor::bench::PrintBenchLine(figure, o.median, "us", "open connection, same statements",
                                   f.median, "<= 2");
    yomitor::bench::PrintBenchLine(
        figure, o.median, "us", "raw statements, connection per lookup (before)", r.median, "< 1");
}

// The words whose lookup sends the idiom statement: LookUpWord with idioms
// against the open connection with the FTS5 index (the floor), against the
// statement as it stands (connection per lookup), and the budgets of 2 ms
// median and 10 ms p99.
void CompareIdioms(const std::string& path, size_t rows, const std::vector<std::string>& words) {
    if (words.empty()) return;
    OpenConnection indexed(MakeFtsCopy(path), true);
    std::vector<double> ours, floor, asItStands;
    size_t withIdioms = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const std::vector<Query> queries = RecordQueries(path, w, true);
        std::string a, b, c;
        auto runOurs = [&] {
            ours.push_back(
                MicrosOf([&] { a = lookup::LookUpWord(w, path, path + ".missing", false, true); }));
        };
        auto runFloor = [&] { floor.push_back(MicrosOf([&] { c = indexed.LookUp(queries); })); };
        auto runBaseline = [&] {
            asItStands.push_back(MicrosOf([&] { b = BaselineLookUp(path, queries); }));
        };
        switch (i % 3) {
            case 0:
                runOurs(), runFloor(), runBaseline();
                break;
            case 1:
                runFloor(), runBaseline(), runOurs();
                break;
            default:
                runBaseline(), runOurs(), runFloor();
        }
        Check(w, a, b, "idiom statement as it stands");
        Check(w, a, c, "FTS5 index");
        withIdioms +=
            a.size() > lookup::LookUpWord(w, path, path + ".missing", false, false).size();
    }
    const Figures o = Summarise(ours), f = Summarise(floor), s = Summarise(asItStands);
    std::printf("idioms: %zu lookups that send the idiom statement (%zu list idioms), %zu rows\n",
                words.size(), withIdioms, rows);
    std::printf("  LookUpWord with idioms                 median %8.1f us  p99 %8.1f us\n",
                o.median, o.p99);
    std::printf("  open connection, FTS5 index            median %8.1f us  p99 %8.1f us\n",
                f.median, f.p99);
    std::printf("  idiom statement as it stands (Like)    median %8.1f us  p99 %8.1f us\n",
                s.median, s.p99);
    const std::string at = std::to_string(rows) + " rows";
    const std::string figure = "LookUpWord with idioms, " + at + ", median";
    yomitor::bench::PrintBenchLine(figure, o.median / 1000, "ms",
                                   "open connection, idiom rows from an FTS5 index",
                                   f.median / 1000, "<= 1");
    yomitor::bench::PrintBenchLine(figure, o.median / 1000, "ms",
                                   "budget 2 ms (fixed, not measured)", 2, "<= 1");
    yomitor::bench::PrintBenchLine("LookUpWord with idioms, " + at + ", p99", o.p99 / 1000, "ms",
                                   "budget 10 ms (fixed, not measured)", 10, "<= 1");
    yomitor::bench::PrintBenchLine(figure, o.median / 1000, "ms",
                                   "idiom statement as it stands (Like, every row; before)",
                                   s.median / 1000, "< 1");
}

}  // namespace

int main(int argc, char** argv) {
    const yomitor::bench::Options options(
        argc, argv, "usage: bench_lookup [--rows N] [--words N] [--idiom-words N] [--keep 1]");
    const auto rows = static_cast<size_t>(options.Number("--rows", 1000000));
    const auto wordCount = static_cast<size_t>(options.Number("--words", 10000));
    const auto idiomWords = static_cast<size_t>(options.Number("--idiom-words", 1000));
    const bool keep = options.Number("--keep", 0) != 0;

    yomitor::bench::TempFolder folder("lookup");
    const std::string path = folder / "qmtDICEJ";

    const std::vector<std::string> real = RealHeadwords();
    if (real.size() < 1000) Fail("no dictd index with enough headwords in /usr/share/dictd");
    const std::vector<std::string> words = yomitor::bench::LicenceWords(wordCount);
    if (words.empty()) Fail("no text in /usr/share/common-licenses");

    const auto start = Clock::now();
    MakeDictionary(path, rows, real);
    std::printf("dictionary: %zu rows (%zu real headwords) made in %.1f s\n", rows, real.size(),
                yomitor::bench::SecondsSince(start));

    // Warm the file cache for every side alike.
    for (size_t i = 0; i < std::min<size_t>(200, words.size()); ++i)
        lookup::LookUpWord(words[i], path, path, false, false);

    OpenConnection open(path);
    std::map<std::string, Plan> plans;
    std::map<Road, std::vector<std::string>> byRoad;
    std::vector<std::string> idiomSample;
    for (const auto& w : words) {
        auto found = plans.find(w);
        if (found == plans.end()) found = plans.emplace(w, PlanOf(path, open, w)).first;
        byRoad[found->second.road].push_back(w);
        if (idiomSample.size() < idiomWords) {
            const auto withIdioms = RecordQueries(path, w, true);
            if (!withIdioms.empty() && withIdioms.back().kind == Kind::Idiom)
                idiomSample.push_back(w);
        }
    }
    // Running text holds few words whose own search finds nothing and that
    // begin with a prefix: more are made of its words with a prefix put on.
    std::vector<std::string> distinct(plans.size());
    std::transform(plans.begin(), plans.end(), distinct.begin(),
                   [](const auto& p) { return p.first; });
    for (const std::string& w : distinct) {
        if (byRoad[Road::PrefixRetry].size() >= 400) break;
        if (w.size() < 5) continue;
        for (const char* prefix : {"un", "re", "dis", "en"}) {
            const std::string made = prefix + w;
            if (plans.count(made)) continue;
            Plan plan = PlanOf(path, open, made);
            if (plan.road != Road::PrefixRetry) continue;
            plans.emplace(made, std::move(plan));
            byRoad[Road::PrefixRetry].push_back(made);
            byRoad[Road::PrefixRetry].push_back(made);
            break;
        }
    }
    for (Road road : {Road::Found, Road::ByRules, Road::PrefixRetry, Road::NotFound})
        CompareRoad(road, path, byRoad[road], plans, open);
    CompareIdioms(path, rows, idiomSample);

    if (keep) {
        folder.Keep();
        std::printf("dictionary kept: %s\n", path.c_str());
    }
    if (mismatches) {
        std::fprintf(stderr, "bench_lookup: %zu results differ from a baseline's\n", mismatches);
        return 1;
    }
    return 0;
}
