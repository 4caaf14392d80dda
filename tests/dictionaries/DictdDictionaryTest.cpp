// Tests of users' dictd dictionaries: any dictionary read back entry for
// entry, the headword in its entry's own case, dictd's own entries giving
// title and licence, and broken ones refused with the file named.
#include <gtest/gtest.h>

#include <functional>

#include "DictbuildFixtures.h"
#include "RefusalCheck.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/DictdDictionary.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;

// Index headwords are in lower case while the entry texts carry the real spelling, so the reader
// has to recover the case from the text. The "london" entry has more than the headword on its
// first line, "nasa" and "take off" have the headword alone there, and "run" does not name its
// headword at all. Tests below depend on these differences, so changing an entry changes the
// expected rows.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"00-database-short", "00-database-short\n     Tiny test dictionary\n"},
    {"00-database-info",
     "00-database-info\nA tiny dictionary.\n\nAvailability:\n\n  Licensed under the\n  GNU "
     "GPL.\n\nEnd.\n"},
    {"london", "London /ˈlʌndən/ <pn>\n1. ロンドン\n"},
    {"nasa", "NASA\n  米国航空宇宙局\n"},
    {"take off", "take off\n  離陸する\n"},
    {"run", "a verb without its headword line\n"},
};

// Checks the whole path from files to rows. The two "00-database" entries must turn into title and
// licence instead of rows, which leaves four rows from six entries.
TEST(DictbuildDictdDictionary, ReadsAnyDictionaryEntryForEntry) {
    TempFolder folder;
    testing::WriteDictdDictzip(folder / "tiny", kEntries);
    // The user may pick the index, the data file or the bare base name; each must lead to the same
    // pair of files and so to the same dictionary.
    for (const std::string& path :
         {folder / "tiny.index", folder / "tiny.dict.dz", folder / "tiny"}) {
        const UserDictionary dictionary = ReadDictdDictionary(path);
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& row : dictionary.rows) rows.emplace_back(row.headword, row.entryText);
        // A first line holding only the headword is dropped, as with NASA, but London's stays
        // because it also carries pronunciation and word class. Line breaks inside an entry become
        // CR LF and the last one goes. The spaces that indent a line are kept.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"London", "London /ˈlʌndən/ <pn>\r\n1. ロンドン"},
            {"NASA", "  米国航空宇宙局"},
            {"take off", "  離陸する"},
            {"run", "a verb without its headword line"},
        };
        EXPECT_EQ(rows, expected) << path;
        EXPECT_EQ(dictionary.title, "Tiny test dictionary");
        // The licence is the paragraph after "Availability:", with its indented lines joined by
        // single spaces. It ends at the empty line, so "End." is not part of it.
        EXPECT_EQ(dictionary.licence, "Licensed under the GNU GPL.");
        EXPECT_EQ(dictionary.format, "dictd");
    }
}

// An index may also stand beside uncompressed data in a .dict file.
TEST(DictbuildDictdDictionary, ReadsThePlainDataFileToo) {
    TempFolder folder;
    testing::WriteDictd(folder / "plain", {{"cat", "cat\n猫\n"}});
    // Moves the compressed data to a name that does not belong to the base, so that only
    // plain.dict can supply the entry. The index written with it still fits, because plain.dict
    // gets the same eight bytes.
    std::filesystem::rename(folder / "plain.dict.dz", folder / "plain.gz");
    support::WriteBytes(folder / "plain.dict", "cat\n猫\n");
    const UserDictionary dictionary = ReadDictdDictionary(folder / "plain.index");
    ASSERT_EQ(dictionary.rows.size(), 1u);
    EXPECT_EQ(dictionary.rows[0].entryText, "猫");
}

// Each case takes a sound dictionary, damages one thing and expects a refusal that names the file
// at fault, which is not always the file that was opened: the index is passed in, yet a bad entry
// text is blamed on .dict.dz.
TEST(DictbuildDictdDictionary, RefusesBrokenDictionariesNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string& base)> spoil;
        const char* file;
        const char* problem;
    };
    const Case kCases[] = {
        {"offset past the end",
         [](const std::string& b) {
             // BAAA is 64 * 64 * 64 = 262144, far beyond these few entries. The line itself is
             // well formed, so the fault shows only when the offset is compared with the size of
             // the data.
             support::WriteBytes(b + ".index", support::ReadBytes(b + ".index") + "far\tBAAA\tB\n");
         },
         ".dict.dz", "the entry of \"far\" points past the end"},
        {"malformed index line",
         [](const std::string& b) { support::WriteBytes(b + ".index", "run\tA\n"); }, ".index",
         "line 1"},
        {"not UTF-8",
         [](const std::string& b) {
             // The length E is 4 and covers exactly "caf" and the byte E9, so the entry lies
             // inside the data and only its encoding can be refused.
             support::WriteBytes(b + ".index", "cafe\tA\tE\n");
             support::WriteBytes(b + ".dict.dz", testing::Dictzip("caf\xe9\n"));
         },
         ".dict.dz", "is not UTF-8"},
        {"invalid chunk table",
         [](const std::string& b) {
             std::string dz = support::ReadBytes(b + ".dict.dz");
             // Flipping the lowest bit changes the chunk count by one, so it no longer agrees with
             // the sizes listed after it.
             dz[testing::kDictzipChunkCountAt] ^= 1;
             support::WriteBytes(b + ".dict.dz", dz);
         },
         ".dict.dz", "chunk table"},
        {"no data", [](const std::string& b) { std::filesystem::remove(b + ".dict.dz"); }, ".index",
         "no .dict or .dict.dz"},
    };
    for (const auto& c : kCases) {
        // A new folder for each case keeps one case's damage out of the next.
        TempFolder folder;
        const std::string base = folder / "d";
        testing::WriteDictdDictzip(base, kEntries);
        c.spoil(base);
        testing::ExpectRefusal([&] { ReadDictdDictionary(base + ".index"); }, base + c.file,
                               c.problem, c.what);
    }
}

// Calls the row maker directly, without files. Its text keeps LF and the final line break, so the
// change to CR LF and the trimming seen in the first test happen outside DictdEntryRow.
TEST(DictbuildDictdDictionary, TakesTheHeadwordsCaseFromItsEntry) {
    struct Case {
        const char* index;
        const char* text;
        const char* headword;
        const char* entry;
    };
    // The headword is replaced only when the entry's first line begins with the same word in
    // another case. An entry that is nothing but its headword gives an empty text, with or without
    // a line break after it, and an empty entry keeps the index's headword.
    const Case kCases[] = {
        {"london", "London //x// <pn>\n1. ロンドン\n", "London",
         "London //x// <pn>\n1. ロンドン\n"},
        {"nasa", "NASA\n米国航空宇宙局", "NASA", "米国航空宇宙局"},
        {"nasa", "NASA", "NASA", ""},
        {"lond", "London\nx", "lond", "London\nx"},  // a longer word is not the headword
        {"run", "", "run", ""},
    };
    for (const auto& c : kCases) {
        const DictionaryRow row = DictdEntryRow(c.index, c.text);
        EXPECT_EQ(row.headword, c.headword) << c.index << " / " << c.text;
        EXPECT_EQ(row.entryText, c.entry) << c.index << " / " << c.text;
    }
}

}  // namespace
}  // namespace yomitor::dictionaries

namespace yomitor::dictionaries {
namespace {

// dictd's own entries, as dictd's writer dictfmt makes them (headwords
// folded "00databaseshort" or, with --allchars, "00-database-short") and in
// another case, never become headwords; their title comes without its name.
TEST(DictbuildDictdDictionary, DictdsOwnEntriesAreNoHeadwords) {
    TempFolder folder;
    std::vector<std::string> bases;
    // The shell's "command -v" ends with status 0 only when it finds the program, so the test also
    // runs on machines without dictfmt, with fewer dictionaries.
    if (std::system("command -v dictfmt >/dev/null 2>&1") == 0) {
        support::WriteBytes(folder / "src.txt", ":cat:ねこ\n:dog:いぬ\n");
        // The empty option gives the base "fmt" and --allchars gives "fmtall", so the second run
        // does not overwrite the first.
        for (const char* option : {"", "--allchars"}) {
            const std::string base = folder / (std::string("fmt") + (option[0] ? "all" : ""));
            const std::string command = "cd " + folder.Path() + " && dictfmt --utf8 " + option +
                                        " -s 'Tiny Title' -u http://example.org -j " + base +
                                        " < src.txt >/dev/null 2>&1";
            // Stops the test here when dictfmt fails, since the reads below would otherwise report
            // missing files instead of the real cause.
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            bases.push_back(base);
        }
    } else {
        std::printf("dictfmt is not installed: only the test's own files are read\n");
    }
    // Covers capitals both with and without hyphens. The title's text repeats its name in lower
    // case under a headword in capitals, so removing that name must ignore case.
    testing::WriteDictdDictzip(folder / "upper",
                               {{"00-DATABASE-SHORT", "00-database-short\nTiny Title\n"},
                                {"00DATABASEURL", "http://example.org\n"},
                                {"cat", "cat\nねこ\n"},
                                {"dog", "dog\nいぬ\n"}});
    bases.push_back(folder / "upper");
    for (const std::string& base : bases) {
        const UserDictionary dictionary = ReadDictdDictionary(base + ".index");
        std::vector<std::string> headwords;
        for (const auto& row : dictionary.rows) headwords.push_back(row.headword);
        EXPECT_EQ(headwords, (std::vector<std::string>{"cat", "dog"})) << base;
        EXPECT_EQ(dictionary.title, "Tiny Title") << base;
    }
}

}  // namespace
}  // namespace yomitor::dictionaries
