// Tests of the dictionary table writer: CSV quoting as the text driver reads
// it back, row order, schema.ini.
#include <gtest/gtest.h>

#include "DictbuildFixtures.h"
#include "dictionaries/DictionaryTable.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

// Formats the rows and reads them back with the fixture's ReadCsv, which keeps CR and LF inside
// quotes as they are. A change to either side of the quoting shows up here as a differing field.
TEST(DictbuildDictionaryTable, QuotesCommasQuotesAndLineBreaksSoTheyReadBack) {
    std::vector<DictionaryRow> rows = {
        {"plain", "text"},
        {"comma, inside", "a, b, c"},
        {"say \"hi\"", "\"quoted\" and \"\"doubled\"\""},
        {"lines", "first line\r\nsecond line\r\n\r\nafter an empty line"},
        {"lf only", "one\ntwo"},
        {"empty", ""},
        {"日本語", "走る [はしる]"},
    };
    const std::string table = FormatTable(rows);
    // The header is exactly 11 bytes, counting CR LF, and its names stand without quotes.
    EXPECT_EQ(table.substr(0, 11), "fld1,fld2\r\n");
    auto back = testing::ReadCsv(table);
    // One more than the rows, for the header. ReadCsv drops the empty row after the last line
    // break, so that break is not counted.
    ASSERT_EQ(back.size(), rows.size() + 1);
    EXPECT_EQ(back[0], (std::vector<std::string>{"fld1", "fld2"}));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(back[i + 1], (std::vector<std::string>{rows[i].headword, rows[i].entryText}))
            << i;
}

// An empty field still gets its pair of quotes. A lone quote becomes four: two around the field
// and two for the doubled one inside.
TEST(DictbuildDictionaryTable, QuoteDoublesInnerQuotes) {
    EXPECT_EQ(QuoteCsvField(""), "\"\"");
    EXPECT_EQ(QuoteCsvField("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(QuoteCsvField("\""), "\"\"\"\"");
}

TEST(DictbuildDictionaryTable, SortsByFoldedHeadwordLowerCaseFirst) {
    // "set" is given with 2 before 1, so a sort that also compared the texts would swap them and
    // fail. In plain byte order capitals would come first, so "Zoo" would precede "apple".
    std::vector<DictionaryRow> rows = {{"set", "2"},   {"Zoo", "z"}, {"Set", "1"},
                                       {"apple", "a"}, {"set", "1"}, {"set off", "o"},
                                       {"Apple", "A"}};
    SortRows(rows);
    std::vector<std::string> order;
    for (const auto& row : rows) order.push_back(row.headword + "/" + row.entryText);
    // Lower case before capitals; rows of one headword keep their order.
    EXPECT_EQ(order, (std::vector<std::string>{"apple/a", "Apple/A", "set/2", "set/1", "Set/1",
                                               "set off/o", "Zoo/z"}));
}

// An empty line separates the sections but does not follow the last one. 65001 is the Windows code
// page number for UTF-8.
TEST(DictbuildDictionaryTable, SchemaIniDescribesEachFileAsUtf8Csv) {
    EXPECT_EQ(FormatSchemaIni({"a.txt", "b.txt"}),
              "[a.txt]\r\nColNameHeader=True\r\nFormat=CSVDelimited\r\nCharacterSet=65001\r\n"
              "\r\n"
              "[b.txt]\r\nColNameHeader=True\r\nFormat=CSVDelimited\r\nCharacterSet=65001\r\n");
}

TEST(DictbuildDictionaryTable, WriteReplacesTheFileAndLeavesNoPart) {
    support::TempFolder folder;
    const std::string path = folder / "t.txt";
    // The old content is longer than the new, so writing over it without cutting the file would
    // leave old bytes at the end.
    support::WriteBytes(path, "old and longer");
    WriteFileReplacing(path, "new");
    EXPECT_EQ(support::ReadBytes(path), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // A missing folder is reported as an error; it is not created.
    EXPECT_THROW(WriteFileReplacing(folder / "no/such/folder/t.txt", "x"), ComponentError);
}

}  // namespace
}  // namespace yomitor::dictionaries
