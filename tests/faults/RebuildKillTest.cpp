// A process rebuilding the dictionaries is killed at random points: every
// dictionary afterwards is there, sound, and holds exactly the rows of the
// rebuild before or of the killed one, never none; and the next rebuild
// gives exactly its sources' rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "storage/DictionaryRebuild.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/TempFolder.h"

namespace yomitor::faults {
namespace {

using support::TempFolder;

constexpr int kRows = 4000;

std::string Source(const std::string& tag) {
    std::string text = "fld1,fld2\n";
    for (int i = 0; i < kRows; ++i)
        text += tag + std::to_string(i) + ",\"entry " + std::to_string(i) + ", " +
                std::string(60, 'a' + i % 26) + "\"\n";
    return text;
}

// The rows of tbl00 as "headword=entry" lines in rowid order.
std::string Rows(const std::string& path) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    storage::Recordset rows;
    rows.Open("tbl00", connection);
    std::string out;
    for (; !rows.Eof(); rows.MoveNext())
        out += rows.Fields("fld1").Value().value_or("<null>") + "=" +
               rows.Fields("fld2").Value().value_or("<null>") + "\n";
    return out;
}

// What the rebuild must give for Source(tag): every row, in order.
std::string ExpectedRows(const std::string& tag) {
    std::string out;
    for (int i = 0; i < kRows; ++i)
        out += tag + std::to_string(i) + "=entry " + std::to_string(i) + ", " +
               std::string(60, 'a' + i % 26) + "\n";
    return out;
}

// Names a crash may leave beside the dictionaries: journals and the
// scratch files of a creation and of a rebuild.
std::vector<std::string> Leftovers(const TempFolder& app) {
    std::vector<std::string> leftovers;
    for (const std::string& name : app.Names())
        if (name.find("-journal") != std::string::npos ||
            name.find(".creating-") != std::string::npos ||
            name.find(".rebuilding") != std::string::npos)
            leftovers.push_back(name);
    return leftovers;
}

void WriteSources(const TempFolder& app, const std::string& tag) {
    app.Write("qmtDICDATA/qmtDICEE.txt", Source("ee" + tag));
    app.Write("qmtDICDATA/qmtDICEJ.txt", Source("ej" + tag));
}

// Each trial kills a rebuild from the old sources at a random point, then
// makes a real rebuild from new ones: the kill leaves each dictionary as
// the rebuild before made it or as the killed one did, and whatever else
// it left (a hot journal, a scratch file), the rebuild after it gives
// exactly the new sources' rows and leaves nothing.
TEST(RebuildKill, ARebuildAfterAKilledOneGivesExactlyTheSourcesRows) {
    constexpr int kTrials = 150;
    TempFolder app;
    WriteSources(app, "old");

    // Kills spread over one whole rebuild on this build, sanitized or not.
    const auto start = std::chrono::steady_clock::now();
    storage::RebuildDictionaries(app.Path());
    const auto rebuildMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
    std::mt19937 random(7);
    std::uniform_int_distribution<long long> delayMicros(0, rebuildMicros + rebuildMicros / 4);

    int absentSeen = 0;
    int leftoversSeen = 0;
    int replacedSeen = 0;  // kills after a dictionary took its new rows
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        WriteSources(app, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) storage::RebuildDictionaries(app.Path());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << Describe(status);
        for (const char* tag : {"ee", "ej"}) {
            const std::string name = std::string("qmtDIC") + (tag[1] == 'e' ? "EE" : "EJ");
            const std::string state = DatabaseState(app / name);
            if (state == "absent") ++absentSeen;
            EXPECT_EQ(state, "sound") << name;
            if (state != "sound") continue;
            const std::string rows = Rows(app / name);
            const bool before = rows == ExpectedRows(tag + std::string(trial == 0 ? "old" : "new"));
            if (rows == ExpectedRows(tag + std::string("old")) && trial > 0) ++replacedSeen;
            EXPECT_TRUE(before || rows == ExpectedRows(tag + std::string("old")))
                << name << " holds neither the rows before nor the new ones";
        }
        if (!Leftovers(app).empty()) ++leftoversSeen;

        WriteSources(app, "new");
        for (const auto& d : storage::RebuildDictionaries(app.Path()).dictionaries) {
            EXPECT_TRUE(d.filled) << d.name << ": " << d.error;
            EXPECT_EQ(d.rowCount, kRows) << d.name;
        }
        EXPECT_EQ(Rows(app / "qmtDICEE"), ExpectedRows("eenew"));
        EXPECT_EQ(Rows(app / "qmtDICEJ"), ExpectedRows("ejnew"));
        // Beside the sources only the two dictionaries: no journal, no
        // creation's scratch file, nothing else a kill or the rebuild left.
        EXPECT_EQ(app.Names(), (std::vector<std::string>{"qmtDICDATA", "qmtDICEE", "qmtDICEJ"}));
        if (HasFailure()) break;
    }
    // No kill leaves a dictionary absent; some land in the middle of a
    // write, and some after a dictionary took its new rows.
    EXPECT_EQ(absentSeen, 0);
    EXPECT_GT(leftoversSeen, 0);
    EXPECT_GT(replacedSeen, 0);
    std::printf(
        "%d trials: %d left a dictionary absent, %d left a journal or a scratch file, %d "
        "came after a dictionary was replaced\n",
        kTrials, absentSeen, leftoversSeen, replacedSeen);
}

}  // namespace
}  // namespace yomitor::faults
