// Tests of the whole source build on small FreeDict, EDICT and WordNet
// fixtures made here: merged entries, headwords, output files, determinism,
// and the program's handling of missing sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "DictbuildFixtures.h"
#include "dictionaries/SourceBuilder.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;

// Each pair is an index key and the entry's text. The two "run" entries must merge into one row,
// while both keys "set" part again because the headword is taken from the text, "Set" and "set".
// In the verb "run", the numbers after 走る only separate glosses of one translation.
const std::vector<std::pair<std::string, std::string>> kFreedict = {
    {"00-database-info", "tiny FreeDict\n"},
    {"run", "run //ɹʌn// <n>\n1. 走り\nact of running\n2. 小川\ncreek\n"},
    {"run", "run //ɹʌn// <v>\n走る 2.\nto move quickly on two feet\n 3.\nto move quickly\n"},
    {"set", "Set //ˈsɛt// <pn>\nセト\nEgyptian god\n"},
    {"set", "set //sɛt// <adj>\n準備, 用意\nready, prepared\n"},
    {"take off", "take off /tˈeɪk ˈɒf/ <v>\n飛び立つ\nto begin flight\n"},
    {"quote", "quote <n>\n引用\nsay \"this\", then that\n"},
};

// The escaped bytes are U+3000, an ideographic space, which opens the header line. The lines cover
// a tag for the whole entry, numbered senses with tags of their own, a remark in brackets after a
// gloss, and a (chn) word.
const char* const kEdictUtf8 =
    "\xE3\x80\x80？？？ /EDICT header/\n"
    "走る [はしる] /(v5r,vi) (1) to run/(v5r,vi) (2) to travel/(P)/\n"
    "駆ける [かける] /(v1,vi) to run (race, esp. horse)/to dash/\n"
    "諦める [あきらめる] /(v1,vt) to give up/to abandon/(P)/\n"
    "わんわん /(n) (chn) doggy/\n";

// Keys are lower case as in the index; the row's headword "London" comes from the first line of
// the text. The synonym list runs over a line break and names its own headword, so both have to be
// dealt with before the row is right.
const std::vector<std::pair<std::string, std::string>> kWordnet = {
    {"00-database-short", "     WordNet (r) 3.0 (2006)\n"},
    {"run",
     "run\n    v 1: move fast by using one's feet; \"Don't run\" [syn: {scat},\n         {run}]\n"},
    {"london", "London\n    n 1: the capital of England, \"big\", old\n"},
};

// Each Fixture has a temporary folder of its own, and the paths in options point into it, so
// copies of options must not be used after the Fixture is gone. The out folder is not made here,
// which lets a test tell whether the build wrote anything.
struct Fixture {
    TempFolder folder;
    BuildOptions options;
    Fixture() {
        testing::WriteDictd(folder / "freedict", kFreedict);
        // The table tests expect UTF-8 from this EUC-JP file, so the build has to convert it as it
        // reads.
        support::WriteBytes(folder / "edict", files::ConvertText(kEdictUtf8, "UTF-8", "EUC-JP"));
        testing::WriteDictd(folder / "wn", kWordnet);
        options.freedictBase = folder / "freedict";
        options.edictPath = folder / "edict";
        options.wordnetBase = folder / "wn";
        options.outDir = folder / "out";
        // The form rows and function words have tests of their own.
        options.wordnetDictFolder.clear();
        options.functionWords = false;
    }
};

// Reads a built table into a map by headword, checking the header row on the way. The keys are
// case-sensitive, so "Set" and "set" do not collide.
std::map<std::string, std::string> Table(const std::string& path) {
    auto rows = testing::ReadCsv(support::ReadBytes(path));
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"fld1", "fld2"}));
    std::map<std::string, std::string> table;
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].size(), 2u) << i;
        // emplace refuses a key it already holds, so a second row for a headword fails here. That
        // is also why the map's size can stand for the number of rows.
        EXPECT_TRUE(table.emplace(rows[i][0], rows[i][1]).second) << "two rows for " << rows[i][0];
    }
    return table;
}

TEST(DictbuildEnglishJapaneseSource, MergesEveryEntryOfAHeadwordIntoOneRow) {
    Fixture fixture;
    BuildDictionarySources(fixture.options);
    auto table = Table(fixture.folder / "out/qmtDICDATA/qmtDICEJ.txt");

    // The pronunciation is the same in both FreeDict entries and is shown once. Senses are
    // numbered only where a part of speech has several, so the noun gets 1. and 2. and the verb
    // none. EDICT's part follows under its own heading, found through "to run" without its "to",
    // and the remark about the race moves behind the Japanese.
    EXPECT_EQ(table["run"],
              "[n] /ɹʌn/\r\n1. 走り (act of running)\r\n2. 小川 (creek)\r\n"
              "[v]\r\n走る (to move quickly on two feet; to move quickly)\r\n"
              "EDICT:\r\n[v]\r\n走る [はしる]\r\n駆ける [かける] (race, esp. horse)");
    // Headwords keep their case: the god and the adjective stay apart.
    EXPECT_EQ(table["Set"], "[pn] /ˈsɛt/\r\nセト (Egyptian god)");
    EXPECT_EQ(table["set"], "[adj] /sɛt/\r\n準備, 用意 (ready, prepared)");
    // Multi-word headwords from both sources.
    EXPECT_EQ(table["take off"], "[v] /tˈeɪk ˈɒf/\r\n飛び立つ (to begin flight)");
    // EDICT's equivalents under the part of speech of their sense.
    EXPECT_EQ(table["give up"], "[v]\r\n諦める [あきらめる]");
    // "to dash" has no tag of its own; its [v] comes from the (v1,vi) that opens the line.
    EXPECT_EQ(table["dash"], "[v]\r\n駆ける [かける]");
    // Child language is kept only where nothing else is.
    EXPECT_EQ(table["doggy"], "[n]\r\nわんわん");
    // Commas and double quotes are both special in CSV, so this row shows that the quoting is
    // undone without loss.
    EXPECT_EQ(table["quote"], "[n]\r\n引用 (say \"this\", then that)");
    EXPECT_EQ(table["travel"], "[v]\r\n走る [はしる]");  // a later sense's gloss
}

TEST(DictbuildEnglishEnglishSource, OneRowPerWordnetEntry) {
    Fixture fixture;
    auto result = BuildDictionarySources(fixture.options);
    auto table = Table(fixture.folder / "out/qmtDICDATA/qmtDICEE.txt");
    EXPECT_EQ(result.englishEnglishRows, 2u);
    // Three entries went in, but 00-database-short describes the database and gives no row. The
    // size is checked before the lookups below because operator[] would add a missing headword.
    EXPECT_EQ(table.size(), 2u);
    // The headword is left out of its own synonyms, so {scat}, {run} becomes scat alone.
    EXPECT_EQ(table["run"], "v 1: move fast by using one's feet; \"Don't run\" [syn: scat]");
    EXPECT_EQ(table["London"], "n 1: the capital of England, \"big\", old");
}

TEST(DictbuildDictionarySources, WritesTheFourFilesInTheDriversFormat) {
    Fixture fixture;
    auto result = BuildDictionarySources(fixture.options);
    const std::string folder = fixture.folder / "out/qmtDICDATA";
    EXPECT_EQ(result.sourceFolder, folder);
    const std::string ej = support::ReadBytes(folder + "/qmtDICEJ.txt");
    // Nine characters of header and the two of CR LF make the 11.
    EXPECT_EQ(ej.substr(0, 11), "fld1,fld2\r\n");
    EXPECT_TRUE(ej.ends_with("\r\n"));
    EXPECT_TRUE(files::IsValidIn(ej, "UTF-8"));
    EXPECT_EQ(result.englishJapaneseRows, Table(folder + "/qmtDICEJ.txt").size());
    const std::string schema = support::ReadBytes(folder + "/schema.ini");
    // 65001 is the Windows code page number of UTF-8, so the schema must agree with the encoding
    // checked above.
    EXPECT_NE(
        schema.find(
            "[qmtDICEJ.txt]\r\nColNameHeader=True\r\nFormat=CSVDelimited\r\nCharacterSet=65001"),
        std::string::npos);
    EXPECT_NE(schema.find("[qmtDICEE.txt]\r\n"), std::string::npos);
    const std::string sources = support::ReadBytes(folder + "/SOURCES.txt");
    EXPECT_EQ(sources, SourcesStatement());
    for (const char* needle : {"FreeDict", "EDICT", "WordNet 3.0", "Attribution-ShareAlike"})
        EXPECT_NE(sources.find(needle), std::string::npos) << needle;
}

TEST(DictbuildDictionarySources, SameInputGivesTheSameBytes) {
    Fixture fixture;
    BuildDictionarySources(fixture.options);
    BuildOptions again = fixture.options;
    // Only the output folder differs between the two builds, so its path must not find its way
    // into a file.
    again.outDir = fixture.folder / "again";
    BuildDictionarySources(again);
    for (const char* name : {"qmtDICEJ.txt", "qmtDICEE.txt", "schema.ini", "SOURCES.txt"}) {
        const std::string first =
            support::ReadBytes(fixture.folder / ("out/qmtDICDATA/" + std::string(name)));
        // Two empty files would also compare equal.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first,
                  support::ReadBytes(fixture.folder / ("again/qmtDICDATA/" + std::string(name))))
            << name;
    }
    // Building over an existing folder replaces it with the same bytes.
    const std::string before = support::ReadBytes(fixture.folder / "out/qmtDICDATA/qmtDICEJ.txt");
    BuildDictionarySources(fixture.options);
    EXPECT_EQ(support::ReadBytes(fixture.folder / "out/qmtDICDATA/qmtDICEJ.txt"), before);
}

TEST(DictbuildDictionarySources, MissingSourceNamesItAndWritesNothing) {
    struct Case {
        const char* what;
        // A pointer to member lets each case replace one source path and keep the other two valid.
        std::string BuildOptions::*member;
    };
    const Case kCases[] = {{"freedict", &BuildOptions::freedictBase},
                           {"edict", &BuildOptions::edictPath},
                           {"wn", &BuildOptions::wordnetBase}};
    for (const auto& c : kCases) {
        Fixture fixture;
        fixture.options.*c.member = fixture.folder / "missing";
        try {
            BuildDictionarySources(fixture.options);
            ADD_FAILURE() << c.what;
        } catch (const ComponentError& error) {
            EXPECT_NE(std::string(error.what()).find(fixture.folder / "missing"), std::string::npos)
                << error.what();
        }
        // The Fixture never made this folder, so finding it would mean the build started writing
        // before it had found all its sources.
        EXPECT_FALSE(std::filesystem::exists(fixture.folder / "out")) << c.what;
    }
}

// Runs the program through the shell and returns its exit status. The arguments are not quoted, so
// paths in them must be free of spaces. The error file is written anew on each run and holds the
// last run's messages only.
int RunProgram(const std::string& arguments, const std::string& errorFile) {
    const std::string command =
        std::string(YOMITOR_DICTBUILD_EXE) + " " + arguments + " >/dev/null 2>" + errorFile;
    int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit; -1 matches none of the statuses the test
    // expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DictbuildProgram, ExitStatusAndMessages) {
    Fixture fixture;
    const std::string errors = fixture.folder / "stderr.txt";
    const std::string sources = " --freedict " + fixture.options.freedictBase + " --edict " +
                                fixture.options.edictPath + " --wordnet " +
                                fixture.options.wordnetBase;

    EXPECT_EQ(RunProgram("--out " + fixture.options.outDir + sources, errors), 0);
    EXPECT_TRUE(std::filesystem::exists(fixture.folder / "out/qmtDICDATA/qmtDICEJ.txt"));

    // Without --out the command line itself is wrong, which is status 2, and the message names the
    // option.
    EXPECT_EQ(RunProgram(sources, errors), 2);
    EXPECT_NE(support::ReadBytes(errors).find("--out"), std::string::npos);

    EXPECT_EQ(RunProgram("--out " + (fixture.folder / "x") + " --bogus", errors), 2);

    // --edict is given twice here and the later one counts, as the message naming "nope" shows.
    // The command line is valid but a source is missing, hence status 1 and not 2.
    EXPECT_EQ(RunProgram("--out " + (fixture.folder / "y") + sources + " --edict " +
                             (fixture.folder / "nope"),
                         errors),
              1);
    EXPECT_NE(support::ReadBytes(errors).find("EDICT file not found: " + (fixture.folder / "nope")),
              std::string::npos)
        << support::ReadBytes(errors);
    EXPECT_FALSE(std::filesystem::exists(fixture.folder / "y"));
}

}  // namespace
}  // namespace yomitor::dictionaries
