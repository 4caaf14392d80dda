// Tests of users' text dictionaries: the character set found from the
// bytes, "■" line text (Shift_JIS with Japanese, senses, notes and examples
// kept together), and TSV/CSV word lists with or without a header.
#include <gtest/gtest.h>

#include <functional>

#include "DictbuildFixtures.h"
#include "RefusalCheck.h"
#include "dictionaries/SquareTextReader.h"
#include "dictionaries/UserTextDecoding.h"
#include "dictionaries/WordTableReader.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;
using testing::RefusalOf;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Flattens the dictionary to headword and entry pairs, so that one comparison checks the rows,
// their text and their order together.
Rows RowsOf(const UserDictionary& dictionary) {
    Rows rows;
    for (const auto& row : dictionary.rows) rows.emplace_back(row.headword, row.entryText);
    return rows;
}

// CP932 is the Windows form of Shift_JIS; it maps the full-width tilde "～" that the tests use,
// where stricter tables give that byte pair another character. The reader still reports such bytes
// as "Shift_JIS".
std::string Sjis(const std::string& utf8) { return files::ConvertText(utf8, "UTF-8", "CP932"); }

// Plain ASCII is reported as UTF-8, of which it is a subset, and a byte-order mark decides the
// character set without being passed on in the decoded text.
TEST(DictbuildUserTextDecoding, FindsTheCharacterSet) {
    struct Case {
        std::string bytes;
        const char* encoding;
        const char* utf8;
    };
    // The UTF-16 rows spell out 走 (U+8D70) and る (U+308B): after FF FE the low byte comes first,
    // 70 8D 8B 30, and after FE FF the high byte does, 8D 70 30 8B.
    const Case kCases[] = {
        {"plain ascii", "UTF-8", "plain ascii"},
        {"走る", "UTF-8", "走る"},
        {"\xEF\xBB\xBF走る", "UTF-8", "走る"},
        {Sjis("■run : 走る～"), "Shift_JIS", "■run : 走る～"},
        {std::string("\xFF\xFE\x70\x8D\x8B\x30", 6), "UTF-16LE", "走る"},
        {std::string("\xFE\xFF\x8D\x70\x30\x8B", 6), "UTF-16BE", "走る"},
    };
    for (const auto& c : kCases) {
        const DecodedText decoded = DecodeUserText(c.bytes, "f.txt");
        EXPECT_EQ(decoded.encoding, c.encoding) << c.utf8;
        EXPECT_EQ(decoded.utf8, c.utf8) << c.encoding;
    }
}

// A byte-order mark is binding: when the bytes after it do not fit, the file is refused under that
// character set and no other is tried in its place.
TEST(DictbuildUserTextDecoding, RefusesBinaryAndUnknownTextNamingTheFile) {
    struct Case {
        std::string bytes;
        const char* problem;
    };
    // Literals are split after a hex escape because C++ takes every hex digit that follows into
    // it: "\x7fELF" would swallow the E, and "\xA1cafe" the letters c, a, f and e. The explicit
    // lengths keep the zero bytes, at which a plain literal would end. In the marked rows, E9
    // opens a three-byte UTF-8 sequence that never comes, and a lone 70 is half a UTF-16 unit.
    const Case kCases[] = {
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "f.txt: a binary file"},
        // Shift_JIS's ■, then a Windows-1252 é: valid in neither.
        {"\x81\xA1"
         "cafe : caf\xE9 au lait\r\n",
         "f.txt: in an unknown encoding"},
        {"\xEF\xBB\xBF"
         "caf\xE9",
         "f.txt: starts with a UTF-8 byte-order mark"},
        {std::string("\xFF\xFE\x70", 3), "f.txt: starts with a UTF-16LE byte-order mark"},
    };
    for (const auto& c : kCases) {
        const std::string message = RefusalOf([&] { DecodeUserText(c.bytes, "f.txt"); });
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file name and the problem.
        EXPECT_EQ(message.rfind(c.problem, 0), 0u) << message;
    }
}

// The whole path from bytes on disk to rows: the character set is found first, then the lines are
// grouped under their headwords.
TEST(DictbuildSquareText, ReadsAShiftJisFileWithJapanese) {
    TempFolder folder;
    const std::string utf8 =
        "■abandon  {他動-1} : 〔計画などを〕断念する、諦める◆【同】give up■・He abandoned the "
        "plan. : "
        "彼は計画を断念した。\r\n"
        "■abandon  {名} : 奔放\r\n"
        "■Polish  {形} : ポーランドの\r\n"
        "■polish  {他動} : 磨く\r\n"
        "■・polish shoes : 靴を磨く\r\n"
        "◆【語源】ラテン語 polire\r\n"
        "■take off : 離陸する、（服を）脱ぐ\r\n"
        "■abandon : 捨てる\r\n";
    support::WriteBytes(folder / "eiji.txt", Sjis(utf8));
    const UserDictionary dictionary = ReadSquareTextFile(folder / "eiji.txt");
    // The three "abandon" lines become one row at the place of the first, though other headwords
    // stand before the last of them. "Polish" and "polish" stay apart, as headwords are compared
    // with their case. The label in braces moves from the headword into the entry, and a ◆ or ■・
    // part starts a line of its own, whether it stood inside a line or on the next one. The " : "
    // within an example is kept.
    const Rows expected = {
        {"abandon",
         "{他動-1} 〔計画などを〕断念する、諦める\r\n◆【同】give up\r\n■・He abandoned the plan. : "
         "彼は計画を断念した。\r\n{名} 奔放\r\n捨てる"},
        {"Polish", "{形} ポーランドの"},
        {"polish", "{他動} 磨く\r\n■・polish shoes : 靴を磨く\r\n◆【語源】ラテン語 polire"},
        {"take off", "離陸する、（服を）脱ぐ"},
    };
    EXPECT_EQ(RowsOf(dictionary), expected);
    EXPECT_EQ(dictionary.format, "■ text, Shift_JIS");
    // The ■・ and ◆ lines were joined to "polish", so they do not count as skipped.
    EXPECT_EQ(dictionary.skipped, 0u);
}

// Lines that cannot be used are counted and passed over, and reading goes on to the good line
// after them.
TEST(DictbuildSquareText, CountsLinesItCannotPlace) {
    const UserDictionary dictionary = ParseSquareText(
        "◆a note before any headword\n■no separator here\nplain line\n\n■ok : fine\n");
    EXPECT_EQ(RowsOf(dictionary), (Rows{{"ok", "fine"}}));
    // The note, the ■ line without " : " and the plain line make three; the blank line is not
    // counted.
    EXPECT_EQ(dictionary.skipped, 3u);
}

TEST(DictbuildSquareText, RefusesFilesItCannotRead) {
    TempFolder folder;
    struct Case {
        std::string bytes;
        const char* problem;
    };
    // ISO-2022-JP writes Japanese in 7-bit bytes with escape sequences, so it passes as plain
    // ASCII text and is refused only later, because no ■ is found in it. The empty file also gets
    // as far as that check.
    const Case kCases[] = {
        {"\x81\xA1"
         "cafe : caf\xE9 au lait\r\n",
         "in an unknown encoding"},
        {files::ConvertText("■走る : run\n", "UTF-8", "ISO-2022-JP"),
         "holds no \"■headword : translation\" line"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "a binary file"},
        {"", "holds no"},
    };
    for (const auto& c : kCases) {
        support::WriteBytes(folder / "bad.txt", c.bytes);
        const std::string message = RefusalOf([&] { ReadSquareTextFile(folder / "bad.txt"); });
        // The slash joins the folder and the literal into one string, so the expected start is the
        // full path followed by a colon and a space.
        EXPECT_EQ(message.rfind(folder / "bad.txt: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

// The format text names both the separator and the character set found, so each row checks the two
// decisions along with the rows read.
TEST(DictbuildWordTable, ReadsTsvAndCsvWithOrWithoutAHeader) {
    TempFolder folder;
    struct Case {
        const char* file;
        std::string bytes;
        Rows rows;
        const char* format;
    };
    // In f.tsv the empty third column of "run" adds no blank line: 走る and "He runs." are joined by
    // one line break. The line feed inside the quoted field of "say" comes out as CR LF, and each
    // doubled quote as a single one. In d.txt the Japanese column names are taken as a header, and
    // the tabs make it TSV despite its extension.
    const Case kCases[] = {
        {"a.tsv",
         "headword\tmeaning\nrun\t走る\nLondon\tロンドン\n",
         {{"run", "走る"}, {"London", "ロンドン"}},
         "TSV, UTF-8"},
        {"b.csv",
         "run,走る\n\"take off\",\"離陸する, 脱ぐ\"\r\n",
         {{"run", "走る"}, {"take off", "離陸する, 脱ぐ"}},
         "CSV, UTF-8"},
        // A word that happens to be a column name is no header without an entry column beside it.
        {"c.csv", "word,単語\nrun,走る\n", {{"word", "単語"}, {"run", "走る"}}, "CSV, UTF-8"},
        // Excel's "Unicode text": UTF-16 with a byte-order mark, tab separated.
        {"d.txt",
         files::ConvertText("\uFEFF見出し語\t訳\r\nrun\t走る\r\n", "UTF-8", "UTF-16LE"),
         {{"run", "走る"}},
         "TSV, UTF-16LE"},
        // Excel's CSV on a Japanese system: Shift_JIS.
        {"e.csv",
         Sjis("run,走る\r\ncat,猫\r\n"),
         {{"run", "走る"}, {"cat", "猫"}},
         "CSV, Shift_JIS"},
        // Further columns are further lines; a quoted field keeps its line breaks and quotes.
        {"f.tsv",
         "run\t走る\t\tHe runs.\nsay\t\"言う\n\"\"hi\"\"\"\n",
         {{"run", "走る\r\nHe runs."}, {"say", "言う\r\n\"hi\""}},
         "TSV, UTF-8"},
        // Rows without an entry are left out.
        {"g.csv", "run,走る\nlonely\n,no headword\n", {{"run", "走る"}}, "CSV, UTF-8"},
    };
    for (const auto& c : kCases) {
        support::WriteBytes(folder / c.file, c.bytes);
        const UserDictionary dictionary = ReadWordTableFile(folder / c.file);
        EXPECT_EQ(RowsOf(dictionary), c.rows) << c.file;
        EXPECT_EQ(dictionary.format, c.format) << c.file;
    }
}

// Rows without an entry are normally left out quietly, but a table in which nothing remains is
// refused, as is one whose quoting breaks off.
TEST(DictbuildWordTable, RefusesAnOpenQuoteAndATableWithoutEntries) {
    TempFolder folder;
    support::WriteBytes(folder / "q.csv", "run,走る\nsay,\"never closed\nmore\n");
    std::string message = RefusalOf([&] { ReadWordTableFile(folder / "q.csv"); });
    EXPECT_EQ(message, folder / "q.csv" + ": the quote opened on line 2 is never closed");
    support::WriteBytes(folder / "one.csv", "only\nheadwords\n");
    message = RefusalOf([&] { ReadWordTableFile(folder / "one.csv"); });
    EXPECT_NE(message.find("holds no line of a headword and an entry"), std::string::npos)
        << message;
}

}  // namespace
}  // namespace yomitor::dictionaries
