// The word book's table beside the history: stored, replaced and removed in
// step with tbl00, kept by the compaction, and files of older programs.
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "files/ComponentError.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "history/WordBook.h"
#include "history/WordBookExport.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using testing::FakeWindow;
using testing::ReadRows;

const char* const kTookResult = "took\r\ntook → take（過去形）\r\n1. 取る\r\n\r\n";

struct ContextRow {
    std::string word, baseForm, sentence, document, stored;
};

// Every row of the word book's table as it is on disk, by word.
std::vector<ContextRow> ReadContextRows(const std::string& appDir) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    std::vector<ContextRow> rows;
    if (!connection.HasTable(kWordBookTable)) return rows;
    storage::Recordset recordset;
    recordset.Open("SELECT word, baseform, sentence, document, stored FROM wordbook ORDER BY word",
                   connection);
    auto text = [&](const char* name) { return recordset.Fields(name).Value().value_or("<null>"); };
    for (; !recordset.Eof(); recordset.MoveNext())
        rows.push_back(
            {text("word"), text("baseform"), text("sentence"), text("document"), text("stored")});
    recordset.Close();
    connection.Close();
    return rows;
}

// A history file as the designed program makes it: tbl00 only.
void MakeOlderHistory(const std::string& appDir,
                      const std::vector<std::pair<std::string, std::string>>& wordsAndTimes) {
    storage::Catalog().Create(storage::ConnectionString(HistoryPath(appDir)));
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    connection.Execute("CREATE TABLE tbl00(fld0 String, fld1 Memo, fld2 Date)");
    connection.Execute("ALTER TABLE tbl00 ADD PRIMARY KEY(fld0)");
    for (const auto& [word, time] : wordsAndTimes)
        connection.Execute("INSERT INTO tbl00(fld0, fld1, fld2) VALUES (?, ?, ?)",
                           {word, word + " result\r\n\r\n", time});
    connection.Close();
}

// What an older program does to store a word again: tbl00 alone.
void ReplaceAsAnOlderProgram(const std::string& appDir, const std::string& word) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    connection.Execute("DELETE FROM tbl00 WHERE fld0 = ?", {word});
    connection.Execute("INSERT INTO tbl00(fld0, fld1, fld2) VALUES (?, ?, ?)",
                       {word, std::string("newer result"), storage::DateTime::Now().ToText()});
    connection.Close();
}

std::string Tbl00Schema(const std::string& appDir) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    storage::Recordset recordset;
    // Without the index on fld2 that the walks of the history read: it
    // changes nothing of the table, and older programs keep it up to date
    // as SQLite does every index.
    recordset.Open(
        "SELECT sql FROM sqlite_master WHERE tbl_name = \"tbl00\" AND name <> \"HistoryOrder\" "
        "ORDER BY name",
        connection);
    std::string schema;
    for (; !recordset.Eof(); recordset.MoveNext())
        schema += recordset.Fields("sql").Value().value_or("") + ";";
    recordset.Close();
    connection.Close();
    return schema;
}

TEST(WordBook, ALookupIsStoredWithItsContextAndBaseForm) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), "took", kTookResult, {"She took the train.", "story.txt"});
    AddToHistory(window, dir.Path(), "cat", "cat\r\nねこ\r\n\r\n", {"A cat sat.", "story.txt"});
    ASSERT_TRUE(window.messages.empty());

    const auto rows = ReadRows(dir.Path());
    const auto entries = ReadWordBook(dir.Path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "took");
    EXPECT_EQ(entries[0].result, kTookResult);
    EXPECT_EQ(entries[0].baseForm, "take");
    EXPECT_EQ(entries[0].sentence, "She took the train.");
    EXPECT_EQ(entries[0].document, "story.txt");
    EXPECT_EQ(entries[0].time, rows[0].time);
    EXPECT_EQ(entries[1].word, "cat");
    EXPECT_EQ(entries[1].baseForm, "");
    EXPECT_EQ(entries[1].sentence, "A cat sat.");
    // The context row carries its history row's time.
    const auto contexts = ReadContextRows(dir.Path());
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[1].word, "took");
    EXPECT_EQ(contexts[1].stored, rows[0].time);
}

TEST(WordBook, StoringAWordAgainReplacesItsContext) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), "took", kTookResult, {"First sentence.", "a.txt"});
    AddToHistory(window, dir.Path(), "run", "run\r\n走る\r\n\r\n", {"They run.", "a.txt"});
    AddToHistory(window, dir.Path(), "Took", kTookResult, {"Second sentence.", "b.txt"});
    auto contexts = ReadContextRows(dir.Path());
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[0].word, "run");
    EXPECT_EQ(contexts[1].word, "Took");
    EXPECT_EQ(contexts[1].sentence, "Second sentence.");
    EXPECT_EQ(contexts[1].document, "b.txt");

    // Stored again with nothing to keep: the old context goes with the old row.
    AddToHistory(window, dir.Path(), "run", "run\r\n走る\r\n\r\n");
    contexts = ReadContextRows(dir.Path());
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(contexts[0].word, "Took");
    const auto entries = ReadWordBook(dir.Path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].word, "run");
    EXPECT_EQ(entries[1].sentence, "");
    EXPECT_TRUE(window.messages.empty());
}

TEST(WordBook, RemovingAnEntryRemovesItsContextOnly) {
    TempFolder dir;
    FakeWindow window;
    for (const char* word : {"one", "two", "three"})
        AddToHistory(window, dir.Path(), word, std::string(word) + "\r\nr\r\n\r\n",
                     {std::string("Sentence with ") + word + ".", "doc.txt"});
    window.word = "two";
    Walk(window, dir.Path(), HistoryMove::RemoveEntry);
    EXPECT_EQ(window.word, "three");
    auto contexts = ReadContextRows(dir.Path());
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[0].word, "one");
    EXPECT_EQ(contexts[1].word, "three");

    // Walking does not touch the word book; a word not in the history
    // removes nothing.
    Walk(window, dir.Path(), HistoryMove::ShowOlder);
    window.word = "absent";
    Walk(window, dir.Path(), HistoryMove::RemoveEntry);
    EXPECT_EQ(ReadContextRows(dir.Path()).size(), 2u);

    window.word = "THREE";  // the popup's word in another case is the same entry
    Walk(window, dir.Path(), HistoryMove::RemoveEntry);
    contexts = ReadContextRows(dir.Path());
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(contexts[0].word, "one");
}

TEST(WordBook, AnOlderHistoryFileIsWalkedExportedAndGetsTheTableAtItsFirstStore) {
    TempFolder dir;
    MakeOlderHistory(dir.Path(), {{"alpha", "2026-01-01 10:00:00.000"},
                                  {"beta", "2026-01-02 10:00:00.000"},
                                  {"gamma", "2026-01-03 10:00:00.000"}});
    const std::string designedSchema = Tbl00Schema(dir.Path());
    FakeWindow window;
    window.word = "beta";
    Walk(window, dir.Path(), HistoryMove::ShowOlder);
    EXPECT_EQ(window.word, "alpha");
    Walk(window, dir.Path(),
         HistoryMove::RemoveEntry);  // no word book table: nothing to remove there
    EXPECT_EQ(window.word, "beta");

    auto entries = ReadWordBook(dir.Path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "beta");
    EXPECT_EQ(entries[0].sentence, "");
    EXPECT_EQ(entries[0].document, "");
    EXPECT_EQ(entries[0].result, "beta result\r\n\r\n");

    AddToHistory(window, dir.Path(), "delta", "delta\r\nr\r\n\r\n", {"A delta here.", "d.txt"});
    EXPECT_TRUE(window.messages.empty());
    entries = ReadWordBook(dir.Path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].word, "delta");
    EXPECT_EQ(entries[2].sentence, "A delta here.");
    EXPECT_EQ(entries[0].sentence, "");
    EXPECT_EQ(Tbl00Schema(dir.Path()), designedSchema);
}

TEST(WordBook, AnOlderProgramStillReadsAndStoresIntoANewFile) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), "took", kTookResult, {"She took it.", "a.txt"});
    AddToHistory(window, dir.Path(), "cat", "cat\r\nねこ\r\n\r\n", {"A cat.", "a.txt"});
    TempFolder designed;
    MakeOlderHistory(designed.Path(), {});
    EXPECT_EQ(Tbl00Schema(dir.Path()), Tbl00Schema(designed.Path()));

    // The older program replaces "took" in tbl00 alone: the context kept
    // for the earlier lookup is not shown for the new one.
    ReplaceAsAnOlderProgram(dir.Path(), "took");
    const auto entries = ReadWordBook(dir.Path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "cat");
    EXPECT_EQ(entries[0].sentence, "A cat.");
    EXPECT_EQ(entries[1].word, "took");
    EXPECT_EQ(entries[1].result, "newer result");
    EXPECT_EQ(entries[1].sentence, "");
    EXPECT_EQ(entries[1].baseForm, "");
}

// The table as the previous version made it: without the clicked word's offset.
void MakeWordBookWithoutOffsets(const std::string& appDir) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    connection.Execute(
        "CREATE TABLE wordbook(word String, baseform String, sentence Memo, document Memo, "
        "stored Date)");
    connection.Execute("ALTER TABLE wordbook ADD PRIMARY KEY(word)");
    connection.Close();
}

// What a program of that version writes for a lookup: the columns it knows.
void StoreAsThePreviousVersion(const std::string& appDir, const std::string& word,
                               const std::string& sentence, const std::string& time) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    connection.Execute("DELETE FROM tbl00 WHERE fld0 = ?", {word});
    connection.Execute("INSERT INTO tbl00(fld0, fld1, fld2) VALUES (?, ?, ?)",
                       {word, word + "\r\nr\r\n\r\n", time});
    connection.Execute("DELETE FROM wordbook WHERE word = ?", {word});
    connection.Execute(
        "INSERT INTO wordbook(word, baseform, sentence, document, stored) VALUES (?, ?, ?, ?, ?)",
        {word, std::string(), sentence, std::string("old.txt"), time});
    connection.Close();
}

TEST(WordBook, TheClickedWordsPlaceIsKeptInAColumnAddedToAnEarlierTable) {
    TempFolder dir;
    MakeOlderHistory(dir.Path(), {});
    MakeWordBookWithoutOffsets(dir.Path());
    StoreAsThePreviousVersion(dir.Path(), "alpha", "An alpha, then alpha.",
                              "2026-01-01 10:00:00.000");
    auto entries = ReadWordBook(dir.Path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].sentence, "An alpha, then alpha.");
    EXPECT_EQ(entries[0].wordOffset, std::string::npos);

    // The first store of this version adds the column; earlier rows keep Null.
    FakeWindow window;
    AddToHistory(window, dir.Path(), "beta", "beta\r\nr\r\n\r\n",
                 {"The beta and the beta.", "b.txt", 17});
    AddToHistory(window, dir.Path(), "gamma", "gamma\r\nr\r\n\r\n", {"A gamma.", "g.txt", 40});
    ASSERT_TRUE(window.messages.empty() && window.errors.empty());
    // The previous version still writes its rows into the table as it is.
    StoreAsThePreviousVersion(dir.Path(), "delta", "One delta, two delta.",
                              "2999-01-01 10:00:00.000");
    entries = ReadWordBook(dir.Path());
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].word, "alpha");
    EXPECT_EQ(entries[0].wordOffset, std::string::npos);
    EXPECT_EQ(entries[1].word, "beta");
    EXPECT_EQ(entries[1].wordOffset, 17u);
    EXPECT_EQ(entries[2].word, "gamma");
    EXPECT_EQ(entries[2].wordOffset, std::string::npos);  // past the sentence's end: not kept
    EXPECT_EQ(entries[3].word, "delta");
    EXPECT_EQ(entries[3].sentence, "One delta, two delta.");
    EXPECT_EQ(entries[3].wordOffset, std::string::npos);
    const auto contexts = ReadContextRows(dir.Path());
    ASSERT_EQ(contexts.size(), 4u);  // and the columns the previous version reads are all there

    // Marked where the click was; rows without the place as before.
    const std::string tsv = ExportWordBook(dir.Path(), WordBookFormat::Tsv);
    EXPECT_NE(tsv.find("\tAn <b>alpha</b>, then <b>alpha</b>.\t"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("\tThe beta and the <b>beta</b>.\t"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("\tOne <b>delta</b>, two <b>delta</b>.\t"), std::string::npos) << tsv;
}

TEST(WordBook, CompactionKeepsTheWordBook) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), "took", kTookResult, {"She took it.", "a.txt"});
    // Entries stored and removed again leave the free pages that make the
    // close compact the file.
    for (int i = 0; i < 30; ++i)
        AddToHistory(window, dir.Path(), "w" + std::to_string(i), std::string(3000, 'x'), {});
    for (int i = 0; i < 30; ++i) {
        window.word = "w" + std::to_string(i);
        Walk(window, dir.Path(), HistoryMove::RemoveEntry);
    }
    const auto before = ReadWordBook(dir.Path());
    ASSERT_TRUE(CompactHistory(dir.Path()));
    const auto after = ReadWordBook(dir.Path());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].sentence, before[0].sentence);
    EXPECT_EQ(after[0].baseForm, "take");
    EXPECT_EQ(after[0].time, before[0].time);
}

TEST(WordBook, SinceLeavesOutOlderLookups) {
    TempFolder dir;
    MakeOlderHistory(dir.Path(), {{"alpha", "2026-01-01 23:59:59.999"},
                                  {"beta", "2026-01-02 00:00:00.000"},
                                  {"gamma", "2026-01-02 12:30:00.000"}});
    auto words = [&](const std::string& since) {
        std::vector<std::string> found;
        for (const auto& entry : ReadWordBook(dir.Path(), since)) found.push_back(entry.word);
        return found;
    };
    EXPECT_EQ(words(""), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(words("2026-01-02"), (std::vector<std::string>{"beta", "gamma"}));
    EXPECT_EQ(words("2026-01-02 12:30"), (std::vector<std::string>{"gamma"}));
    EXPECT_EQ(words("2026-01-03"), (std::vector<std::string>{}));
}

TEST(WordBook, NoFileGivesNothingAndAnUnreadableFileRaises) {
    TempFolder dir;
    EXPECT_TRUE(ReadWordBook(dir.Path()).empty());
    support::WriteBytes(HistoryPath(dir.Path()), "not a database at all");
    EXPECT_THROW(ReadWordBook(dir.Path()), ComponentError);
}

TEST(WordBook, AContextThatCannotBeWrittenLeavesTheLookupStored) {
    TempFolder dir;
    FakeWindow window;
    AddToHistory(window, dir.Path(), "first", "first\r\nr\r\n\r\n");
    {
        // A table of that name that is not the word book's.
        storage::Connection connection;
        connection.Open(storage::ConnectionString(HistoryPath(dir.Path())));
        connection.Execute("CREATE TABLE wordbook(other String)");
        connection.Close();
    }
    AddToHistory(window, dir.Path(), "second", "second\r\nr\r\n\r\n", {"A second one.", "d.txt"});
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(testing::Words(ReadRows(dir.Path())), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace yomitor::history
