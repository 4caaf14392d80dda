// Tests of the merge of users' rows into a source table: per headword the
// rows placed first, the built-in rows in their own order and byte for
// byte, then the users' rows; checked by hand on small tables and against a
// plain second reading of the rule on random ones.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "DictbuildFixtures.h"
#include "dictionaries/TableMerge.h"
#include "dictionaries/TextParts.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

using Rows = std::vector<DictionaryRow>;

std::vector<std::string> Order(const std::string& table) {
    std::vector<std::string> order;
    const auto records = testing::ReadCsv(table);
    EXPECT_EQ(records.at(0), (std::vector<std::string>{"fld1", "fld2"}));
    for (size_t i = 1; i < records.size(); ++i)
        order.push_back(records[i].at(0) + "/" + records[i].at(1));
    return order;
}

TEST(DictbuildTableMerge, PutsUsersRowsAfterOrBeforeTheBuiltInRowsOfTheirHeadword) {
    // The built-in rows of "cat" are in an order no sort would give them.
    const std::string builtIn =
        "fld1,fld2\r\n\"apple\",\"a\"\r\n\"cat\",\"2\"\r\n\"Cat\",\"1\"\r\n\"cat\","
        "\"1\"\r\n\"zoo\",\"z\"\r\n";
    const Rows after = {{"dog", "u1"}, {"CAT", "u1"}, {"cat", "u2"}, {"aardvark", "u1"}};
    const Rows first = {{"cat", "f1"}, {"zoo", "f1"}};
    EXPECT_EQ(Order(MergeTable(builtIn, {}, after, "t")),
              (std::vector<std::string>{"aardvark/u1", "apple/a", "cat/2", "Cat/1", "cat/1",
                                        "CAT/u1", "cat/u2", "dog/u1", "zoo/z"}));
    EXPECT_EQ(Order(MergeTable(builtIn, first, after, "t")),
              (std::vector<std::string>{"aardvark/u1", "apple/a", "cat/f1", "cat/2", "Cat/1",
                                        "cat/1", "CAT/u1", "cat/u2", "dog/u1", "zoo/f1", "zoo/z"}));
}

TEST(DictbuildTableMerge, CopiesTheBuiltInRecordsByteForByte) {
    // Unquoted fields, a quoted line break, a doubled quote and a last row
    // without its line end.
    const std::string builtIn =
        "fld1,fld2,note\nbee,insect,x\r\n\"cat\",\"line\r\nbreak\",\n\"do\"\"g\",woof";
    const std::string merged = MergeTable(builtIn, {}, {{"cow", "moo"}}, "t");
    EXPECT_EQ(merged,
              "fld1,fld2,note\nbee,insect,x\r\n\"cat\",\"line\r\nbreak\",\n\"cow\","
              "\"moo\"\r\n\"do\"\"g\",woof\r\n");
    EXPECT_EQ(MergeTable(builtIn, {}, {}, "t"),
              "fld1,fld2,note\nbee,insect,x\r\n\"cat\",\"line\r\nbreak\",\n"
              "\"do\"\"g\",woof\r\n");
}

TEST(DictbuildTableMerge, KeepsEachHeadwordsOrderInATableThatIsNotSorted) {
    const std::string builtIn = "fld1,fld2\r\nzoo,1\r\ncat,1\r\nzoo,2\r\ncat,2\r\n";
    EXPECT_EQ(Order(MergeTable(builtIn, {}, {{"cat", "u"}}, "t")),
              (std::vector<std::string>{"cat/1", "cat/2", "cat/u", "zoo/1", "zoo/2"}));
}

TEST(DictbuildTableMerge, RefusesATableWithoutTheColumns) {
    for (const char* table : {"", "headword,entry\r\nx,y\r\n", "fld2,fld1\r\n", "fld1\r\n",
                              "fld1,fld2\r\n\"open,x\r\n", "fld1,fld2,\"note\r\ncat,x\r\n"}) {
        try {
            MergeTable(table, {}, {{"a", "b"}}, "qmtDICEJ.txt");
            ADD_FAILURE() << "accepted: " << table;
        } catch (const ComponentError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("qmtDICEJ.txt: ", 0), 0u) << error.what();
        }
    }
}

// The rule read plainly: for each folded headword in ascending order, the
// first rows, the built-in rows, the after rows, each in its given order.
std::vector<std::string> ReferenceOrder(const Rows& builtIn, const Rows& first, const Rows& after) {
    std::map<std::string, std::vector<std::string>> groups;
    for (const Rows* rows : {&first, &builtIn, &after})
        for (const auto& row : *rows)
            groups[AsciiLower(row.headword)].push_back(row.headword + "/" + row.entryText);
    std::vector<std::string> order;
    for (const auto& [key, rows] : groups) order.insert(order.end(), rows.begin(), rows.end());
    return order;
}

TEST(DictbuildTableMerge, AgreesWithThePlainRuleOnRandomTables) {
    std::mt19937 random(17);
    const std::vector<std::string> words = {"a",   "A",   "ab",  "Ab",      "b",
                                            "set", "Set", "SET", "set off", "z"};
    auto pick = [&](size_t count, const char* tag) {
        Rows rows;
        for (size_t i = 0; i < count; ++i)
            rows.push_back({words[random() % words.size()], tag + std::to_string(i)});
        return rows;
    };
    for (int round = 0; round < 200; ++round) {
        Rows builtIn = pick(random() % 12, "b");
        // The built-in table is sorted by folded headword, ties left in the
        // order made (as the builder may order them).
        std::stable_sort(builtIn.begin(), builtIn.end(), [](const auto& x, const auto& y) {
            return AsciiLower(x.headword) < AsciiLower(y.headword);
        });
        const Rows first = pick(random() % 5, "f");
        const Rows after = pick(random() % 8, "u");
        const std::string merged = MergeTable(FormatTable(builtIn), first, after, "t");
        ASSERT_EQ(Order(merged), ReferenceOrder(builtIn, first, after)) << "round " << round;
    }
}

}  // namespace
}  // namespace yomitor::dictionaries
