// Benchmark of the word lookup: LookUpWord on a generated dictionary of a
// million rows, over words of real English text, against a baseline that
// sends the same statements through the SQLite C API directly (a connection
// opened per lookup, prepared statements, the rows walked by hand).
//
// usage: bench_lookup [--rows N] [--words N] [--idiom-words N] [--keep 1]
// (--keep 1 leaves the generated dictionary in place and prints its path)
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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
#include "lookup/EntryQueries.h"
#include "lookup/Inflections.h"
#include "lookup/LookupDriver.h"
#include "storage/Database.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace lookup = yomitor::lookup;
namespace storage = yomitor::storage;

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "bench_lookup: %s\n", message.c_str());
    std::exit(1);
}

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

// The runs of letters of the licence texts, lower-cased, in reading order.
std::vector<std::string> TextWords(size_t count) {
    std::vector<std::string> words;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/common-licenses")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string word;
        char c;
        while (in.get(c) && words.size() < count) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
            if (c >= 'a' && c <= 'z') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        if (words.size() >= count) break;
    }
    return words;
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
// rebuild makes it, the rows through SQLite in one transaction.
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
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Die("cannot open " + path);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO tbl00(fld1, fld2) VALUES(?1, ?2)", -1, &insert,
                           nullptr) != SQLITE_OK) {
        Die(std::string("cannot prepare the insert: ") + sqlite3_errmsg(db));
    }
    for (const auto& headword : headwords) {
        const std::string text = EntryText(random, headword);
        sqlite3_bind_text(insert, 1, headword.data(), static_cast<int>(headword.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) Die(std::string("insert: ") + sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Die("commit failed");
    sqlite3_close(db);
}

// ---- the baseline ---------------------------------------------------------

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
            Die("unexpected statement: " + s);
        }
    }
    return queries;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Die(std::string("baseline prepare: ") + sqlite3_errmsg(db));
    }
    return statement;
}

std::string Column(sqlite3_stmt* statement, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    if (!text) Die("Null in the baseline's rows");
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index)));
}

// Walks the rows in order, appending blocks; with a limit, stops after the
// limit's row and the rows tied with it.
void Walk(sqlite3_stmt* statement, int limit, std::string& text) {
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
    sqlite3_finalize(statement);
}

std::string BaselineLookUp(const std::string& path, const std::vector<Query>& queries) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Die("baseline open failed");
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

// ---- measuring --------------------------------------------------------------

struct Figures {
    double total = 0, median = 0, p99 = 0;  // microseconds
};

Figures Summarise(std::vector<double> times) {
    Figures f;
    for (double t : times) f.total += t;
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    return f;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Times both sides word by word, alternating which goes first.
void Compare(const char* title, const std::string& path, const std::vector<std::string>& words,
             bool idioms) {
    std::map<std::string, std::vector<Query>> plans;
    for (const auto& w : words) {
        if (!plans.count(w)) plans[w] = RecordQueries(path, w, idioms);
    }
    size_t statements = 0;
    for (const auto& w : words) statements += plans[w].size();

    std::vector<double> ours, baseline;
    size_t mismatches = 0, found = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        std::string a, b;
        auto runOurs = [&] {
            const auto start = Clock::now();
            a = lookup::LookUpWord(w, path, path + ".missing", false, idioms);
            ours.push_back(Micros(Clock::now() - start));
        };
        auto runBaseline = [&] {
            const auto start = Clock::now();
            b = BaselineLookUp(path, plans[w]);
            baseline.push_back(Micros(Clock::now() - start));
        };
        if (i % 2 == 0) {
            runOurs();
            runBaseline();
        } else {
            runBaseline();
            runOurs();
        }
        if (a != b) ++mismatches;
        if (!a.empty()) ++found;
    }
    const Figures o = Summarise(ours), s = Summarise(baseline);
    std::printf("%s: %zu lookups (%zu found, %zu statements), results differing: %zu\n", title,
                words.size(), found, statements, mismatches);
    std::printf("  LookUpWord        total %9.1f ms  median %8.1f us  p99 %8.1f us\n",
                o.total / 1000, o.median, o.p99);
    std::printf("  SQLite baseline   total %9.1f ms  median %8.1f us  p99 %8.1f us\n",
                s.total / 1000, s.median, s.p99);
    std::printf("  ratio LookUpWord / baseline: %.2f (target <= 1.5)\n", o.total / s.total);
    yomitor::bench::PrintBenchLine(std::string("LookUpWord, ") + title + ", total", o.total / 1000, "ms",
                                   "raw SQLite statements", s.total / 1000, "<= 1.5");
}

}  // namespace

int main(int argc, char** argv) {
    size_t rows = 1000000, wordCount = 10000, idiomWords = 300, keep = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const size_t value = std::stoul(argv[i + 1]);
        if (arg == "--rows")
            rows = value;
        else if (arg == "--words")
            wordCount = value;
        else if (arg == "--idiom-words")
            idiomWords = value;
        else if (arg == "--keep")
            keep = value;
        else
            Die("unknown option " + arg);
    }

    std::string folder =
        (std::filesystem::temp_directory_path() / "yomitor-bench-lookup-XXXXXX").string();
    if (!::mkdtemp(folder.data())) Die("cannot make a temporary folder");
    const std::string path = folder + "/qmtDICEJ";

    const std::vector<std::string> real = RealHeadwords();
    if (real.size() < 1000) Die("no dictd index with enough headwords in /usr/share/dictd");
    const std::vector<std::string> words = TextWords(wordCount);
    if (words.empty()) Die("no text in /usr/share/common-licenses");

    const auto start = Clock::now();
    MakeDictionary(path, rows, real);
    std::printf("dictionary: %zu rows (%zu real headwords) made in %.1f s\n", rows, real.size(),
                Micros(Clock::now() - start) / 1e6);

    // Warm the file cache for both sides alike.
    for (size_t i = 0; i < std::min<size_t>(200, words.size()); ++i) {
        lookup::LookUpWord(words[i], path, path, false, false);
    }

    Compare("words of the licence texts", path, words, false);
    const std::vector<std::string> idiomSample(words.begin(),
                                               words.begin() + std::min(idiomWords, words.size()));
    if (!idiomSample.empty()) Compare("the same with idioms", path, idiomSample, true);

    if (keep) {
        std::printf("dictionary kept: %s\n", path.c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
