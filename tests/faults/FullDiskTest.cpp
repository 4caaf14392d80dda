// A full disk, simulated by a file-size limit on a child process: the
// rebuild, the history store and the settings writer fail the way they are
// meant to, every database file afterwards is sound or absent, and a full
// disk never costs the history its entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "files/CodePage.h"
#include "history/HistoryStore.h"
#include "storage/DictionaryRebuild.h"
#include "tests/faults/FaultSupport.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::faults {
namespace {

using support::MakeDictionary;
using support::TempFolder;

// File-size limits from nothing at all up to a few database pages; every
// one of them is far below what the writes below need.
const long long kLimits[] = {0, 1, 100, 1024, 4096, 8192, 20000, 65536};

constexpr int kSourceRows = 3000;

std::string Source(const std::string& tag) {
    std::string text = "fld1,fld2\n";
    for (int i = 0; i < kSourceRows; ++i)
        text += tag + std::to_string(i) + "," + std::string(120, 'a' + i % 26) + "\n";
    return text;
}

TEST(FullDisk, RebuildFailsPerDictionaryAndLeavesSoundFiles) {
    for (long long limit : kLimits) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        TempFolder app;
        app.Write("qmtDICDATA/qmtDICEE.txt", Source("ee"));
        app.Write("qmtDICDATA/qmtDICEJ.txt", Source("ej"));
        MakeDictionary(app / "qmtDICEE", {{"old", "entry"}});
        const ChildResult child = RunInChild({limit, false}, [&] {
            std::string out;
            try {
                for (const auto& d : storage::RebuildDictionaries(app.Path()).dictionaries)
                    out += d.name +
                           (d.kept     ? " kept "
                            : d.filled ? " filled "
                                       : " unfilled ") +
                           std::to_string(d.rowCount) + (d.error.empty() ? " -" : " error") + ";";
            } catch (const ComponentError& error) {
                out = std::string("raised ") + error.what();  // a new file that does not open
            }
            return out;
        });
        ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
            << Describe(child.status) << " " << child.output;
        if (child.output.rfind("raised ", 0) != 0) {
            // Neither load fits, so neither is reported filled: the old
            // qmtDICEE stays with its row, and qmtDICEJ, which had none to
            // keep, is left as the failed load left it, empty (one
            // transaction).
            EXPECT_EQ(child.output, "qmtDICEE kept 1 error;qmtDICEJ unfilled 0 error;");
        }
        for (const char* name : {"qmtDICEE", "qmtDICEJ"})
            EXPECT_TRUE(DatabaseState(app / name) == "sound" ||
                        DatabaseState(app / name) == "absent")
                << name << ": " << DatabaseState(app / name);
        for (const std::string& name : app.Names())
            EXPECT_EQ(name.find("-journal"), std::string::npos) << name << " left behind";

        // With room again, the next rebuild is whole.
        const storage::RebuildReport again = storage::RebuildDictionaries(app.Path());
        for (const auto& d : again.dictionaries) {
            EXPECT_TRUE(d.filled) << d.name << ": " << d.error;
            EXPECT_EQ(d.rowCount, kSourceRows) << d.name;
        }
    }
}

// A result text far larger than any limit below.
std::string BigResult(const std::string& word) {
    std::string text = word + ":";
    for (int i = 0; i < 20000; ++i) text += "sense " + std::to_string(i) + "\r\n";
    return text;
}

void StoreHistory(const std::string& appDir, int entries) {
    history::testing::FakeWindow window;
    for (int i = 0; i < entries; ++i)
        history::AddToHistory(window, appDir, "w" + std::to_string(i), "r");
    ASSERT_TRUE(window.messages.empty());
}

// A store that does not fit is a trouble of the disk, not of the history:
// the standard error box, and the history as it was, to the last entry.
TEST(FullDisk, HistoryStoreKeepsTheHistoryAndReportsTheError) {
    for (const bool existing : {false, true}) {
        for (long long limit : kLimits) {
            SCOPED_TRACE(std::string(existing ? "existing history" : "no history") + ", limit " +
                         std::to_string(limit));
            TempFolder app;
            if (existing) StoreHistory(app.Path(), 20);
            const std::vector<std::string> before =
                existing ? history::testing::Words(history::testing::ReadRows(app.Path()))
                         : std::vector<std::string>{};
            const ChildResult child = RunInChild({limit, false}, [&] {
                history::testing::FakeWindow window;
                history::AddToHistory(window, app.Path(), "big", BigResult("big"));
                std::string out = "boxes:" + std::to_string(window.messages.size()) +
                                  " errors:" + std::to_string(window.errors.size());
                for (const std::string& error : window.errors) out += "|" + error;
                return out;
            });
            ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
                << Describe(child.status) << " " << child.output;
            EXPECT_EQ(child.output.rfind("boxes:0 errors:1|", 0), 0u) << child.output;
            // Every entry is still there, and nothing beside the file: a
            // journal left behind would be played back into it.
            if (existing) {
                EXPECT_EQ(DatabaseState(history::HistoryPath(app.Path())), "sound");
                EXPECT_EQ(history::testing::Words(history::testing::ReadRows(app.Path())), before);
                EXPECT_EQ(app.Names(), std::vector<std::string>{"shdic"});
            } else {
                EXPECT_EQ(app.Names(), std::vector<std::string>{});
            }

            // With room again, the next lookup is stored without a box.
            history::testing::FakeWindow window;
            history::AddToHistory(window, app.Path(), "next", "result");
            EXPECT_TRUE(window.messages.empty());
            EXPECT_TRUE(window.errors.empty());
            ASSERT_EQ(DatabaseState(history::HistoryPath(app.Path())), "sound");
            std::vector<std::string> after = before;
            after.push_back("next");
            EXPECT_EQ(history::testing::Words(history::testing::ReadRows(app.Path())), after);
        }
    }
}

TEST(FullDisk, SettingsWriteFailsAndKeepsTheOldFile) {
    app::WindowSettings settings;
    settings.left = 123;
    settings.top = 45;
    settings.width = 700;
    settings.height = 480;
    settings.fontSize = 14;
    settings.checkBoxes = {true, false, true, true};
    const std::string written = app::FormatSettings(settings);
    const std::string old = "1\r\n2\r\n600\r\n400\r\n12\r\n0\r\n0\r\n0\r\n0\r\n";

    for (const bool existing : {false, true}) {
        for (long long limit : {0LL, 1LL, 10LL, static_cast<long long>(written.size()) - 1}) {
            SCOPED_TRACE(std::string(existing ? "old file" : "no file") + ", limit " +
                         std::to_string(limit));
            TempFolder app;
            if (existing) app.Write("APPST.txt", old);
            const ChildResult child = RunInChild({limit, false}, [&] {
                try {
                    app::WriteSettingsFile(app / "APPST.txt", settings);
                } catch (const ComponentError& error) {
                    return std::string("raised ") + error.what();
                }
                return std::string("written");
            });
            ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
                << Describe(child.status) << " " << child.output;
            EXPECT_EQ(child.output.rfind("raised ", 0), 0u) << child.output;
            // Nothing half-written: the old file whole, or still no file.
            EXPECT_EQ(app.Names(), existing ? std::vector<std::string>{"APPST.txt"}
                                            : std::vector<std::string>{});
            if (existing) {
                EXPECT_EQ(app.Read("APPST.txt"), old);
            }
        }
    }
    // With room for the nine lines, they replace the old file exactly.
    TempFolder app;
    app.Write("APPST.txt", old);
    const ChildResult child = RunInChild({static_cast<long long>(written.size()), false}, [&] {
        app::WriteSettingsFile(app / "APPST.txt", settings);
        return std::string("written");
    });
    EXPECT_EQ(child.output, "written") << Describe(child.status);
    EXPECT_EQ(app.Read("APPST.txt"), written);
    EXPECT_EQ(app.Names(), std::vector<std::string>{"APPST.txt"});
}

}  // namespace
}  // namespace yomitor::faults
