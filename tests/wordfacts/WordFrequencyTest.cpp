// The sorted table, the frequency table's bands and what the popup shows
// of them, on small tables the tests write and on the shipped one.
#include <gtest/gtest.h>

#include "wordfacts/WordFrequency.h"

namespace yomitor::wordfacts {
namespace {

constexpr const char* kSmallTable =
    "# a comment\n"
    "#bands\t5.0\t4.2\t3.3\t2.5\n"
    "#floor\t2.0\n"
    "common\t50\n"
    "fairly\t42\n"
    "middle\t33\n"
    "rarer\t25\n"
    "rarest\t24\n"
    "the\t77\n";

FrequencyTable Small() {
    auto rows = SortedTable::FromBytes(kSmallTable);
    EXPECT_TRUE(rows);
    auto table = FrequencyTable::FromTable(std::move(*rows));
    EXPECT_TRUE(table);
    return std::move(*table);
}

TEST(SortedTable, FindsEveryRowOfAKeyAndRefusesUnsortedRows) {
    auto table = SortedTable::FromBytes("#c\nab\tn\t1\nab\tv\t2\nb\t\t3\nc\t4");  // no final LF
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Rows("ab"), (std::vector<std::string_view>{"ab\tn\t1", "ab\tv\t2"}));
    EXPECT_EQ(table->Rows("c"), (std::vector<std::string_view>{"c\t4"}));
    EXPECT_TRUE(table->Rows("a").empty());
    EXPECT_TRUE(table->Rows("bb").empty());
    EXPECT_TRUE(table->Rows("d").empty());
    EXPECT_EQ(SortedTable::Field("b\t\t3", 1), "");
    EXPECT_EQ(SortedTable::Field("b\t\t3", 2), "3");
    EXPECT_EQ(SortedTable::Field("b\t\t3", 3), "");
    EXPECT_FALSE(SortedTable::FromBytes("b\t1\na\t2\n"));  // not in order
    EXPECT_FALSE(SortedTable::FromBytes("a\t1\n\t2\n"));   // a row without a key
    EXPECT_FALSE(SortedTable::FromFile("/nonexistent/table.tsv"));
}

TEST(FrequencyTable, BandsByTheLeastZipfOfEach) {
    const FrequencyTable table = Small();
    struct Case {
        const char* word;
        std::optional<double> zipf;
        int band;
        const char* stars;
    };
    const Case kCases[] = {
        {"the", 7.7, 5, "★★★★★"},         {"common", 5.0, 5, "★★★★★"}, {"fairly", 4.2, 4, "★★★★"},
        {"middle", 3.3, 3, "★★★"},        {"rarer", 2.5, 2, "★★"},     {"rarest", 2.4, 1, "☆"},
        {"absent", std::nullopt, 1, "☆"},
    };
    for (const Case& c : kCases) {
        const WordFrequency frequency = table.Of(c.word);
        ASSERT_EQ(frequency.zipf.has_value(), c.zipf.has_value()) << c.word;
        if (c.zipf) {
            EXPECT_DOUBLE_EQ(*frequency.zipf, *c.zipf) << c.word;
        }
        EXPECT_EQ(frequency.band, c.band) << c.word;
        EXPECT_EQ(BandStars(frequency.band), c.stars) << c.word;
    }
    EXPECT_EQ(FrequencyNote("the", table.Of("the"), table), "the: Zipf 7.7（上位 1,000 語）");
    EXPECT_EQ(FrequencyNote("rarer", table.Of("rarer"), table),
              "rarer: Zipf 2.5（上位 50,000 語）");
    EXPECT_EQ(FrequencyNote("absent", table.Of("absent"), table),
              "absent: Zipf 2.0 未満（まれな語）");
}

// A table short enough to be held inside its string object: its bytes move
// with it, so nothing of it may be kept as a view into the old place.
TEST(FrequencyTable, ATinyTableIsReadAfterItMoves) {
    auto rows = SortedTable::FromBytes("#bands\t5\t4\t3\t2\n#floor\t1\n");
    ASSERT_TRUE(rows);
    SortedTable moved = std::move(*rows);
    EXPECT_EQ(moved.Comments(), (std::vector<std::string_view>{"bands\t5\t4\t3\t2", "floor\t1"}));
    auto table = FrequencyTable::FromTable(std::move(moved));
    ASSERT_TRUE(table);
    EXPECT_DOUBLE_EQ(table->LeastZipfOfBand(5), 5);
    EXPECT_DOUBLE_EQ(table->Floor(), 1);
}

TEST(FrequencyTable, RefusesATableWithoutItsBands) {
    const char* kBad[] = {
        "#floor\t2.0\na\t50\n",                       // no bands
        "#bands\t5.0\t4.2\t3.3\t2.5\na\t50\n",        // no floor
        "#bands\t5.0\t4.2\t3.3\n#floor\t2.0\n",       // a band short
        "#bands\t5.0\t5.2\t3.3\t2.5\n#floor\t2.0\n",  // not falling
        "#bands\t5.0\t4.2\t3.3\t2.5\n#floor\t3.0\n",  // floor above band 2
        "#bands\t5.0\t4.2\tx\t2.5\n#floor\t2.0\n",    // not a number
    };
    for (const char* bytes : kBad) {
        auto rows = SortedTable::FromBytes(bytes);
        ASSERT_TRUE(rows) << bytes;
        EXPECT_FALSE(FrequencyTable::FromTable(std::move(*rows))) << bytes;
    }
}

TEST(FrequencyTable, TheShippedTableBandsCommonWordsHighAndRareOnesLow) {
    auto rows = SortedTable::FromFile(YOMITOR_FREQUENCY_TABLE_FILE);
    ASSERT_TRUE(rows);
    EXPECT_GT(rows->RowCount(), 80000u);
    auto table = FrequencyTable::FromTable(std::move(*rows));
    ASSERT_TRUE(table);
    struct Case {
        const char* word;
        int band;
    };
    const Case kCases[] = {{"the", 5},     {"take", 5},       {"house", 5},        {"specify", 3},
                           {"abandon", 3}, {"abdication", 2}, {"defenestrate", 1}, {"qwzx", 1}};
    for (const Case& c : kCases) EXPECT_EQ(table->Of(c.word).band, c.band) << c.word;
    ASSERT_TRUE(table->Of("the").zipf);
    EXPECT_NEAR(*table->Of("the").zipf, 7.7, 0.05);
}

}  // namespace
}  // namespace yomitor::wordfacts
