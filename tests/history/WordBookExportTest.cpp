// The word book's export: fields made safe for Anki's tab-separated import
// and for RFC 4180 CSV, read back by Python's csv module field for field,
// and the "yomitor-cli wordbook" command.
#include <gtest/gtest.h>

#include <fstream>

#include "HistoryTestSupport.h"
#include "files/CodePage.h"
#include "history/HistoryStore.h"
#include "history/WordBookExport.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using testing::FakeWindow;
using testing::RunCommand;

using Row = std::vector<std::string>;

// Python's csv module reading the file as Anki would: comment lines of
// Anki's header left out for tsv. Each field is printed as hex of its
// UTF-8 (strict: a file that is not UTF-8 makes the script fail).
constexpr const char* kReader = R"(import csv, sys
path, kind = sys.argv[1], sys.argv[2]
with open(path, newline='', encoding='utf-8') as f:
    if kind == 'tsv':
        rows = csv.reader([l for l in f if not l.startswith('#')], delimiter='\t')
    else:
        rows = csv.reader(f)
    for row in rows:
        print('/'.join(field.encode('utf-8').hex() for field in row))
)";

std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::vector<Row> ReadWithPython(const TempFolder& dir, const std::string& bytes,
                                const std::string& kind) {
    dir.Write("reader.py", kReader);
    const std::string book = dir.Write("book." + kind, bytes);
    const auto run = RunCommand(std::string(YOMITOR_PYTHON3) + " '" + (dir / "reader.py") + "' '" +
                                book + "' " + kind);
    EXPECT_EQ(run.status, 0) << "python could not read the " << kind << " file";
    std::vector<Row> rows;
    size_t start = 0;
    while (start < run.output.size()) {
        size_t end = run.output.find('\n', start);
        if (end == std::string::npos) end = run.output.size();
        const std::string line = run.output.substr(start, end - start);
        Row row;
        size_t field = 0;
        while (true) {
            const size_t slash = line.find('/', field);
            row.push_back(Unhex(line.substr(
                field, slash == std::string::npos ? std::string::npos : slash - field)));
            if (slash == std::string::npos) break;
            field = slash + 1;
        }
        rows.push_back(row);
        start = end + 1;
    }
    return rows;
}

// Entries whose fields hold everything a separated file must survive.
std::vector<WordBookEntry> AwkwardEntries() {
    WordBookEntry say;
    say.word = "say";
    say.result =
        "say\r\n言う \"quoted\", comma\r\n\ttabbed <x> & y\r\n\r\nsay\r\n2nd block\r\n\r\n";
    say.time = "2026-01-02 03:04:05.678";
    say.sentence = "\"I say,\" you Say & go.";  // a field that opens with a quote
    say.document = "日本\t語.txt";
    WordBookEntry took;
    took.word = "took";
    took.result =
        "took\r\ntook → take（過去形）\r\n1. 取る\r\n2. 乗る\r\n3. 撮る\r\n4. 要る\r\n\r\n";
    took.time = "2026-01-03 00:00:00.000";
    took.baseForm = "take";
    took.sentence = "She took it.";
    took.document = "a,b.txt";
    WordBookEntry typed;  // a word typed into the popup, then stored
    typed.word = "#tag";
    typed.result = "r";
    typed.time = "2026-01-04 00:00:00.000";
    return {say, took, typed};
}

// The fields as a reader gets them: HTML, UTF-8.
std::vector<Row> ExpectedFields(bool tsv) {
    const std::string quote = tsv ? "&quot;" : "\"";
    const std::string tab = tsv ? "&#9;" : "\t";
    return {
        {"say", "",
         "言う " + quote + "quoted" + quote + ", comma<br>" + tab + "tabbed &lt;x&gt; &amp; y",
         "say<br>言う " + quote + "quoted" + quote + ", comma<br>" + tab +
             "tabbed &lt;x&gt; &amp; y<br><br>say<br>2nd block",
         quote + "I <b>say</b>," + quote + " you <b>Say</b> &amp; go.", "日本" + tab + "語.txt",
         "2026-01-02 03:04:05", "", ""},
        {"took", "take", "1. 取る<br>2. 乗る<br>3. 撮る",
         "took<br>took → take（過去形）<br>1. 取る<br>2. 乗る<br>3. 撮る<br>4. 要る",
         "She <b>took</b> it.", "a,b.txt", "2026-01-03 00:00:00", "", ""},
        {tsv ? "&#35;tag" : "#tag", "", "", "r", "", "", "2026-01-04 00:00:00", "", ""},
    };
}

const Row kColumns = {"Word",     "Base form", "Meaning",   "Entry", "Sentence",
                      "Document", "Date",      "Frequency", "IPA"};

TEST(WordBookExport, AnkiTextIsReadBackFieldForField) {
    TempFolder dir;
    const std::string text = FormatWordBook(AwkwardEntries(), WordBookFormat::Tsv);
    EXPECT_TRUE(
        text.starts_with("#separator:tab\n#html:true\n#columns:Word\tBase form\tMeaning\tEntry\t"
                         "Sentence\tDocument\tDate\tFrequency\tIPA\n"))
        << text;
    // Nothing a tab-separated reader would take for a quote, and one line a lookup.
    const std::string body = text.substr(text.find("\nsay"));
    EXPECT_EQ(body.find('"'), std::string::npos);
    EXPECT_EQ(body.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 3);
    EXPECT_EQ(ReadWithPython(dir, text, "tsv"), ExpectedFields(true));
}

TEST(WordBookExport, CsvFollowsRfc4180AndIsReadBackFieldForField) {
    TempFolder dir;
    const std::string text = FormatWordBook(AwkwardEntries(), WordBookFormat::Csv);
    EXPECT_TRUE(
        text.starts_with("Word,Base form,Meaning,Entry,Sentence,Document,Date,Frequency,IPA\r\n"))
        << text;
    // Quoted fields, quotes doubled, records ended by CR LF.
    EXPECT_NE(text.find(",\"\"\"I <b>say</b>,\"\" you <b>Say</b> &amp; go.\","), std::string::npos)
        << text;
    EXPECT_NE(text.find(",\"a,b.txt\","), std::string::npos);
    EXPECT_TRUE(text.ends_with(",r,,,2026-01-04 00:00:00,,\r\n")) << text;
    std::vector<Row> expected = ExpectedFields(false);
    expected.insert(expected.begin(), kColumns);
    EXPECT_EQ(ReadWithPython(dir, text, "csv"), expected);
}

TEST(WordBookExport, AnEmptyWordBookIsTheHeaderAlone) {
    EXPECT_EQ(FormatWordBook({}, WordBookFormat::Csv),
              "Word,Base form,Meaning,Entry,Sentence,Document,Date,Frequency,IPA\r\n");
    const std::string tsv = FormatWordBook({}, WordBookFormat::Tsv);
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 3);
}

TEST(WordBookExport, FieldsAreUtf8WhateverTheSystemCodePage) {
    std::string sjisCsv;
    {
        support::CodePageScope shiftJis("CP932");
        std::vector<WordBookEntry> entries = AwkwardEntries();
        for (WordBookEntry& entry : entries) {
            for (std::string* field :
                 {&entry.word, &entry.result, &entry.baseForm, &entry.sentence, &entry.document})
                *field = files::Utf8ToSystem(*field);
        }
        ASSERT_NE(entries[0].result,
                  AwkwardEntries()[0].result);  // the fixture really is Shift_JIS now
        sjisCsv = FormatWordBook(entries, WordBookFormat::Csv);
    }
    support::CodePageScope utf8("UTF-8");
    EXPECT_EQ(sjisCsv, FormatWordBook(AwkwardEntries(), WordBookFormat::Csv));
}

TEST(WordBookExport, BytesThatAreNoUtf8BecomeReplacementCharacters) {
    // In a UTF-8 system nothing is converted, so a foreign value could hold anything.
    WordBookEntry entry;
    entry.word = "caf\xE9";
    entry.result = "r";
    entry.document = "\xFF\xFEname\xE3\x81";
    entry.time = "2026-01-01 00:00:00\x80.000";
    const std::string text = FormatWordBook({entry}, WordBookFormat::Csv);
    EXPECT_TRUE(files::IsValidUtf8(text));
    EXPECT_NE(text.find("caf\uFFFD,"), std::string::npos) << text;
    EXPECT_NE(text.find(",\uFFFD\uFFFDname\uFFFD\uFFFD,"), std::string::npos) << text;
}

TEST(WordBookExport, TheWordIsMarkedWhereverItStandsWhole) {
    struct Case {
        const char* sentence;
        const char* word;
        const char* html;
    };
    const Case cases[] = {
        {"The cat sat.", "cat", "The <b>cat</b> sat."},
        {"Cat, catalog, bobcat, CAT!", "cat", "<b>Cat</b>, catalog, bobcat, <b>CAT</b>!"},
        {"a<b & c", "b", "a&lt;<b>b</b> &amp; c"},
        {"日本cat語", "cat", "日本<b>cat</b>語"},
        {"no word here", "cat", "no word here"},
        {"anything", "", "anything"},
        {"", "cat", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkedSentenceHtml(c.sentence, c.word), c.html) << c.sentence;
}

TEST(WordBookExport, OptionValuesAreCheckedBeforeUse) {
    EXPECT_EQ(ParseWordBookFormat("tsv"), WordBookFormat::Tsv);
    EXPECT_EQ(ParseWordBookFormat("csv"), WordBookFormat::Csv);
    EXPECT_EQ(ParseWordBookFormat("CSV"), std::nullopt);
    EXPECT_EQ(ParseWordBookFormat(""), std::nullopt);
    EXPECT_EQ(WordBookFormatForFile("/home/u/book.CSV"), WordBookFormat::Csv);
    EXPECT_EQ(WordBookFormatForFile("/home/u/book.txt"), WordBookFormat::Tsv);
    EXPECT_EQ(WordBookFormatForFile("/home/u.csv/book"), WordBookFormat::Tsv);

    struct Case {
        const char* text;
        std::optional<std::string> since;
    };
    const Case cases[] = {
        {"2026-01-31", "2026-01-31"},
        {"2026-01-31 09:05", "2026-01-31 09:05"},
        {"2026-01-31T09:05:07", "2026-01-31 09:05:07"},
        {"2026-13-01", std::nullopt},
        {"2026-1-31", std::nullopt},
        {"2026-01-31 24:00", std::nullopt},
        {"2026-01-31 09:05:60", std::nullopt},
        {"2026-01-31x", std::nullopt},
        {"\" OR 1=1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSinceDate(c.text), c.since) << c.text;
}

// ---- the command ---------------------------------------------------------------------------

testing::RunResult RunCli(const std::string& arguments) {
    return RunCommand(std::string("'") + YOMITOR_CLI_PATH + "' " + arguments);
}

TEST(WordBookExport, CommandWritesTheStoredWordBook) {
    TempFolder dir;
    const std::string folder = "--dir '" + dir.Path() + "'";
    const auto empty = RunCli("wordbook " + folder);
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.output, FormatWordBook({}, WordBookFormat::Tsv));

    FakeWindow window;
    AddToHistory(window, dir.Path(), "took", "took\r\ntook → take（過去形）\r\n1. 取る\r\n\r\n",
                 {"She took the \"last\" train.", "story.txt"});
    AddToHistory(window, dir.Path(), "cat", "cat\r\nねこ\r\n\r\n");
    const auto csv = RunCli("wordbook " + folder + " --format csv");
    EXPECT_EQ(csv.status, 0);
    const auto rows = ReadWithPython(dir, csv.output, "csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], "took");
    EXPECT_EQ(rows[1][1], "take");
    EXPECT_EQ(rows[1][2], "1. 取る");
    EXPECT_EQ(rows[1][4], "She <b>took</b> the \"last\" train.");
    EXPECT_EQ(rows[1][5], "story.txt");
    EXPECT_EQ(rows[2][0], "cat");
    EXPECT_EQ(rows[2][4], "");

    const auto tsv = RunCli("wordbook " + folder + " --format tsv");
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(ReadWithPython(dir, tsv.output, "tsv").size(), 2u);
    const auto later = RunCli("wordbook " + folder + " --since 2999-01-01");
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.output, FormatWordBook({}, WordBookFormat::Tsv));
}

TEST(WordBookExport, CommandRefusesBadArgumentsAndReportsAnUnreadableHistory) {
    TempFolder dir;
    const std::string folder = "--dir '" + dir.Path() + "'";
    for (const char* arguments :
         {"--format xml", "--since yesterday", "--since", "--format", "--bogus x", "extra"}) {
        const auto run = RunCli("wordbook " + folder + " " + arguments + " 2>/dev/null");
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.output, "") << arguments;
    }
    support::WriteBytes(HistoryPath(dir.Path()), "garbage, not a database");
    const auto broken = RunCli("wordbook " + folder + " 2>/dev/null");
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.output, "");
}

}  // namespace
}  // namespace yomitor::history
