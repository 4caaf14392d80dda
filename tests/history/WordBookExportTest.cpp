// The word book's export: fields made safe for Anki's tab-separated import
// and for RFC 4180 CSV, read back by Python's csv module field for field,
// formulas kept as text as LibreOffice reads the CSV, the clicked
// occurrence marked, and the "yomitor-cli wordbook" and "history" commands
// and the save onto a disk that runs full.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HistoryTestSupport.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "history/HistoryStore.h"
#include "history/WordBookExport.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using testing::FakeWindow;
using testing::RunCommand;

using Row = std::vector<std::string>;

// Python's csv module reading the file as Anki would: the lines of Anki's
// header (and any line starting with "#", which Anki skips as a comment)
// left out. Each field is printed as hex of its UTF-8 (strict: a file that
// is not UTF-8 makes the script fail).
constexpr const char* kReader = R"(import csv, sys
path, kind = sys.argv[1], sys.argv[2]
with open(path, newline='', encoding='utf-8') as f:
    lines = [l for l in f if not l.startswith('#')]
    rows = csv.reader(lines, delimiter='\t' if kind == 'tsv' else ',')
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
         "2026-01-02 03:04:05"},
        {"took", "take", "1. 取る<br>2. 乗る<br>3. 撮る",
         "took<br>took → take（過去形）<br>1. 取る<br>2. 乗る<br>3. 撮る<br>4. 要る",
         "She <b>took</b> it.", "a,b.txt", "2026-01-03 00:00:00"},
        {tsv ? "&#35;tag" : "#tag", "", "", "r", "", "", "2026-01-04 00:00:00"},
    };
}

TEST(WordBookExport, AnkiTextIsReadBackFieldForField) {
    TempFolder dir;
    const std::string text = FormatWordBook(AwkwardEntries(), WordBookFormat::Tsv);
    EXPECT_TRUE(
        text.starts_with("#separator:tab\n#html:true\n#columns:Word\tBase form\tMeaning\tEntry\t"
                         "Sentence\tDocument\tDate\n"))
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
    // Anki's header lines, as in the tab-separated text: the column names
    // are no record of their own, which Anki would import as a note.
    EXPECT_TRUE(
        text.starts_with("#separator:comma\r\n#html:true\r\n#columns:Word,Base form,"
                         "Meaning,Entry,Sentence,Document,Date\r\nsay,"))
        << text;
    // Quoted fields, quotes doubled, records ended by CR LF.
    EXPECT_NE(text.find(",\"\"\"I <b>say</b>,\"\" you <b>Say</b> &amp; go.\","), std::string::npos)
        << text;
    EXPECT_NE(text.find(",\"a,b.txt\","), std::string::npos);
    // A record whose first field opens with "#" is no comment to Anki.
    EXPECT_NE(text.find("\r\n\"#tag\",,,r,,,2026-01-04 00:00:00\r\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(",r,,,2026-01-04 00:00:00\r\n")) << text;
    EXPECT_EQ(ReadWithPython(dir, text, "csv"), ExpectedFields(false));
}

TEST(WordBookExport, AnEmptyWordBookIsTheHeaderAlone) {
    EXPECT_EQ(FormatWordBook({}, WordBookFormat::Csv),
              "#separator:comma\r\n#html:true\r\n"
              "#columns:Word,Base form,Meaning,Entry,Sentence,Document,Date\r\n");
    EXPECT_EQ(FormatWordBook({}, WordBookFormat::Tsv),
              "#separator:tab\n#html:true\n"
              "#columns:Word\tBase form\tMeaning\tEntry\tSentence\tDocument\tDate\n");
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

TEST(WordBookExport, OnlyTheClickedOccurrenceIsMarked) {
    const std::string sentence = "The rights of men, the Rights of women, copyrights: rights.";
    const size_t second = sentence.find("Rights");
    struct Case {
        size_t offset;
        const char* html;
    };
    const Case cases[] = {
        {second, "The rights of men, the <b>Rights</b> of women, copyrights: rights."},
        {sentence.rfind("rights"),
         "The rights of men, the Rights of women, copyrights: <b>rights</b>."},
        // Nothing to be found at the offset: every occurrence, as rows
        // stored without one are marked.
        {std::string::npos,
         "The <b>rights</b> of men, the <b>Rights</b> of women, copyrights: <b>rights</b>."},
        {sentence.find("copyrights") + 4,  // inside a longer word
         "The <b>rights</b> of men, the <b>Rights</b> of women, copyrights: <b>rights</b>."},
        {sentence.find("men"),  // another word
         "The <b>rights</b> of men, the <b>Rights</b> of women, copyrights: <b>rights</b>."},
        {sentence.size() + 5,
         "The <b>rights</b> of men, the <b>Rights</b> of women, copyrights: <b>rights</b>."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkedSentenceHtml(sentence, "rights", c.offset), c.html) << c.offset;
}

// The offset counts bytes of the system code page: in Shift_JIS the
// Japanese before the word is shorter than in UTF-8, and a trail byte that
// looks like a letter is no start of a word.
TEST(WordBookExport, TheClickedOccurrenceIsFoundInAShiftJisSentence) {
    std::string csv;
    {
        support::CodePageScope shiftJis("CP932");
        WordBookEntry entry;
        entry.word = "cat";
        entry.result = "cat\r\nねこ\r\n\r\n";
        entry.time = "2026-01-01 00:00:00.000";
        entry.sentence = files::Utf8ToSystem("日本の cat と cat。");
        entry.wordOffset = entry.sentence.rfind("cat");
        WordBookEntry trail = entry;  // "ア" is 0x83 0x41: its trail byte reads as "A"
        trail.word = "acat";
        trail.sentence = files::Utf8ToSystem("アcat Acat");
        ASSERT_EQ(trail.sentence.substr(1, 4), "Acat");
        trail.wordOffset = 1;
        csv = FormatWordBook({entry, trail}, WordBookFormat::Csv);
    }
    EXPECT_NE(csv.find(",日本の cat と <b>cat</b>。,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",アcat <b>Acat</b>,"), std::string::npos) << csv;
}

TEST(WordBookExport, WouldBeFormulasStayTextInTheCsvOnly) {
    WordBookEntry entry;
    entry.word = "@SUM(1)";
    entry.baseForm = "+1";
    entry.result = "-1\r\n=2+2\r\n\r\n";
    entry.sentence = "=HYPERLINK(\"http://127.0.0.1/\",\"Listen\")";
    entry.document = "\t=1+1.txt";
    entry.time = "2026-01-01 00:00:00.000";
    WordBookEntry plain;  // "=" and the rest inside a field change nothing
    plain.word = "a=b";
    plain.result = "a=b\r\nx -y @z\r\n\r\n";
    plain.time = "2026-01-02 00:00:00.000";
    const std::string csv = FormatWordBook({entry, plain}, WordBookFormat::Csv);
    EXPECT_NE(
        csv.find("\r\n'@SUM(1),'+1,'=2+2,'-1<br>=2+2,"
                 "\"'=HYPERLINK(\"\"http://127.0.0.1/\"\",\"\"Listen\"\")\",\"'\t=1+1.txt\","),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\na=b,,x -y @z,a=b<br>x -y @z,,,"), std::string::npos) << csv;
    // Anki's text has its own escaping: no apostrophe there.
    const std::string tsv = FormatWordBook({entry, plain}, WordBookFormat::Tsv);
    EXPECT_NE(tsv.find("\n@SUM(1)\t+1\t=2+2\t-1<br>=2+2\t"), std::string::npos) << tsv;
    EXPECT_EQ(tsv.find('\''), std::string::npos) << tsv;
}

// LibreOffice Calc opening the CSV (headless, converting it to a flat
// spreadsheet file): no cell of the export holds a formula, while the same
// fields without their apostrophes do become formulas.
TEST(WordBookExport, LibreOfficeFindsNoFormulaInTheCsv) {
    if (RunCommand("command -v soffice >/dev/null && echo found").output.empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    TempFolder dir;
    WordBookEntry entry;
    entry.word = "listen";
    entry.result = "listen\r\n=WEBSERVICE(\"http://127.0.0.1:9/\")\r\n\r\n";
    entry.sentence = "=HYPERLINK(\"http://127.0.0.1:9/\",\"Listen to the apple sound\")";
    entry.document = "+1+1.txt";
    entry.baseForm = "-2+3";
    entry.time = "2026-01-01 00:00:00.000";
    const std::string exported = FormatWordBook({entry}, WordBookFormat::Csv);
    dir.Write("export.csv", exported);
    std::string unguarded;
    for (size_t i = 0; i < exported.size(); ++i)
        if (!(exported[i] == '\'' && i > 0 && (exported[i - 1] == ',' || exported[i - 1] == '"')))
            unguarded += exported[i];
    dir.Write("unguarded.csv", unguarded);
    const auto run = RunCommand(
        "cd '" + dir.Path() + "' && soffice --headless -env:UserInstallation=file://" + dir.Path() +
        "profile --infilter='Text - txt - csv (StarCalc):44,34,76,1' --convert-to fods "
        "--outdir out export.csv unguarded.csv 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string guarded = support::ReadBytes(dir / "out/export.fods");
    const std::string control = support::ReadBytes(dir / "out/unguarded.fods");
    ASSERT_NE(guarded.find("to the apple sound"), std::string::npos) << run.output;
    EXPECT_EQ(guarded.find("table:formula"), std::string::npos);
    EXPECT_NE(guarded.find("&apos;=HYPERLINK"), std::string::npos);
    EXPECT_NE(control.find("table:formula=\"of:=HYPERLINK"), std::string::npos)
        << "the check itself would not see a formula";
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
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "took");
    EXPECT_EQ(rows[0][1], "take");
    EXPECT_EQ(rows[0][2], "1. 取る");
    EXPECT_EQ(rows[0][4], "She <b>took</b> the \"last\" train.");
    EXPECT_EQ(rows[0][5], "story.txt");
    EXPECT_EQ(rows[1][0], "cat");
    EXPECT_EQ(rows[1][4], "");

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

// A history whose export is several times the buffers of both the
// program and the C library.
void StoreManyLookups(const std::string& appDir, int count) {
    FakeWindow window;
    for (int i = 0; i < count; ++i) {
        std::string word = "w";
        for (int n = i; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
        std::string result = word + "\r\n";
        while (result.size() < 800) result += "1. 言葉, 単語 (a unit of language)\r\n";
        AddToHistory(window, appDir, word, result, {"The " + word + " was met here.", "a.txt", 4});
    }
    ASSERT_TRUE(window.messages.empty() && window.errors.empty());
}

// A full disk (/dev/full, and a tmpfs that runs full) is an error with a
// message, never a file cut short that claims success.
TEST(WordBookExport, CommandsOntoAFullDiskFailWithAMessage) {
    TempFolder dir;
    StoreManyLookups(dir.Path(), 300);
    const std::string folder = " --dir '" + dir.Path() + "'";
    for (const char* command : {"wordbook", "wordbook --format csv", "history"}) {
        SCOPED_TRACE(command);
        const auto full = RunCli(std::string(command) + folder + " 2>&1 >/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.output.find("Cannot write standard output: No space left on device"),
                  std::string::npos)
            << full.output;
    }
    support::SmallTmpfs disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    disk.Folder().Write("filler", std::string(60 * 1024, 'f'));  // one page of 4 KB left
    for (const char* command : {"wordbook", "history"}) {
        SCOPED_TRACE(command);
        const std::string target = disk / "export.txt";
        const auto run = RunCli(std::string(command) + folder + " 2>&1 >'" + target + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("No space left on device"), std::string::npos) << run.output;
        std::filesystem::remove(target);
    }
}

// The popup's save onto a disk that runs full: the earlier export stays as
// it was and nothing is left beside it.
TEST(WordBookExport, ASaveThatRunsOutOfSpaceKeepsTheEarlierExport) {
    support::SmallTmpfs disk(96 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    TempFolder dir;
    StoreManyLookups(dir.Path(), 20);
    const std::string path = disk / "wordbook.txt";
    SaveWordBook(dir.Path(), path, WordBookFormat::Tsv);
    const std::string earlier = support::ReadBytes(path);
    ASSERT_EQ(earlier, ExportWordBook(dir.Path(), WordBookFormat::Tsv));
    StoreManyLookups(dir.Path(), 300);
    EXPECT_THROW(SaveWordBook(dir.Path(), path, WordBookFormat::Tsv), ComponentError);
    EXPECT_EQ(support::ReadBytes(path), earlier);
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(disk.Path()))
        names.push_back(file.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"wordbook.txt"});
}

}  // namespace
}  // namespace yomitor::history
