// A history store that fails for a reason outside the file (it cannot be
// written, its folder cannot be written, another process holds it locked)
// shows the standard error box and keeps every entry; only a file that is
// no usable history is thrown away. Each store runs in a child process,
// as "nobody" when the test runs as root (root writes anything).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "tests/faults/FaultSupport.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/TempFolder.h"

namespace yomitor::faults {
namespace {

using history::testing::FakeWindow;
using history::testing::ReadRows;
using history::testing::Words;
using support::TempFolder;

const std::vector<std::string> kEntries = {"cat", "dog", "fish"};

void StoreEntries(const TempFolder& app) {
    FakeWindow window;
    for (const std::string& word : kEntries) history::AddToHistory(window, app.Path(), word, "r");
    ASSERT_TRUE(window.messages.empty() && window.errors.empty());
}

// One store in a child as the program's user would make it: "boxes:N
// errors:M" of its window, then "|" and each error's text.
std::string StoreInChild(const TempFolder& app) {
    const bool root = ::geteuid() == 0;
    const ChildResult child = RunInChild({-1, root}, [&] {
        FakeWindow window;
        history::AddToHistory(window, app.Path(), "newword", "result");
        std::string out = "boxes:" + std::to_string(window.messages.size()) +
                          " errors:" + std::to_string(window.errors.size());
        for (const std::string& error : window.errors) out += "|" + error;
        return out;
    });
    if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)
        return "child: " + Describe(child.status);
    return child.output;
}

// The folder and the file, as "nobody" (or this user) finds them.
void SetModes(const TempFolder& app, mode_t folder, mode_t file) {
    ::chmod(app.Path().c_str(), folder);
    ::chmod((app / "shdic").c_str(), file);
}

TEST(HistoryTrouble, AStoreThatCannotWriteKeepsTheHistory) {
    const struct {
        const char* name;
        mode_t folder, file;
    } cases[] = {
        {"read-only history file", 0755, 0444},
        {"read-only program folder", 0555, 0666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder app;
        StoreEntries(app);
        SetModes(app, c.folder, c.file);
        EXPECT_EQ(StoreInChild(app).substr(0, 17), "boxes:0 errors:1|");
        SetModes(app, 0755, 0644);
        EXPECT_EQ(Words(ReadRows(app.Path())), kEntries);
        EXPECT_EQ(app.Names(), std::vector<std::string>{"shdic"});
    }
}

// Another process holds the history locked longer than the store waits
// (five seconds): the store gives up with the error box, the file stays.
TEST(HistoryTrouble, AHistoryLockedElsewhereIsKept) {
    TempFolder app;
    StoreEntries(app);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((app / "shdic").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(1);
        if (::write(ready[1], "x", 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char signal;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    SetModes(app, 0777, 0666);  // the lock, and nothing else, stands in the way
    const std::string store = StoreInChild(app);
    EXPECT_EQ(store.substr(0, 16), "boxes:0 errors:1");
    EXPECT_NE(store.find("database is locked"), std::string::npos) << store;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(Words(ReadRows(app.Path())), kEntries);
}

}  // namespace
}  // namespace yomitor::faults
