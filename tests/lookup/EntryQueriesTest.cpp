// Tests of the entry queries: statements sent, entry-block layout, TOP 5
// with ties, and the failures that pass through.
#include <gtest/gtest.h>

#include <stdexcept>

#include "files/ComponentError.h"
#include "lookup/EntryQueries.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::lookup {
namespace {

using support::DictionaryRow;
using support::MakeDictionary;
using support::RowsFor;
using support::TempFolder;

class LookupEntryQueriesTest : public ::testing::Test {
  protected:
    void Open(const std::vector<DictionaryRow>& rows) {
        path_ = folder_.Path() + "qmtDICEJ";
        MakeDictionary(path_, rows);
        connection_.Open(storage::ConnectionString(path_));
        connection_.SetStatementObserver(
            [this](const std::string& statement) { statements_.push_back(statement); });
    }

    TempFolder folder_;
    std::string path_;
    storage::Connection connection_;
    storage::Recordset recordset_;
    std::vector<std::string> statements_;
};

TEST(LookupEntryBlock, Layout) {
    struct Case {
        std::string headword, entry, block;
    };
    const Case kCases[] = {
        {"cat", "neko", "cat\r\nneko\r\n\r\n"},
        {"cat", "  \r\n\tneko\r\nline two \r\n\x01", "cat\r\nneko\r\nline two\r\n\r\n"},
        {"cat", "", "cat\r\n\r\n\r\n"},
        {"cat", " \r\n ", "cat\r\n\r\n\r\n"},
        {" Cat ", "x", " Cat \r\nx\r\n\r\n"},
        // Bytes of 0x80 and above are text, never trimmed.
        {"cat", "\xe7\x8c\xab\xa0", "cat\r\n\xe7\x8c\xab\xa0\r\n\r\n"},
        {"cat", "\x81\x40neko\x81", "cat\r\n\x81\x40neko\x81\r\n\r\n"},
    };
    for (const auto& c : kCases) EXPECT_EQ(EntryBlock(c.headword, c.entry), c.block) << c.entry;
}

TEST(LookupIsLookupWord, LettersOnly) {
    EXPECT_TRUE(IsLookupWord(""));
    EXPECT_TRUE(IsLookupWord("abcxyz"));
    for (const char* bad : {"A", "a b", "a\"", "a%", "a_", "don't", "a1", "\xe3\x81\x82"}) {
        EXPECT_FALSE(IsLookupWord(bad)) << bad;
    }
}

TEST_F(LookupEntryQueriesTest, ExactStatementAndNoRows) {
    Open(RowsFor({"dog"}));
    const std::string before = "x\r\ny\r\n\r\n";
    EXPECT_EQ(QueryExact(connection_, recordset_, "cat", before), before);
    EXPECT_FALSE(recordset_.IsOpen());
    EXPECT_EQ(statements_,
              std::vector<std::string>{
                  "SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1=\"cat\" ORDER BY fld1"});
}

TEST_F(LookupEntryQueriesTest, PrefixStatementAndNoRows) {
    Open(RowsFor({"dog"}));
    EXPECT_EQ(QueryPrefix(connection_, recordset_, "ca", ""), "");
    EXPECT_FALSE(recordset_.IsOpen());
    EXPECT_EQ(statements_, std::vector<std::string>{"SELECT TOP 5 fld1, fld2 FROM tbl00 WHERE fld1 "
                                                    "Like \"ca%\" ORDER BY fld1"});
}

TEST_F(LookupEntryQueriesTest, ExactReturnsEveryRowOfTheHeadword) {
    std::vector<DictionaryRow> rows;
    for (int i = 1; i <= 7; ++i) rows.push_back({"run", "sense " + std::to_string(i)});
    rows.push_back({"runner", "other"});
    rows.push_back({"ru", "other"});
    Open(rows);
    const std::string text = QueryExact(connection_, recordset_, "run", "");
    size_t blocks = 0;
    for (size_t at = text.find("run\r\nsense "); at != std::string::npos;
         at = text.find("run\r\nsense ", at + 1)) {
        ++blocks;
    }
    EXPECT_EQ(blocks, 7u) << text;
    EXPECT_EQ(text.find("other"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n\r\n"));
    EXPECT_FALSE(recordset_.IsOpen());
}

TEST_F(LookupEntryQueriesTest, ExactCopiesTheHeadwordAsStoredAndTrimsTheEntry) {
    Open({{"London", " \r\n\tthe capital\r\nof England \r\n"}});
    EXPECT_EQ(QueryExact(connection_, recordset_, "london", ""),
              "London\r\nthe capital\r\nof England\r\n\r\n");
}

TEST_F(LookupEntryQueriesTest, AppendsToTextSoFarWithoutSeparator) {
    Open({{"cat", "neko"}, {"dog", "inu"}});
    std::string text = QueryExact(connection_, recordset_, "cat", "");
    text = QueryExact(connection_, recordset_, "dog", text);
    EXPECT_EQ(text, "cat\r\nneko\r\n\r\ndog\r\ninu\r\n\r\n");
}

TEST_F(LookupEntryQueriesTest, PrefixTakesTheFirstFiveWithTies) {
    Open(RowsFor({"happy-go-lucky", "happy", "happen", "happiness", "happening", "happily", "happy",
                  "hap", "unhappy"}));
    const std::string text = QueryPrefix(connection_, recordset_, "happ", "");
    EXPECT_EQ(text,
              "happen\r\nhappen entry\r\n\r\n"
              "happening\r\nhappening entry\r\n\r\n"
              "happily\r\nhappily entry\r\n\r\n"
              "happiness\r\nhappiness entry\r\n\r\n"
              "happy\r\nhappy entry\r\n\r\n"
              "happy\r\nhappy entry\r\n\r\n");
}

TEST_F(LookupEntryQueriesTest, PrefixIgnoresLetterCase) {
    Open(RowsFor({"NASA", "Nash", "nose"}));
    EXPECT_EQ(QueryPrefix(connection_, recordset_, "nas", ""),
              "NASA\r\nNASA entry\r\n\r\nNash\r\nNash entry\r\n\r\n");
}

TEST_F(LookupEntryQueriesTest, NullEntryTextFails) {
    Open({{"cat", std::nullopt}});
    EXPECT_THROW(QueryExact(connection_, recordset_, "cat", "so far"), ComponentError);
}

TEST_F(LookupEntryQueriesTest, NullHeadwordFails) {
    Open({{std::nullopt, "orphan"}});
    EXPECT_THROW(AppendEntryBlocks(connection_, recordset_, "SELECT fld1, fld2 FROM tbl00", ""),
                 ComponentError);
}

TEST_F(LookupEntryQueriesTest, EmptyEntryTextIsNoFailure) {
    Open({{"cat", ""}});
    EXPECT_EQ(QueryExact(connection_, recordset_, "cat", ""), "cat\r\n\r\n\r\n");
}

TEST_F(LookupEntryQueriesTest, RejectedStatementFails) {
    Open(RowsFor({"cat"}));
    EXPECT_THROW(AppendEntryBlocks(connection_, recordset_, "SELECT nosuch FROM tbl00", ""),
                 ComponentError);
}

TEST_F(LookupEntryQueriesTest, WordsOutsideAToZAreRefusedBeforeAnyStatement) {
    Open(RowsFor({"cat"}));
    for (const char* bad : {"cat\" OR fld1 Like \"%", "c%", "Cat", "c_t"}) {
        EXPECT_THROW(QueryExact(connection_, recordset_, bad, ""), std::invalid_argument) << bad;
        EXPECT_THROW(QueryPrefix(connection_, recordset_, bad, ""), std::invalid_argument) << bad;
    }
    EXPECT_TRUE(statements_.empty());
}

}  // namespace
}  // namespace yomitor::lookup
