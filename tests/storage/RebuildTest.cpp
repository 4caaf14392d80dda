// Tests of the dictionary rebuild's outcome table and of `yomitor-cli rebuild`.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "storage/DictionaryRebuild.h"
#include "storage/JetFiles.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::ReadBytes;
using support::TempFolder;
namespace fs = std::filesystem;

// What a dictionary file holds: "no file", "no table", "no index" or its
// rows as "headword=entry" lines in rowid order.
std::string Contents(const std::string& path) {
    // The check follows links, so a dangling link also reads as "no file".
    if (!fs::exists(path)) return "no file";
    Connection c;
    // A directory in the dictionary's place ends here too, as it cannot be opened as a database.
    if (!OpenJetConnection(c, path)) return "not a database";
    Recordset rs;
    // The index is looked up first but reported last: a file that lacks both the table and the
    // index reads as "no table".
    if (!OpenRecordset(c, rs, "SELECT name FROM sqlite_master WHERE name=\"MyIDX\"", false))
        return "?";
    const bool indexed = !rs.Eof();
    // The same recordset is opened again below, and opening one that is still open fails.
    rs.Close();
    if (!OpenRecordset(c, rs, "tbl00", false)) return "no table";
    if (!indexed) return "no index";
    std::string out = "rows:";
    while (!rs.Eof()) {
        out += rs.Fields("fld1").Value().value_or("<null>") + "=" +
               rs.Fields("fld2").Value().value_or("<null>") + ";";
        rs.MoveNext();
    }
    return out;
}

// The members are public because the prepare functions of OutcomeForEachSituation reach them
// through a RebuildTest reference, by which a test's derived class could not use protected ones.
class RebuildTest : public ::testing::Test {
  public:
    // The source folder is made on the first call, so a test that calls neither this nor
    // OldDictionary runs without a qmtDICDATA folder at all.
    void Source(const std::string& name, const std::string& content) {
        fs::create_directories(app / "qmtDICDATA");
        app.Write("qmtDICDATA/" + name + ".txt", content);
    }
    // An old dictionary holding one row, as a previous rebuild left it.
    void OldDictionary(const std::string& name) {
        Source("old", "fld1,fld2\nold,entry\n");
        ASSERT_TRUE(CreateJetFile(app / name));
        Connection c;
        ASSERT_TRUE(OpenJetConnection(c, app / name));
        // No MyIDX is made here, so Contents gives "no index" for this dictionary, while a rebuilt
        // one reads as "rows:" and its rows. That difference shows whether a file was replaced.
        c.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
        c.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (\"old\", \"entry\")");
        fs::remove(app / "qmtDICDATA/old.txt");
    }
    std::string EE() { return Contents(app / "qmtDICEE"); }
    std::string EJ() { return Contents(app / "qmtDICEJ"); }

    TempFolder app;
};

TEST_F(RebuildTest, BothSourcesReplaceBothDictionaries) {
    OldDictionary("qmtDICEE");
    OldDictionary("qmtDICEJ");
    Source("qmtDICEE", "fld1,fld2\nrun,to move fast\nrun,a race\n");
    Source("qmtDICEJ", "fld1,fld2\nrun,走る\n");
    const RebuildReport report = RebuildDictionaries(app.Path());
    EXPECT_FALSE(report.stoppedEarly);
    ASSERT_EQ(report.dictionaries.size(), 2u);
    EXPECT_EQ(report.dictionaries[0].name, "qmtDICEE");
    EXPECT_EQ(report.dictionaries[1].name, "qmtDICEJ");
    for (const auto& d : report.dictionaries) {
        EXPECT_TRUE(d.sourcePresent && d.fileCreated && d.tableCreated && d.filled)
            << d.name << ": " << d.error;
    }
    // Both entries for "run" count: a repeated headword is neither merged nor refused, and the
    // rows keep the order of the source.
    EXPECT_EQ(report.dictionaries[0].rowCount, 2);
    EXPECT_EQ(EE(), "rows:run=to move fast;run=a race;");
    EXPECT_EQ(EJ(), "rows:run=走る;");
}

TEST_F(RebuildTest, OutcomeForEachSituation) {
    struct Case {
        const char* situation;
        std::function<void(RebuildTest&)> prepare;
        const char* ee;
        const char* ej;
    };
    // One good row comes before the binary bytes. As 37 is odd, i * 37 % 256 takes each byte value
    // twice in 512 steps, among them zero, quotes and line ends. The expected "rows:" means that
    // the good row is not kept either: a failed load leaves no part of itself.
    std::string binary = "fld1,fld2\nok,row\n";
    for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37) % 256);
    const std::vector<Case> cases = {
        {"EJ source missing", [](RebuildTest& t) { t.Source("qmtDICEE", "fld1,fld2\nrun,x\n"); },
         "rows:run=x;", "rows:"},
        {"no source folder", [](RebuildTest&) {}, "rows:", "rows:"},
        {"unterminated quote",
         [](RebuildTest& t) {
             // The quote opened in the first row is never closed, so it takes in the "walk" line
             // too. The dictionary ends up empty, and the other one is still filled.
             t.Source("qmtDICEE", "fld1,fld2\nrun,\"open\nwalk,y\n");
             t.Source("qmtDICEJ", "fld1,fld2\nrun,z\n");
         },
         "rows:", "rows:run=z;"},
        {"binary source",
         [binary](RebuildTest& t) {
             t.Source("qmtDICEE", binary);
             t.Source("qmtDICEJ", "fld1,fld2\nrun,z\n");
         },
         "rows:", "rows:run=z;"},
        {"unknown character set",
         [](RebuildTest& t) {
             t.Source("qmtDICEE", "fld1,fld2\nrun,x\n");
             t.Source("qmtDICEJ", "fld1,fld2\nrun,z\n");
             // The section names only the source of qmtDICEJ, so qmtDICEE must load as usual
             // beside it.
             t.app.Write("qmtDICDATA/schema.ini", "[qmtDICEJ.txt]\nCharacterSet=NOSUCH\n");
         },
         "rows:run=x;", "rows:"},
        {"source without fld2", [](RebuildTest& t) { t.Source("qmtDICEE", "fld1,other\nrun,x\n"); },
         "rows:", "rows:"},
        {"dictionary path is a directory",
         [](RebuildTest& t) {
             // The subfolder makes the directory non-empty. Contents then reports "not a database"
             // before and after the rebuild.
             fs::create_directories(t.app / "qmtDICEE/sub");
             t.Source("qmtDICEJ", "fld1,fld2\nrun,z\n");
         },
         "not a database", "rows:run=z;"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder. The last case's files stay after the loop, and
        // the check below it needs them, so the directory case has to remain last.
        for (const auto& entry : fs::directory_iterator(app.Path())) fs::remove_all(entry.path());
        c.prepare(*this);
        // The first run finds no dictionary file and the second finds the one the first made, so a
        // source that fails or is missing must lead to the same contents both with and without a
        // file already there.
        for (int run = 1; run <= 2; ++run) {  // twice in a row: the same
            const RebuildReport report = RebuildDictionaries(app.Path());
            EXPECT_FALSE(report.stoppedEarly) << c.situation;
            EXPECT_EQ(EE(), c.ee) << c.situation << ", run " << run;
            EXPECT_EQ(EJ(), c.ej) << c.situation << ", run " << run;
        }
    }
    EXPECT_TRUE(fs::is_directory(app / "qmtDICEE/sub")) << "a directory is never deleted";
}

TEST_F(RebuildTest, RunningTwiceGivesTheSameDictionaries) {
    Source("qmtDICEE", "fld1,fld2\nb,2\na,1\na,1\n");
    Source("qmtDICEJ", "fld1,fld2\nc,3\n");
    RebuildDictionaries(app.Path());
    const std::string ee = EE(), ej = EJ();
    RebuildDictionaries(app.Path());
    EXPECT_EQ(EE(), ee);
    EXPECT_EQ(EJ(), ej);
    // Comparing the runs with each other would also pass if both failed alike, so the contents are
    // given in full. They show the source's order, b before a, and the repeated row kept twice.
    EXPECT_EQ(ee, "rows:b=2;a=1;a=1;");
}

// The statement is compared as text: the dot of the source's file name becomes #, and the folder
// is the one given plus qmtDICDATA, with no second slash added. In the folder a"b the quote is
// doubled, giving "/a""b/qmtDICDATA".
TEST_F(RebuildTest, FillStatementNamesTheSourceFolder) {
    EXPECT_EQ(DictionaryFillStatement("/opt/yomitor/", "qmtDICEJ"),
              "INSERT INTO tbl00 ( fld1, fld2 ) SELECT [qmtDICEJ#txt].fld1, [qmtDICEJ#txt].fld2 "
              "FROM qmtDICEJ#txt in "
              "\"/opt/yomitor/qmtDICDATA\" \"Text;\"");
    // A quote in the folder cannot end the literal.
    EXPECT_NE(DictionaryFillStatement("/a\"b/", "x").find("\"/a\"\"b/qmtDICDATA\""),
              std::string::npos);
}

// Records what a rebuild tells its observer.
struct ProgressLog : RebuildObserver {
    struct Call {
        std::string name;
        long long rows, bytesRead, sourceBytes;
    };
    // Calls for both dictionaries go into one list in the order they arrive, so its first and last
    // entries show which fill came first.
    std::vector<Call> calls;
    void RowsLoaded(const std::string& name, long long rows, long long bytesRead,
                    long long sourceBytes) override {
        calls.push_back({name, rows, bytesRead, sourceBytes});
    }
};

// The observer hears each fill from its first row to its last, in the
// rebuild's order, and the rebuild makes the same dictionaries with it.
TEST_F(RebuildTest, AnObserverHearsEachFillWithoutChangingIt) {
    // Ten thousand rows are enough for calls between the first and the last; the one-row qmtDICEJ
    // needs only those two.
    std::string big = "fld1,fld2\n";
    for (int i = 0; i < 10000; ++i)
        big += "w" + std::to_string(i) + ",entry " + std::to_string(i) + "\n";
    Source("qmtDICEE", big);
    Source("qmtDICEJ", "fld1,fld2\nrun,走る\n");
    // This run without an observer gives the contents that the observed run has to match.
    RebuildDictionaries(app.Path());
    const std::string ee = EE(), ej = EJ();

    ProgressLog log;
    const RebuildReport report = RebuildDictionaries(app.Path(), &log);
    EXPECT_EQ(EE(), ee);
    EXPECT_EQ(EJ(), ej);
    ASSERT_FALSE(log.calls.empty());
    std::vector<std::string> order;
    for (const auto& d : report.dictionaries) {
        std::vector<ProgressLog::Call> mine;
        for (const auto& c : log.calls)
            if (c.name == d.name) mine.push_back(c);
        ASSERT_GE(mine.size(), 2u) << d.name;
        const auto size =
            static_cast<long long>(fs::file_size(app / ("qmtDICDATA/" + d.name + ".txt")));
        // The first call comes before any row is loaded. The last gives the final row count and
        // has read the whole source, so a progress display that goes by bytes ends at 100 percent.
        EXPECT_EQ(mine.front().rows, 0) << d.name;
        EXPECT_EQ(mine.back().rows, d.rowCount) << d.name;
        EXPECT_EQ(mine.back().bytesRead, size) << d.name;
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(mine[i].sourceBytes, size);
            if (i > 0) {
                // Equal neighbours are allowed, as a call need not bring new rows or bytes; only
                // going backwards is wrong.
                EXPECT_GE(mine[i].rows, mine[i - 1].rows);
                EXPECT_GE(mine[i].bytesRead, mine[i - 1].bytesRead);
            }
            EXPECT_LE(mine[i].bytesRead, size);
        }
        if (d.name == "qmtDICEE") {
            // The first and last calls make two, so at least two more must come from within the
            // fill.
            EXPECT_GE(mine.size(), 4u) << "rows in between are reported too";
        }
    }
    EXPECT_EQ(log.calls.front().name, "qmtDICEE");
    EXPECT_EQ(log.calls.back().name, "qmtDICEJ");
    EXPECT_EQ(report.dictionaries[0].rowCount, 10000);

    // A dictionary without a source is not filled, so nothing is heard of it.
    fs::remove(app / "qmtDICDATA/qmtDICEJ.txt");
    // Calls of the earlier run are dropped, since they include qmtDICEJ and would fail the check
    // below.
    log.calls.clear();
    RebuildDictionaries(app.Path(), &log);
    for (const auto& c : log.calls) EXPECT_EQ(c.name, "qmtDICEE");
}

// A dictionary file that cannot be replaced stays as it was, and the other
// one is rebuilt: nothing is deleted before its replacement is in place.
// Root may replace any file, so the rebuild runs as "nobody" in a sticky
// folder, where it may replace qmtDICEE (its own) but not qmtDICEJ (root's).
TEST_F(RebuildTest, AnUnreplaceableDictionaryIsKeptAndTheOtherRebuilt) {
    // Only root can give a file to another user and then take on that user's identity.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kNobody = 65534;
    OldDictionary("qmtDICEE");
    OldDictionary("qmtDICEJ");
    Source("qmtDICEE", "fld1,fld2\nrun,x\n");
    Source("qmtDICEJ", "fld1,fld2\nrun,y\n");
    // The sticky bit lets everyone create files here, but only a file's owner, the folder's owner
    // or root may rename over or delete one. The mode is set after the files are written, with
    // qmtDICEJ left to root.
    ASSERT_EQ(::chmod(app.Path().c_str(), 01777), 0);
    ASSERT_EQ(::chmod((app / "qmtDICDATA").c_str(), 0777), 0);
    ASSERT_EQ(::chown((app / "qmtDICEE").c_str(), kNobody, kNobody), 0);
    const std::string ejBefore = EJ();
    // In the second run qmtDICEE is the file that "nobody" made in the first, so it can be
    // replaced again, and qmtDICEJ must be kept once more.
    for (int run = 1; run <= 2; ++run) {
        // Only the child gives up root, for it could not get it back; the parent needs it for the
        // second run. A failed expectation in the child would not reach the parent's test result,
        // so the child sums up the report in its exit code: 0 as expected, 1 a wrong report, 2 no
        // change of user.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The group has to change first: after setuid the process no longer has the right to
            // change it.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
            const RebuildReport report = RebuildDictionaries(app.Path());
            const DictionaryOutcome& ee = report.dictionaries[0];
            const DictionaryOutcome& ej = report.dictionaries[1];
            // A kept dictionary still reports its rows, here the one old row, and its error names
            // the file concerned.
            const bool told = !report.stoppedEarly && !ee.kept && ee.filled && ej.kept &&
                              ej.rowCount == 1 && ej.error.find("qmtDICEJ") != std::string::npos;
            ::_exit(told ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << run << ": the report is not as it is";
        EXPECT_EQ(EE(), "rows:run=x;") << "run " << run;
        // The old file reads as "no index"; had it been replaced, this would be "rows:run=y;".
        EXPECT_EQ(EJ(), ejBefore) << "run " << run;
        for (const std::string& name : app.Names())
            EXPECT_EQ(name.find(".rebuilding"), std::string::npos) << name << " left behind";
    }
}

// A source that is missing (a kill between two renames, a package being
// upgraded) never empties a dictionary that is there: it stays, and the
// rebuild says why; a dictionary that was never made is made empty.
TEST_F(RebuildTest, AMissingSourceKeepsTheDictionaryThatIsThere) {
    OldDictionary("qmtDICEJ");
    Source("qmtDICEE", "fld1,fld2\nrun,x\n");
    // The raw bytes are compared, not the rows, so a file written anew with the same row could not
    // pass as untouched unless it matched byte for byte.
    const std::string ejBefore = ReadBytes(app / "qmtDICEJ");
    const RebuildReport report = RebuildDictionaries(app.Path());
    const DictionaryOutcome& ej = report.dictionaries[1];
    EXPECT_TRUE(ej.kept);
    // The count is that of the old dictionary's row, as nothing was loaded.
    EXPECT_EQ(ej.rowCount, 1);
    EXPECT_NE(ej.error.find("no source qmtDICDATA/qmtDICEJ.txt"), std::string::npos) << ej.error;
    EXPECT_EQ(ReadBytes(app / "qmtDICEJ"), ejBefore);
    EXPECT_FALSE(report.dictionaries[0].kept);
    EXPECT_EQ(EE(), "rows:run=x;");
}

// Links to the package's dictionaries that dangle (the package removed or
// being upgraded) are missing files: the rebuild makes the dictionaries in
// their place instead of failing on a name that is taken.
TEST_F(RebuildTest, DanglingLinksToDictionariesAreMissingFiles) {
    Source("qmtDICEE", "fld1,fld2\nrun,x\n");
    Source("qmtDICEJ", "fld1,fld2\nrun,y\n");
    // The folder package-gone is never made, so both links point to nothing: an existence check
    // that follows links says there is no file, yet the name is taken.
    for (const char* name : {"qmtDICEE", "qmtDICEJ"})
        fs::create_symlink(app / (std::string("package-gone/") + name), app / name);
    const RebuildReport report = RebuildDictionaries(app.Path());
    for (const auto& d : report.dictionaries)
        EXPECT_TRUE(d.fileCreated && d.filled && !d.kept) << d.name << ": " << d.error;
    EXPECT_EQ(EE(), "rows:run=x;");
    EXPECT_EQ(EJ(), "rows:run=y;");
    // The link itself must have given way to a real file; a rebuild that wrote through it would
    // leave it in place.
    EXPECT_FALSE(fs::is_symlink(app / "qmtDICEJ"));
}

#ifdef YOMITOR_CLI
// Runs the tool through the shell and returns its exit code, or -1 if it did not exit normally,
// with all it printed. Callers put paths in single quotes for the shell. Standard error is joined
// to the output, so messages are found whichever stream they use.
std::pair<int, std::string> RunCli(const std::string& arguments) {
    const std::string command = std::string(YOMITOR_CLI) + " " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST_F(RebuildTest, CommandLineToolReportsRowCounts) {
    Source("qmtDICEE", "fld1,fld2\nrun,x\nwalk,y\n");
    auto [status, output] = RunCli("rebuild '" + app.Path() + "'");
    EXPECT_EQ(status, 0) << output;
    // A missing source is a note and not a failure: the exit code stays 0, and the empty
    // dictionary is reported with 0 rows and the reason.
    EXPECT_EQ(output, "qmtDICEE: 2 rows\nqmtDICEJ: 0 rows (no source qmtDICDATA/qmtDICEJ.txt)\n");
    EXPECT_EQ(EE(), "rows:run=x;walk=y;");

    // A folder that does not exist gives a failing exit code and a message, unlike a folder
    // without sources.
    std::tie(status, output) = RunCli("rebuild '" + (app / "missing") + "'");
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("no folder"), std::string::npos) << output;

    // The quote is left open, so this load fails. One failed dictionary is enough for a failing
    // exit code, though the source of qmtDICEE is as good as before.
    Source("qmtDICEJ", "fld1,fld2\n\"open\n");
    std::tie(status, output) = RunCli("rebuild '" + app.Path() + "'");
    EXPECT_NE(status, 0);
    // The empty qmtDICEJ of the first run stays; the failed load is named.
    EXPECT_NE(output.find("qmtDICEJ: kept as it was, 0 rows: Unterminated quoted field"),
              std::string::npos)
        << output;
}
#endif

}  // namespace
}  // namespace yomitor::storage
