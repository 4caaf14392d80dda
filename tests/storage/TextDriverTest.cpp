// Tests of the text driver through the statement the rebuild sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/TextDriver.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;
using Row = std::pair<FieldValue, FieldValue>;
using Rows = std::vector<Row>;

Row R(const char* a, const char* b) {
    return {a ? FieldValue(a) : std::nullopt, b ? FieldValue(b) : std::nullopt};
}

class TextDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(folder / "src");
        Catalog().Create(ConnectionString(folder / "db"));
        connection.Open(ConnectionString(folder / "db"));
        connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
        connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
    }

    std::string Fill(const std::string& name = "dict") const {
        return "INSERT INTO tbl00 ( fld1, fld2 ) SELECT [" + name + "#txt].fld1, [" + name +
               "#txt].fld2 FROM " + name + "#txt in \"" + folder.Path() + "src\" \"Text;\"";
    }
    // Writes src/dict.txt (and schema.ini when given), runs the fill, returns the table.
    Rows Load(const std::string& content, const std::string& schema = "") {
        folder.Write("src/dict.txt", content);
        if (!schema.empty()) folder.Write("src/schema.ini", schema);
        connection.Execute(Fill());
        return Table();
    }
    Rows Table() {
        Rows rows;
        Recordset rs;
        rs.Open("tbl00", connection);
        while (!rs.Eof()) {
            rows.push_back({rs.Fields("fld1").Value(), rs.Fields("fld2").Value()});
            rs.MoveNext();
        }
        return rows;
    }

    TempFolder folder;
    Connection connection;
};

TEST_F(TextDriverTest, ReadsQuotedFieldsAndBothLineEnds) {
    const Rows rows = Load(
        "fld1,fld2\r\n"
        "run,to move fast\r\n"
        "\"a, b\",\"say \"\"hi\"\"\"\n"
        "multi,\"line one\r\nline two\nline three\"\r\n"
        "\r\n"
        "\n"
        "empty,\"\"\n"
        "null,\n"
        "short\n"
        "last,no line end");
    EXPECT_EQ(rows, (Rows{R("run", "to move fast"), R("a, b", "say \"hi\""),
                          R("multi", "line one\r\nline two\nline three"), R("empty", ""),
                          R("null", nullptr), R("short", nullptr), R("last", "no line end")}));
}

TEST_F(TextDriverTest, TakesColumnsByNameAndIgnoresTheRest) {
    EXPECT_EQ(Load("extra,FLD2,\"fld1\",more\nx,entry,word,y,z,beyond\n"),
              (Rows{R("word", "entry")}));
}

TEST_F(TextDriverTest, MissingColumnOrFileFails) {
    EXPECT_THROW(Load("fld1,other\nrun,x\n"), ComponentError);
    EXPECT_THROW(Load(""), ComponentError);  // not even a header
    EXPECT_THROW(connection.Execute(Fill("absent")), ComponentError);
    std::filesystem::create_directory(folder / "src/isdir.txt");
    EXPECT_THROW(connection.Execute(Fill("isdir")), ComponentError);
    EXPECT_TRUE(Table().empty());
}

TEST_F(TextDriverTest, MalformedSourceLeavesTheTableAsItWas) {
    connection.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (\"before\", \"kept\")");
    std::string binary(4096, '\0');
    std::mt19937 random(7);
    for (char& c : binary) c = static_cast<char>(random());
    binary.insert(0, "fld1,fld2\nok,row\n");
    const char* const cases[] = {
        "fld1,fld2\nrun,\"never closed\nwalk,fine\n",
        "fld1,fld2\nrun,\"closed\"but more\n",
        "fld1,fld2\nrun,bad \xFF\xFE utf-8\n",
    };
    for (const char* content : cases) {
        EXPECT_THROW(Load(content), ComponentError) << content;
        EXPECT_EQ(Table(), (Rows{R("before", "kept")})) << content;
    }
    EXPECT_THROW(Load(binary), ComponentError);
    EXPECT_EQ(Table(), (Rows{R("before", "kept")}));
}

TEST_F(TextDriverTest, ReadsTheSystemCodePageByDefault) {
    const std::string sjis = "\x8E\xAB\x8F\x91";  // 辞書
    {
        support::CodePageScope shiftJis("CP932");
        const Rows rows = Load("fld1,fld2\nword," + sjis + "\n");
        EXPECT_EQ(rows, (Rows{Row{"word", sjis}}));
    }
    support::CodePageScope utf8("UTF-8");
    EXPECT_EQ(Table(), (Rows{R("word", "辞書")}));
}

TEST_F(TextDriverTest, SchemaIniSetsHeaderFormatAndCharacterSet) {
    struct Case {
        const char* name;
        std::string content;
        std::string schema;
        Rows expected;
    };
    const Case cases[] = {
        {"no header, named columns",
         "run,to move\n",
         "[dict.txt]\nColNameHeader=False\nCol1=fld1 Text\nCol2=fld2 Memo\n",
         {R("run", "to move")}},
        {"tabs",
         "fld1\tfld2\nrun\tto move, fast\n",
         "[dict.txt]\nFormat=TabDelimited\n",
         {R("run", "to move, fast")}},
        {"own delimiter",
         "fld1;fld2\nrun;\"a;b\"\n",
         "[DICT.TXT]\r\nFormat=Delimited(;)\r\n",
         {R("run", "a;b")}},
        {"Shift_JIS file",
         "fld1,fld2\nword,\x8E\xAB\x8F\x91\n",
         "[dict.txt]\nCharacterSet=932\n",
         {R("word", "辞書")}},
        {"UTF-8 with mark",
         "\xEF\xBB\xBF"
         "fld1,fld2\nword,辞書\n",
         "[dict.txt]\nCharacterSet=65001\n",
         {R("word", "辞書")}},
        {"ANSI", "fld1,fld2\nword,辞書\n", "[dict.txt]\nCharacterSet=ANSI\n", {R("word", "辞書")}},
        {"another file's section",
         "fld1,fld2\nrun,x\n",
         "[other.txt]\nColNameHeader=False\nFormat=TabDelimited\n",
         {R("run", "x")}},
    };
    for (const Case& c : cases) {
        connection.Execute("DELETE FROM tbl00");
        EXPECT_EQ(Load(c.content, c.schema), c.expected) << c.name;
    }
}

TEST_F(TextDriverTest, WithoutHeaderColumnsAreNamedF1F2) {
    folder.Write("src/dict.txt", "run,to move\nwalk,slowly\n");
    folder.Write("src/schema.ini", "[dict.txt]\nColNameHeader=False\n");
    EXPECT_THROW(connection.Execute(Fill()), ComponentError);  // no fld1 in the file
    connection.Execute(
        "INSERT INTO tbl00 ( fld1, fld2 ) SELECT F1, [dict#txt].F2 FROM dict#txt in \"" +
        folder.Path() + "src\" \"Text;\"");
    EXPECT_EQ(Table(), (Rows{R("run", "to move"), R("walk", "slowly")}));
}

TEST_F(TextDriverTest, SchemaIniWithUnknownValuesFails) {
    for (const char* schema :
         {"[dict.txt]\nCharacterSet=KLINGON\n", "[dict.txt]\nCharacterSet=99999\n",
          "[dict.txt]\nFormat=FixedLength\n", "[dict.txt]\nColNameHeader=Maybe\n"}) {
        EXPECT_THROW(Load("fld1,fld2\nrun,x\n", schema), ComponentError) << schema;
        EXPECT_TRUE(Table().empty()) << schema;
    }
}

TEST_F(TextDriverTest, ColumnNumbersTooLargeForAnyIntegerFailAsComponentError) {
    for (const char* schema : {"[dict.txt]\nColNameHeader=False\nCol99999999999999999999=x\n",
                               "[dict.txt]\nColNameHeader=False\nCol0256=x\n",
                               "[dict.txt]\nColNameHeader=False\nCol000=x\n"}) {
        EXPECT_THROW(Load("run,x\n", schema), ComponentError) << schema;
        EXPECT_TRUE(Table().empty()) << schema;
    }
    folder.Write("src/schema.ini", "[dict.txt]\nColNameHeader=False\nCol001=fld1\nCol0002=fld2\n");
    folder.Write("src/dict.txt", "run,to move\n");
    connection.Execute(Fill());
    EXPECT_EQ(Table(), (Rows{R("run", "to move")}));
}

TEST_F(TextDriverTest, InsideATransactionAFailedLoadUndoesOnlyItself) {
    connection.BeginTrans();
    connection.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (\"mine\", \"x\")");
    EXPECT_THROW(Load("fld1,fld2\nrun,\"open\n"), ComponentError);
    connection.CommitTrans();
    EXPECT_EQ(Table(), (Rows{R("mine", "x")}));
}

}  // namespace
}  // namespace yomitor::storage
