// The word book's "Frequency" and "IPA" columns, exported from a real
// history file with the shipped tables and tagger and read the way Anki
// reads a tab-separated file: its "#columns:" header names every column,
// the columns of older exports come first and hold what they held, and the
// two new ones the band with its Zipf value and the word's sound in the
// stored sentence's use.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ReadingSession.h"
#include "app/SenseContext.h"
#include "app/WordBookFacts.h"
#include "history/WordBookExport.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::app {
namespace {

class NoBoxes : public history::HistoryWindow {
  public:
    void ShowMessage(const std::string&, const std::string&) override {}
    void ReportError(const std::string&) override {}
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// A tab-separated export as Anki imports it: header lines "#name:value",
// the column names from "#columns:", then one note a line.
struct AnkiImport {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> notes;
};
AnkiImport ReadAsAnki(const std::string& text) {
    AnkiImport import;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("#columns:")) {
            import.columns = SplitTabs(line.substr(9));
        } else if (!line.starts_with("#")) {
            import.notes.push_back(SplitTabs(line));
        }
    }
    return import;
}

TEST(WordBookFacts, NewColumnsComeAfterTheOldOnesWithTheBandAndTheSoundOfTheStoredUse) {
    support::TempFolder dir;
    support::MakeDictionary(dir.Path() + "qmtDICEJ",
                            {{"read", "[v] /ɹid/\r\n1. 読む"},
                             {"took", "took → take（過去形）\r\n[v] /teɪk/\r\n1. 取る"},
                             {"cat", "[n] /kæt/\r\n1. 猫"}});
    support::MakeDictionary(dir.Path() + "qmtDICEE", {{"cat", "a small animal"}});
    for (const char* file : {YOMITOR_TAGGER_MODEL_FILE, YOMITOR_FREQUENCY_TABLE_FILE,
                             YOMITOR_PRONUNCIATION_TABLE_FILE})
        std::filesystem::copy_file(file,
                                   dir.Path() + std::filesystem::path(file).filename().string());
    NoBoxes boxes;
    ReadingSession session(dir.Path(), boxes,
                           MakeSenseContextStep(dir.Path(), ShippedAnalysis(dir.Path())));
    const LookupChoices keep{false, false, true};
    auto click = [&](const std::string& text, size_t caret) {
        const ClickedText clicked{text, caret, history::LineBreaks::InsideSentences, "story.txt"};
        ASSERT_TRUE(session.LookUp(ReadingSession::WordAt(clicked),
                                   ReadingSession::ContextOf(clicked), keep));
    };
    click("I read it yesterday.", 3);
    click("He took the bus.", 4);
    session.Store("cat", "cat\r\n[n] /kæt/\r\n1. 猫\r\n\r\n");  // typed: no sentence

    const std::string before = history::ExportWordBook(dir.Path(), history::WordBookFormat::Tsv);
    const std::string after = history::ExportWordBook(
        dir.Path(), history::WordBookFormat::Tsv, {},
        MakeWordBookFacts(session.WordFacts(), ShippedAnalysis(dir.Path())));
    const AnkiImport old = ReadAsAnki(before);
    const AnkiImport now = ReadAsAnki(after);

    const std::vector<std::string> kOldColumns = {"Word",     "Base form", "Meaning", "Entry",
                                                  "Sentence", "Document",  "Date"};
    ASSERT_EQ(now.columns.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(now.columns.begin(), now.columns.begin() + 7), kOldColumns);
    EXPECT_EQ(now.columns[7], "Frequency");
    EXPECT_EQ(now.columns[8], "IPA");
    // A note type made from an older export maps the first seven columns:
    // they hold what they held.
    ASSERT_EQ(now.notes.size(), 3u);
    ASSERT_EQ(old.notes.size(), 3u);
    for (size_t i = 0; i < now.notes.size(); ++i) {
        ASSERT_EQ(now.notes[i].size(), 9u);
        EXPECT_EQ(std::vector<std::string>(now.notes[i].begin(), now.notes[i].begin() + 7),
                  std::vector<std::string>(old.notes[i].begin(), old.notes[i].begin() + 7));
        EXPECT_EQ(old.notes[i][7], "");  // without the tables' source: empty
    }
    EXPECT_EQ(now.notes[0][0], "read");
    EXPECT_EQ(now.notes[0][7], "★★★★★ 5.5");
    EXPECT_EQ(now.notes[0][8], "/rɛd/");  // the stored sentence's use
    EXPECT_EQ(now.notes[1][0], "took");
    EXPECT_EQ(now.notes[1][7], "★★★★★ 5.9");  // the form row's base, take
    EXPECT_EQ(now.notes[1][8], "/tʊk/");
    EXPECT_EQ(now.notes[2][0], "cat");
    EXPECT_EQ(now.notes[2][8], "/kæt/");  // FreeDict's, from the stored entry
}

TEST(WordBookFacts, TheStoredWordIsFoundWholeInItsSentence) {
    struct Case {
        const char* sentence;
        const char* word;
        size_t offset;
    };
    const Case kCases[] = {
        {"I read it.", "read", 2},       {"Reading is not read.", "read", 15},
        {"READ it!", "read", 0},         {"bread", "read", std::string::npos},
        {"", "read", std::string::npos}, {"a read", "", std::string::npos},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(WordOffsetInSentence(c.sentence, c.word), c.offset) << c.sentence;

    wordfacts::WordFacts facts;
    EXPECT_EQ(FrequencyField(facts), "");
    facts.stars = "☆";
    EXPECT_EQ(FrequencyField(facts), "☆");  // below the table: no Zipf
    facts.stars = "★★★";
    facts.zipf = 3.4;
    EXPECT_EQ(FrequencyField(facts), "★★★ 3.4");
}

}  // namespace
}  // namespace yomitor::app
