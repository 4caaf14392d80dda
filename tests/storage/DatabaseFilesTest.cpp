// A database goes with its side files: a journal a crash left never reaches
// the file made in its place. New databases are made fresh under a scratch
// name with the mode the umask gives, and the scratch files of a creation
// that died are cleared by the next one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/Database.h"
#include "storage/DatabaseFiles.h"
#include "storage/DictionaryRebuild.h"
#include "storage/JetFiles.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

namespace fs = std::filesystem;
using faults::LeaveHotJournal;
using support::MakeDictionary;
using support::TempFolder;

// The rows of tbl00 as "headword=entry;" in rowid order, or what is wrong.
std::string Rows(const std::string& path) {
    Connection c;
    if (!OpenJetConnection(c, path)) return "does not open";
    Recordset rs;
    if (!OpenRecordset(c, rs, "tbl00", false)) return "no table";
    std::string out;
    for (; !rs.Eof(); rs.MoveNext())
        out += rs.Fields("fld1").Value().value_or("<null>") + "=" +
               rs.Fields("fld2").Value().value_or("<null>") + ";";
    return out;
}

std::vector<support::DictionaryRow> OldRows() {
    std::vector<support::DictionaryRow> rows = {{"apple", "old"}};
    for (int i = 0; i < 2000; ++i) rows.push_back({"w" + std::to_string(i), std::string(60, 'o')});
    return rows;
}

// Every routine that deletes a database and makes a new one in its place,
// after a crash left the old one's hot journal: the new file holds exactly
// what the routine put there, and no journal stays.
TEST(DatabaseFiles, ANewDatabaseNeverGetsTheOldOnesJournal) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> replace;
        const char* rows;  // of the new qmtDICEJ
    };
    const Case cases[] = {
        {"the rebuild",
         [](const TempFolder& app) {
             app.Write("qmtDICDATA/qmtDICEJ.txt", "fld1,fld2\napple,new\n");
             RebuildDictionaries(app.Path());
         },
         "apple=new;"},
        {"CreateJetFile",
         [](const TempFolder& app) { ASSERT_TRUE(CreateJetFile(app / "qmtDICEJ")); }, "no table"},
        {"Catalog::Create after the file alone was deleted",
         [](const TempFolder& app) {
             fs::remove(app / "qmtDICEJ");
             Catalog().Create(ConnectionString(app / "qmtDICEJ"));
         },
         "no table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder app;
        MakeDictionary(app / "qmtDICEJ", OldRows());
        ASSERT_TRUE(LeaveHotJournal(app / "qmtDICEJ"));
        c.replace(app);
        EXPECT_EQ(Rows(app / "qmtDICEJ"), c.rows);
        EXPECT_EQ(faults::DatabaseState(app / "qmtDICEJ"), "sound");
        EXPECT_FALSE(fs::exists(app / "qmtDICEJ-journal"));
    }
}

TEST(DatabaseFiles, RemovingADatabaseTakesItsSideFilesButNeverALinksTarget) {
    TempFolder app;
    for (const char* name : {"db", "db-journal", "db-wal", "db-shm", "target"})
        app.Write(name, "x");
    EXPECT_EQ(::symlink((app / "target").c_str(), (app / "link").c_str()), 0);
    RemoveDatabaseFile(app / "db");
    RemoveDatabaseFile(app / "link");
    RemoveDatabaseFile(app / "never-there");
    EXPECT_EQ(app.Names(), std::vector<std::string>{"target"});
}

// Scratch files of creations that died: "name.creating-" and six letters or
// digits, with their side files. A living creation's (its lock is held) and
// other names stay.
TEST(DatabaseFiles, ACreationClearsTheLeftoversOfCreationsThatDied) {
    TempFolder app;
    for (const char* name : {"qmtDICEJ.creating-Ab3xYz", "qmtDICEJ.creating-Ab3xYz-journal",
                             "qmtDICEJ.creating-Qq0000", "qmtDICEJ.creating-gone00-journal",
                             "qmtDICEJ.creating-LIVE00", "qmtDICEJ.creating-toolong1",
                             "qmtDICEE.creating-Ab3xYz", "qmtDICEJ.txt"})
        app.Write(name, "x");
    const int live = ::open((app / "qmtDICEJ.creating-LIVE00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    Catalog().Create(ConnectionString(app / "qmtDICEJ"));
    ::close(live);
    EXPECT_EQ(app.Names(), (std::vector<std::string>{
                               "qmtDICEE.creating-Ab3xYz", "qmtDICEJ", "qmtDICEJ.creating-LIVE00",
                               "qmtDICEJ.creating-toolong1", "qmtDICEJ.txt"}));
}

TEST(DatabaseFiles, NewDatabasesTakeTheModeTheUmaskGives) {
    const struct {
        mode_t umask, mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    for (const auto& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.umask));
        TempFolder app;
        const mode_t saved = ::umask(c.umask);
        const JetOutcome created = CreateJetFile(app / "shdic");
        ::umask(saved);
        ASSERT_TRUE(created) << created.message;
        struct stat st {};
        ASSERT_EQ(::stat((app / "shdic").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // The compacted copy that replaces it keeps that mode.
        ASSERT_TRUE(CompactJetFile(app / "shdic", app / "shdic000"));
        ASSERT_EQ(::stat((app / "shdic").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
}

// A link planted under the scratch name of the compaction is cleared like
// any leftover: the copy never goes to the link's target.
TEST(DatabaseFiles, CompactionNeverWritesThroughALinkAtItsScratchName) {
    TempFolder app;
    MakeDictionary(app / "shdic", {{"a", "b"}});
    fs::create_directory(app / "elsewhere");
    EXPECT_EQ(::symlink((app / "elsewhere/copy").c_str(), (app / "shdic000").c_str()), 0);
    EXPECT_TRUE(CompactJetFile(app / "shdic", app / "shdic000"));
    EXPECT_FALSE(fs::exists(app / "elsewhere/copy"));
    EXPECT_EQ(Rows(app / "shdic"), "a=b;");
    EXPECT_EQ(app.Names(), (std::vector<std::string>{"elsewhere", "shdic"}));
}

}  // namespace
}  // namespace yomitor::storage
