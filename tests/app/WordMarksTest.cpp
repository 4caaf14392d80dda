// The words the memo marks: the history file's words in lower case, less
// the known words of their own file; words stored and removed meanwhile;
// and the known words file's lines.
#include <gtest/gtest.h>

#include "app/WordMarks.h"
#include "storage/Database.h"
#include "tests/support/TempFolder.h"

using namespace yomitor;
using namespace yomitor::app;

namespace {
// A history file as the program makes it, holding the words.
void MakeHistory(const std::string& appDir, const std::vector<std::string>& words) {
    const std::string path = appDir + "shdic";
    storage::Catalog().Create(storage::ConnectionString(path));
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    connection.Execute("CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)");
    int second = 0;
    for (const std::string& word : words)
        connection.Execute(
            "INSERT INTO tbl00 (fld0, fld1, fld2) VALUES (?, ?, ?)",
            {word, word + " entry", "2026-01-02 03:04:" + std::to_string(10 + second++) + ".000"});
    connection.Close();
}
}  // namespace

TEST(WordMarks, TheMarkedFormIsLowerCaseLettersOnly) {
    const struct {
        const char* word;
        const char* form;
    } kCases[] = {{"cat", "cat"}, {"Running", "running"}, {"ice cream", ""}, {"don't", ""},
                  {"", ""},       {"caf\xC3\xA9", ""}};
    for (const auto& c : kCases) EXPECT_EQ(MarkedForm(c.word), c.form) << c.word;
}

TEST(WordMarks, TheKnownWordsFileHoldsOneWordALine) {
    EXPECT_EQ(FormatKnownWords({"zebra", "apple"}), "apple\r\nzebra\r\n");
    EXPECT_EQ(ParseKnownWords("apple\r\nzebra\nice cream\r\n\r\nOrange"),
              (WordSet{"apple", "orange", "zebra"}));
}

TEST(WordMarks, TheWordBookLessTheKnownWords) {
    support::TempFolder app;
    MakeHistory(app.Path(), {"cat", "Running", "ice cream", "took"});
    WordMarks marks;
    marks.Load(app.Path());
    EXPECT_TRUE(marks.Marked("cat"));
    EXPECT_TRUE(marks.Marked("running"));
    EXPECT_TRUE(marks.Marked("took"));
    EXPECT_FALSE(marks.Marked("dog"));
    // Known from the popup: no longer marked, and so after a restart.
    EXPECT_TRUE(marks.SetKnown(app.Path(), "Took", true));
    EXPECT_FALSE(marks.Marked("took"));
    EXPECT_TRUE(marks.Known("took"));
    EXPECT_EQ(app.Read(kKnownWordsFileName), "took\r\n");
    EXPECT_FALSE(marks.SetKnown(app.Path(), "ice cream", true));  // no word to mark
    WordMarks again;
    again.Load(app.Path());
    EXPECT_FALSE(again.Marked("took"));
    EXPECT_TRUE(again.Marked("cat"));
    EXPECT_TRUE(again.SetKnown(app.Path(), "took", false));
    EXPECT_TRUE(again.Marked("took"));
    // Stored and removed while the program runs.
    again.Stored("Zebra");
    EXPECT_TRUE(again.Marked("zebra"));
    again.Removed("CAT");
    EXPECT_FALSE(again.Marked("cat"));
}

TEST(WordMarks, NoHistoryOrOneThatCannotBeReadMarksNothing) {
    support::TempFolder app;
    WordMarks marks;
    marks.Load(app.Path());
    EXPECT_FALSE(marks.Marked("cat"));
    app.Write("shdic", "this is no database");
    marks.Stored("cat");
    marks.Load(app.Path());
    EXPECT_FALSE(marks.Marked("cat"));
}
