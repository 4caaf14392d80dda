// Tests of the walk through an order column's index against a static
// cursor over the same ORDER BY: every step from every row, the ends, and
// Find from the first row, on a table with tied, Null and blob keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/Database.h"
#include "storage/OrderedWalk.h"
#include "storage/StatementCache.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;

// A table as the history's, with an id column to tell rows apart: times
// that tie, Null times, blob times, words in several cases and with quotes.
void MakeTable(Connection& c) {
    c.Execute("CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date, id Long)");
    const char* const kTimes[] = {"2024-01-01 10:00:00.000", "2024-01-01 10:00:00.000",
                                  "2023-12-31 23:59:59.999", "2024-01-02 00:00:00.000"};
    int id = 0;
    for (int round = 0; round < 6; ++round) {
        for (const char* word : {"cat", "Dog", "it's", "cat", "eel", "DOG"}) {
            // Insertion order differs from time order: id 2 gives 14 % 4 = 2, the 2023 time, while
            // ids 0 and 3 give 0 and 1, two equal texts that tie. Ids 4, 13, 22 and 31 get Null
            // instead.
            FieldValue time = kTimes[(id * 7) % 4];
            if (id % 9 == 4) time = std::nullopt;
            FieldValue result = std::string(word) + " result " + std::to_string(id);
            if (id % 11 == 3) result = std::nullopt;
            c.Execute(
                "INSERT INTO tbl00 (fld0, fld1, fld2, id) VALUES (?, ?, ?, ?)",
                {std::string(word) + std::to_string(round % 3), result, time, std::to_string(id)});
            ++id;
        }
    }
    // Blobs sort after every text; two that tie.
    ASSERT_EQ(sqlite3_exec(c.Handle(),
                           "INSERT INTO tbl00 VALUES ('blob0', 'b', X'41', 100), "
                           "('blob1', NULL, X'41', 101), ('blob2', 'b', X'00', 102)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
}

// Turns a row of the walk into text to compare with the cursor's; "none" stands for no row, so a
// step past either end compares like the others.
std::string IdOf(OrderedWalk& walk, const std::optional<OrderedWalk::Row>& row) {
    if (!row) return "none";
    return walk.Values(*row, {"id"})[0].value_or("<null>");
}

// The cursor's side of the comparison: a Find without a match leaves the cursor off the rows and
// so reads as "none" too.
std::string IdOf(Recordset& rs) {
    if (rs.Bof() || rs.Eof()) return "none";
    return rs.Fields("id").Value().value_or("<null>");
}

class OrderedWalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Catalog().Create(ConnectionString(folder / "h"));
        c.Open(ConnectionString(folder / "h"));
        MakeTable(c);
    }
    TempFolder folder;
    Connection c;
};

TEST_F(OrderedWalkTest, EveryStepIsTheCursorsStep) {
    c.Execute("CREATE INDEX HistoryOrder ON tbl00(fld2)");
    OrderedWalk walk(c, "tbl00", "fld2");
    ASSERT_TRUE(walk.Indexed());
    // The cursor's order, as MoveFirst and MoveNext go through it.
    std::vector<std::string> order;
    Recordset rs;
    rs.Open("SELECT fld0, fld1, id FROM tbl00 ORDER BY fld2", c, adOpenStatic, adLockOptimistic);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) order.push_back(IdOf(rs));
    // Six rounds of six words make 36 rows, and the three blob rows bring them to 39.
    ASSERT_EQ(order.size(), 39u);
    EXPECT_EQ(IdOf(walk, walk.First()), order.front());
    EXPECT_EQ(IdOf(walk, walk.Last()), order.back());
    // From every row, forward and backward.
    std::vector<std::string> forward, backward;
    // Each row reached is also stepped back from, which must give its predecessor in the cursor's
    // order even among tied keys. The size check stops a walk that returns to a row it has passed,
    // where the loop would never end.
    for (auto row = walk.First(); row; row = walk.After(*row)) {
        forward.push_back(IdOf(walk, row));
        const size_t i = forward.size() - 1;
        EXPECT_EQ(IdOf(walk, walk.Before(*row)), i == 0 ? "none" : order[i - 1]) << i;
        ASSERT_LE(forward.size(), order.size());
    }
    // Rows are put in at the front, so a right walk from the end gives the cursor's order itself,
    // not its reverse.
    for (auto row = walk.Last(); row; row = walk.Before(*row)) {
        backward.insert(backward.begin(), IdOf(walk, row));
        ASSERT_LE(backward.size(), order.size());
    }
    EXPECT_EQ(forward, order);
    EXPECT_EQ(backward, order);
}

TEST_F(OrderedWalkTest, FindsTheFirstMatchInWalkOrder) {
    c.Execute("CREATE INDEX HistoryOrder ON tbl00(fld2)");
    OrderedWalk walk(c, "tbl00", "fld2");
    Recordset rs;
    rs.Open("SELECT fld0, fld1, id FROM tbl00 ORDER BY fld2", c, adOpenStatic, adLockOptimistic);
    // Find supplies the expected row, so the walk must treat case and quotes as Find does. The
    // stored words end in a digit, so "cat", "ee" and "" match none. For "cat0" the first match is
    // id 18, with the 2023 time, though id 0 was inserted earlier.
    for (const char* word : {"cat0", "CAT0", "dog1", "it's2", "IT'S1", "eel0", "cat", "", "ee"}) {
        // Find searches from the current row, so the cursor goes back to the start for each word.
        rs.MoveFirst();
        std::string criterion = "fld0 = '";
        for (const char* p = word; *p; ++p) criterion += *p == '\'' ? "''" : std::string(1, *p);
        rs.Find(criterion + "'");
        EXPECT_EQ(IdOf(walk, walk.FirstWhereEquals("fld0", word)), IdOf(rs)) << word;
    }
}

TEST_F(OrderedWalkTest, OnlyAnIndexThatReadsInOrderCounts) {
    struct Case {
        const char* what;
        const char* index;  // SQLite's own statement
        bool counts;
    };
    // An index counts when its entries, read forward, hold every row in the order of fld2. With
    // fld0 in front they go by word first, and the partial index lacks the rows with Null times. A
    // column after fld2 only orders ties.
    const Case kCases[] = {
        {"no index", nullptr, false},
        {"on another column", "CREATE INDEX i ON tbl00(fld0)", false},
        {"second column", "CREATE INDEX i ON tbl00(fld0, fld2)", false},
        {"descending", "CREATE INDEX i ON tbl00(fld2 DESC)", false},
        {"another collation", "CREATE INDEX i ON tbl00(fld2 COLLATE NOCASE)", false},
        {"partial", "CREATE INDEX i ON tbl00(fld2) WHERE fld2 IS NOT NULL", false},
        {"plain", "CREATE INDEX i ON tbl00(fld2)", true},
        {"first of two", "CREATE INDEX i ON tbl00(fld2, fld0)", true},
    };
    for (const Case& k : kCases) {
        sqlite3_exec(c.Handle(), "DROP INDEX IF EXISTS i", nullptr, nullptr, nullptr);
        if (k.index) {
            ASSERT_EQ(sqlite3_exec(c.Handle(), k.index, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // The index was changed on the raw handle, so statements kept from the case before are
        // dropped first.
        c.Statements().Clear();
        EXPECT_EQ(OrderedWalk(c, "tbl00", "fld2").Indexed(), k.counts) << k.what;
    }
    // A missing table or column gives false, not an exception.
    EXPECT_FALSE(OrderedWalk(c, "nothere", "fld2").Indexed());
    EXPECT_FALSE(OrderedWalk(c, "tbl00", "nothere").Indexed());
}

}  // namespace
}  // namespace yomitor::storage
