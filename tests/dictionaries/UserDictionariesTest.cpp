// Tests of users' dictionaries joined to a program folder's sources:
// the merged table, the kept built-in table and copies, adding and removing
// in any order giving the same table, refused dictionaries changing
// nothing, a rebuild of the sources by yomitor-dictbuild keeping the users'
// rows, and staged changes undone when one of them fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <map>

#include "DictbuildFixtures.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/StagedChanges.h"
#include "dictionaries/TableMerge.h"
#include "dictionaries/UserDictionaries.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// Every file under the folder, by relative path, with its bytes; folders
// as "/" entries.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // A map keeps the paths sorted, so two snapshots compare equal whatever order the file system
    // lists them in. Times are not recorded, and a link to a file shows only the bytes it leads
    // to, so tests that care about either check it separately.
    std::map<std::string, std::string> files;
    // A missing folder gives an empty map, since the iterator below would throw on it.
    if (!fs::exists(folder)) return files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(item.path(), folder).string();
        files[relative] = item.is_directory() ? "/" : ReadBytes(item.path().string());
    }
    return files;
}

// "cat" and "Cat" are the same headword once case is folded, so a user's row for "cat" has to come
// after both of them, or before both when placed first.
const std::vector<DictionaryRow> kBuiltIn = {
    {"apple", "りんご"}, {"cat", "猫"}, {"Cat", "キャット"}, {"run", "走る"}, {"zoo", "動物園"}};

// A program folder with built-in sources as yomitor-dictbuild writes them,
// and a folder of the user's own dictionaries elsewhere.
struct Folders {
    // The root must stay the first member: the paths below are built from it, and members are
    // initialised in the order of their declaration.
    TempFolder root;
    std::string program = root / "program";
    std::string sources = root / "program/qmtDICDATA";
    std::string mine = root / "mine";
    // The three user dictionaries overlap on purpose: "cat" is in the StarDict and the ■ file as
    // well as in the built-in table, "run" in the ■ file and the built-in table, while
    // "yomitorword" and "zebra" are new headwords.
    Folders() {
        fs::create_directories(sources);
        fs::create_directories(mine);
        WriteBytes(sources + "/qmtDICEJ.txt", FormatTable(kBuiltIn));
        WriteBytes(sources + "/qmtDICEE.txt", FormatTable({{"cat", "a small feline"}}));
        WriteBytes(sources + "/schema.ini", FormatSchemaIni({"qmtDICEJ.txt", "qmtDICEE.txt"}));
        testing::WritePlainStardict(mine + "/star",
                                    {{"cat", "ねこ (StarDict)"}, {"yomitorword", "読み取り語"}});
        WriteBytes(
            mine + "/eiji.txt",
            files::ConvertText("■cat : 猫 (■)\r\n■run  {動} : 走る (■)\r\n", "UTF-8", "CP932"));
        testing::WriteDictdDictzip(mine + "/dd", {{"zebra", "zebra\n縞馬\n"}});
    }
    // Reads the table at the place where the program looks for it, so it gives the built-in rows
    // alone or the merged ones, depending on what was done before.
    std::string Table(const std::string& name = "qmtDICEJ") const {
        return ReadBytes(sources + "/" + name + ".txt");
    }
};

std::vector<DictionaryRow> Rows(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<DictionaryRow> out;
    for (const auto& [headword, text] : rows) out.push_back({headword, text});
    return out;
}

// Adding must copy the user's files and set the built-in table aside, touching neither the
// originals nor the table that was not asked for.
TEST(DictbuildUserDictionaries, AddMergesKeepsTheBuiltInTableAndCopiesAndLeavesTheUsersFiles) {
    Folders f;
    const auto mineBefore = Snapshot(f.mine);
    const std::string builtIn = f.Table();
    const std::string englishEnglish = f.Table("qmtDICEE");
    // Taken before the table is set aside, as a copy made by reading and writing the bytes would
    // get a new time.
    const auto builtInTime = fs::last_write_time(f.sources + "/qmtDICEJ.txt");

    // Given by its .idx file, the dictionary is still found as a whole: it is named "star" and
    // recorded below under star.ifo.
    const auto added = AddUserDictionaries(f.sources, {f.mine + "/star.idx"}, {});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].entry.name, "star");
    EXPECT_EQ(added[0].entry.target, "qmtDICEJ");
    EXPECT_EQ(added[0].rows, 2u);
    EXPECT_EQ(added[0].format, "StarDict 3.0.0");

    EXPECT_EQ(Snapshot(f.mine), mineBefore);
    EXPECT_EQ(ReadBytes(f.sources + "/builtin/qmtDICEJ.txt"), builtIn);
    // Kept as it was, its time too: scripts/prepare-dictionaries compares it with the packages.
    EXPECT_EQ(fs::last_write_time(f.sources + "/builtin/qmtDICEJ.txt"), builtInTime);
    // The expected table comes from the same merge, with the user's rows in the last place; the
    // merge itself has its own tests.
    EXPECT_EQ(f.Table(),
              MergeTable(builtIn, {},
                         Rows({{"cat", "ねこ (StarDict)"}, {"yomitorword", "読み取り語"}}), ""));
    EXPECT_EQ(f.Table("qmtDICEE"), englishEnglish);
    // A built-in copy is kept only for a table that has users' rows, so the English-English one
    // has none.
    EXPECT_FALSE(fs::exists(f.sources + "/builtin/qmtDICEE.txt"));
    for (const char* copy : {"star.ifo", "star.idx", "star.dict.dz"})
        EXPECT_EQ(ReadBytes(f.sources + "/user/star/" + copy), ReadBytes(f.mine + "/" + copy))
            << copy;
    // Skips whatever stands before the entry of "star" in the list. The fields are the name, the
    // table, the place among the rows, the format and the main file; the closing line break also
    // shows that nothing follows.
    EXPECT_EQ(ReadBytes(f.sources + "/user/dictionaries.tsv")
                  .substr(ReadBytes(f.sources + "/user/dictionaries.tsv").find("\nstar")),
              "\nstar\tqmtDICEJ\tafter\tstardict\tstar.ifo\n");
    // Nothing half-made is left beside the files.
    for (const auto& [path, bytes] : Snapshot(f.program))
        EXPECT_TRUE(path.find(".part") == std::string::npos &&
                    path.find(".old") == std::string::npos)
            << path;
}

// The merged table depends only on the built-in rows and on the dictionaries still present, in the
// order they were added, not on the steps that led there.
TEST(DictbuildUserDictionaries, AnyOrderOfAddingAndRemovingGivesTheSameTable) {
    Folders f;
    const std::string builtIn = f.Table();
    AddUserDictionaries(f.sources, {f.mine + "/star.ifo"}, {});
    AddUserDictionaries(f.sources, {f.mine + "/eiji.txt", f.mine + "/dd.index"}, {});
    const std::string all = f.Table();
    RemoveUserDictionary(f.sources, "star");
    const std::string withoutStar = f.Table();

    // A second folder that never had "star" is the yardstick. It names the dictd dictionary by its
    // .dict.dz instead of its .index, and both must lead to the same rows.
    Folders g;
    AddUserDictionaries(g.sources, {g.mine + "/eiji.txt", g.mine + "/dd.dict.dz"}, {});
    EXPECT_EQ(withoutStar, g.Table());

    // The users' rows of one headword follow in the order the dictionaries were added.
    const std::string cat =
        "\"cat\",\"猫\"\r\n\"Cat\",\"キャット\"\r\n\"cat\",\"ねこ (StarDict)\"\r\n\"cat\",\"猫 "
        "(■)\"\r\n";
    // Both built-in spellings come first, then the row of "star", added first, then that of
    // "eiji".
    EXPECT_NE(all.find(cat), std::string::npos) << all;

    RemoveUserDictionary(f.sources, "eiji");
    RemoveUserDictionary(f.sources, "dd");
    // Once the last dictionary is gone the table is the built-in one again, byte for byte, and the
    // set-aside copy and the copied files are gone too.
    EXPECT_EQ(f.Table(), builtIn);
    EXPECT_FALSE(fs::exists(f.sources + "/builtin/qmtDICEJ.txt"));
    EXPECT_FALSE(fs::exists(f.sources + "/user/star"));
    EXPECT_TRUE(ListUserDictionaries(f.sources).empty());
}

// With both options set, the user's "cat" goes before the built-in one in qmtDICEE, and qmtDICEJ
// keeps its bytes. "yomitorword" has no built-in rows, so its place follows from the headword
// alone.
TEST(DictbuildUserDictionaries, FirstAndEnglishEnglishChooseThePlaceAndTheTable) {
    Folders f;
    const std::string englishJapanese = f.Table();
    AddUserDictionaries(f.sources, {f.mine + "/star.ifo"}, {.englishEnglish = true, .first = true});
    EXPECT_EQ(f.Table(), englishJapanese);
    EXPECT_EQ(f.Table("qmtDICEE"),
              "fld1,fld2\r\n\"cat\",\"ねこ (StarDict)\"\r\n\"cat\",\"a small feline\"\r\n"
              "\"yomitorword\",\"読み取り語\"\r\n");
    const auto listed = ListUserDictionaries(f.sources);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].entry.target, "qmtDICEE");
    EXPECT_TRUE(listed[0].entry.first);
    EXPECT_EQ(listed[0].rows, 2u);
    EXPECT_EQ(listed[0].title, "Test dictionary");
}

// Each case adds a good dictionary and a bad one in the same call, and the program folder must
// come out of it unchanged, the good one left out as well.
TEST(DictbuildUserDictionaries, ARefusedDictionaryChangesNothing) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& mine)> make;  // returns the path to add
        const char* problem;
    };
    // Writes a two-word StarDict dictionary and damages it: options change what the writer
    // produces, spoil alters the finished files. Either may be empty. It is left uncompressed
    // unless a case asks otherwise, so that the .dict file can be overwritten directly.
    auto star = [](const std::string& mine, std::function<void(testing::StardictOptions&)> options,
                   std::function<void(const std::string&)> spoil) {
        testing::StardictOptions o;
        o.dictzip = false;
        if (options) options(o);
        testing::WritePlainStardict(mine + "/bad", {{"alpha", "α"}, {"beta", "β"}}, o);
        if (spoil) spoil(mine + "/bad");
        return mine + "/bad.ifo";
    };
    const Case kCases[] = {
        {"truncated .idx",
         [&](const std::string& m) {
             return star(m, {}, [](const std::string& b) {
                 // An .idx record is the word, a zero byte, a four-byte offset and a four-byte
                 // size. That of "alpha" takes 6 + 8 = 14 bytes, so nine bytes end inside its
                 // offset.
                 WriteBytes(b + ".idx", ReadBytes(b + ".idx").substr(0, 9));
             });
         },
         "bad.idx: "},
        {"offset past the end of .dict",
         [&](const std::string& m) {
             // The two bytes of "α" are enough for the entry of "alpha", so "beta" is the first
             // whose offset and size reach past the end.
             return star(m, {}, [](const std::string& b) { WriteBytes(b + ".dict", "α"); });
         },
         "bad.dict: the entry of \"beta\" points past the end"},
        {"wrong word count",
         [&](const std::string& m) { return star(m, [](auto& o) { o.wordCountChange = -1; }, {}); },
         "bad.ifo: the .ifo's wordcount is 1"},
        {"invalid dictzip chunk table",
         [&](const std::string& m) {
             return star(
                 m, [](auto& o) { o.dictzip = true; },
                 [](const std::string& b) {
                     std::string dz = ReadBytes(b + ".dict.dz");
                     // Flipping the lowest bit changes the chunk count by one whatever it was, so
                     // it no longer agrees with the table that follows it.
                     dz[testing::kDictzipChunkCountAt] ^= 1;
                     WriteBytes(b + ".dict.dz", dz);
                 });
         },
         "bad.dict.dz: "},
        {"■ file in an unknown encoding",
         [](const std::string& m) {
             WriteBytes(m + "/bad.txt",
                        "\x81\xA1"
                        "cafe : caf\xE9\r\n");
             return m + "/bad.txt";
         },
         "bad.txt: in an unknown encoding"},
        {"binary file",
         [](const std::string& m) {
             WriteBytes(m + "/bad.bin", std::string("\x7f"
                                                    "ELF\x02\x01\x01\0\0\0\0\0",
                                                    12));
             return m + "/bad.bin";
         },
         "bad.bin: a binary file"},
        {"no such file", [](const std::string& m) { return m + "/none.ifo"; },
         "none.ifo: no such file"},
        {"name already taken", [](const std::string& m) { return m + "/star.ifo"; },
         "already added"},
    };
    for (const auto& c : kCases) {
        // Fresh folders for each case, so that no damaged file or half-done change carries over to
        // the next.
        Folders f;
        // Added beforehand so that the last case finds its name taken, and so that the refusals
        // meet a table that already holds users' rows.
        AddUserDictionaries(f.sources, {f.mine + "/star.ifo"}, {});
        const auto before = Snapshot(f.program);
        const std::string bad = c.make(f.mine);
        try {
            // The good dictionary comes first in the list, so a version that applied them one by
            // one would leave its rows behind and fail the comparison below.
            AddUserDictionaries(f.sources, {f.mine + "/eiji.txt", bad}, {});
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const ComponentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos)
                << c.what << ": " << error.what();
        }
        EXPECT_EQ(Snapshot(f.program), before) << c.what;
    }
}

// The link itself is what gets set aside and later put back; the file it points to is only read.
TEST(DictbuildUserDictionaries, AnInstalledTableLinkedInIsNeverWrittenThrough) {
    // An installed package's user folder links the installed sources in.
    Folders f;
    const std::string installed = f.root / "installed-qmtDICEJ.txt";
    fs::rename(f.sources + "/qmtDICEJ.txt", installed);
    // The installed file now lies outside the program folder, and the sources reach it only
    // through this link.
    fs::create_symlink(installed, f.sources + "/qmtDICEJ.txt");
    const std::string builtIn = ReadBytes(installed);

    AddUserDictionaries(f.sources, {f.mine + "/star.ifo"}, {});
    EXPECT_EQ(ReadBytes(installed), builtIn);
    // The merged table is a file of its own in the place of the link. Writing to the old path
    // without replacing the link would have changed the installed file.
    EXPECT_FALSE(fs::is_symlink(f.sources + "/qmtDICEJ.txt"));
    EXPECT_TRUE(fs::is_symlink(f.sources + "/builtin/qmtDICEJ.txt"));
    EXPECT_NE(f.Table(), builtIn);

    RemoveUserDictionary(f.sources, "star");
    EXPECT_EQ(ReadBytes(installed), builtIn);
    EXPECT_TRUE(fs::is_symlink(f.sources + "/qmtDICEJ.txt"));
    // The link must come back with the same target, not as a copy of the bytes, which reading the
    // table could not tell apart.
    EXPECT_EQ(fs::read_symlink(f.sources + "/qmtDICEJ.txt"), installed);
}

// A name has to match a listed dictionary exactly. As part of a path, "star/" or an empty name
// would lead to a folder that exists, so finding a folder is not enough.
TEST(DictbuildUserDictionaries, RemovingAnUnknownNameChangesNothing) {
    Folders f;
    AddUserDictionaries(f.sources, {f.mine + "/star.ifo"}, {});
    const auto before = Snapshot(f.program);
    for (const char* name : {"nope", "../star", "", "star/"})
        EXPECT_THROW(RemoveUserDictionary(f.sources, name), ComponentError) << name;
    EXPECT_EQ(Snapshot(f.program), before);
}

// A rebuild overwrites the merged tables with new built-in ones; the merge after it must take
// these as the new base and add the users' rows from the copies kept in the user folder.
TEST(DictbuildUserDictionaries, AFreshBuildOfTheSourcesKeepsTheUsersRows) {
    Folders f;
    AddUserDictionaries(f.sources, {f.mine + "/star.ifo"}, {});
    // One dictionary goes to each table, so both have to be merged again.
    AddUserDictionaries(f.sources, {f.mine + "/dd.index"}, {.englishEnglish = true});
    // What yomitor-dictbuild writes on its next run: new built-in tables.
    const std::string fresh = FormatTable({{"cat", "猫 (new)"}, {"dog", "犬"}});
    const std::string freshEnglish = FormatTable({{"zebra", "an animal"}});
    WriteBytes(f.sources + "/qmtDICEJ.txt", fresh);
    WriteBytes(f.sources + "/qmtDICEE.txt", freshEnglish);
    EXPECT_EQ(MergeUserDictionariesAfterBuild(f.sources), 2u);
    // The set-aside copy now holds the new table. With the old one left there, removing the last
    // dictionary would bring back outdated rows.
    EXPECT_EQ(ReadBytes(f.sources + "/builtin/qmtDICEJ.txt"), fresh);
    EXPECT_EQ(f.Table(),
              MergeTable(fresh, {},
                         Rows({{"cat", "ねこ (StarDict)"}, {"yomitorword", "読み取り語"}}), ""));
    // The built-in "zebra" comes before the user's. The dictd entry began with its own headword on
    // a line, and only the text after that line is in the row.
    EXPECT_EQ(f.Table("qmtDICEE"),
              "fld1,fld2\r\n\"zebra\",\"an animal\"\r\n\"zebra\",\"縞馬\"\r\n");

    // A copy that can no longer be read: the fresh tables stay what the
    // rebuild reads, and no stale built-in copy is left to merge into later.
    WriteBytes(f.sources + "/user/star/star.idx", "cut");
    // The merge above replaced both tables, so they are written fresh again, as another rebuild
    // would do.
    WriteBytes(f.sources + "/qmtDICEJ.txt", fresh);
    WriteBytes(f.sources + "/qmtDICEE.txt", freshEnglish);
    EXPECT_THROW(MergeUserDictionariesAfterBuild(f.sources), ComponentError);
    EXPECT_EQ(f.Table(), fresh);
    // The dictionary for this table can still be read, yet its rows are not merged either: a
    // failure in one leaves both tables as built.
    EXPECT_EQ(f.Table("qmtDICEE"), freshEnglish);
    EXPECT_FALSE(fs::exists(f.sources + "/builtin/qmtDICEJ.txt"));
    EXPECT_FALSE(fs::exists(f.sources + "/builtin/qmtDICEE.txt"));
}

// Returns the exit code of the program, or -1 if it did not end normally, for instance by a
// signal. Its normal output is dropped, while error output still reaches the test log.
int RunDictbuild(const std::string& arguments) {
    const int status =
        std::system((std::string(YOMITOR_DICTBUILD_EXE) + " " + arguments + " >/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real program twice on the same small sources, to show that its own rebuild does the
// merge that the test before this one calls directly.
TEST(DictbuildUserDictionaries, YomitorDictbuildMergesTheUsersDictionariesAgain) {
    Folders f;
    testing::WriteDictd(f.root / "freedict", {{"run", "run //ɹʌn// <v>\n走る\nto run\n"}});
    WriteBytes(f.root / "edict",
               files::ConvertText("走る [はしる] /(v5r) to run/(P)/\n", "UTF-8", "EUC-JP"));
    testing::WriteDictd(f.root / "wn", {{"run", "run\n    v 1: move fast\n"}});
    // Both runs use these same arguments, so they build the same table and any difference comes
    // from the users' rows.
    const std::string sources = " --freedict " + (f.root / "freedict") + " --edict " +
                                (f.root / "edict") + " --wordnet " + (f.root / "wn") + " --out " +
                                f.program;
    ASSERT_EQ(RunDictbuild(sources), 0);
    // Read only after the first run, which replaces the table written by hand in the setup.
    const std::string builtIn = f.Table();
    AddUserDictionaries(f.sources, {f.mine + "/star.ifo"}, {});
    const std::string merged = f.Table();
    // Without this check the comparison after the second run could pass even if the dictionary had
    // added nothing.
    ASSERT_NE(merged, builtIn);

    ASSERT_EQ(RunDictbuild(sources), 0);
    EXPECT_EQ(f.Table(), merged);
    // The second run must set aside the table it built and not the merged one it found, or the
    // rows of "star" would outlast its removal.
    EXPECT_EQ(ReadBytes(f.sources + "/builtin/qmtDICEJ.txt"), builtIn);
    RemoveUserDictionary(f.sources, "star");
    EXPECT_EQ(f.Table(), builtIn);
}

// Checks the three ways a set of staged changes can end: a commit that fails, one that succeeds,
// and none at all.
TEST(DictbuildStagedChanges, AFailedCommitPutsBackWhatWas) {
    TempFolder folder;
    WriteBytes(folder / "b.txt", "old b");
    fs::create_directories(folder / "gone");
    WriteBytes(folder / "gone/x", "x");
    const auto before = Snapshot(folder.Path());
    {
        StagedChanges staged(folder / "changes.journal");
        staged.WriteFile(folder / "a.txt", "new a");
        staged.WriteFile(folder / "b.txt", "new b");
        // NewFolder returns the path to fill before the commit; the folder appears under its final
        // name only with the other changes.
        WriteBytes(staged.NewFolder(folder / "dir") + "/file", "f");
        staged.Remove(folder / "gone");
        staged.Move(folder / "missing", folder / "c.txt");  // fails: nothing to move
        // A new file, a replaced file, a new folder and a removal are staged along with the
        // failing move, so all of these kinds must be absent or undone afterwards.
        EXPECT_THROW(staged.Commit(), ComponentError);
    }
    // The journal lies in this same folder, so the comparison also shows that neither it nor any
    // staged file is left behind.
    EXPECT_EQ(Snapshot(folder.Path()), before);

    {
        // The same journal path is used again, so the failed commit must not stand in the way of a
        // new set of changes.
        StagedChanges staged(folder / "changes.journal");
        staged.WriteFile(folder / "a.txt", "new a");
        staged.WriteFile(folder / "b.txt", "new b");
        staged.Remove(folder / "gone");
        staged.Commit();
    }
    // Comparing the whole folder shows that "gone" went with its contents and that the journal was
    // removed after the commit.
    EXPECT_EQ(Snapshot(folder.Path()),
              (std::map<std::string, std::string>{{"a.txt", "new a"}, {"b.txt", "new b"}}));

    {
        StagedChanges staged(folder / "changes.journal");
        // a.txt exists by now, so giving up the staged text must leave "new a" in place and not
        // merely delete a file.
        staged.WriteFile(folder / "a.txt", "never");
    }  // not committed: the staged file goes
    EXPECT_EQ(Snapshot(folder.Path()),
              (std::map<std::string, std::string>{{"a.txt", "new a"}, {"b.txt", "new b"}}));
}

}  // namespace
}  // namespace yomitor::dictionaries
