// A history store met by an I/O error (EIO, EDQUOT, EFBIG, EROFS) at any one
// of its writes, or at every write from one on, or by a failing read: the
// lookup is stored, or the standard error box says why not and the history
// stays as it was. The box of a thrown-away history never comes, since the
// file is a usable history throughout. The errors are injected under SQLite
// (InjectedErrors.h), at each write the store makes in turn, into real
// histories of each kind the store meets: with the word book, without it,
// without the order index, none at all; and into the sort file of the
// index that the first store into a large older history makes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "history/WordBook.h"
#include "tests/faults/FaultSupport.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/InjectedErrors.h"
#include "tests/support/TempFolder.h"

namespace yomitor::faults {
namespace {

using history::testing::FakeWindow;
using history::testing::ReadRows;
using history::testing::Words;
using support::InjectedErrors;
using support::InjectionPlan;
using support::TempFolder;

struct Errno {
    const char* name;
    int value;
};
const Errno kWriteErrors[] = {{"EIO", EIO}, {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG}, {"EROFS", EROFS}};

// Runs SQL straight on the history file, for fixtures the program would not make.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << text;
}

// Where the histories are made: a memory file system when there is one, so
// that the hundreds of stores' flushes cost nothing; the errors are
// injected above the file system either way.
std::string Base() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
               ? "/dev/shm"
               : "";
}

history::WordContext ContextOf(const std::string& word) {
    return {"The " + word + " sat on the mat.", "story.txt"};
}

// The history before the store, and the store that meets the error.
struct Scenario {
    const char* name;
    bool fileThere = true;
    bool wordBook = true;    // the history has the word book's table
    bool orderIndex = true;  // ... and the index on fld2
    const char* word = "newword";
    bool damagedIndex = false;  // the order index's root page is damaged: the store rebuilds it
};
const Scenario kScenarios[] = {
    {"a new word into a history with its word book"},
    {"a word stored again", true, true, true, "w7"},
    {"the first context into a history without the word book", true, false},
    {"the first store into a history without the order index", true, true, false},
    {"the first store of all", false},
    {"a store that meets a damaged index", true, true, true, "newword", true},
};

void MakeFixture(const TempFolder& app, const Scenario& scenario) {
    if (!scenario.fileThere) return;
    FakeWindow window;
    for (int i = 0; i < 30; ++i) {
        const std::string word = "w" + std::to_string(i);
        history::AddToHistory(window, app.Path(), word, word + " result",
                              scenario.wordBook ? ContextOf(word) : history::WordContext{});
    }
    ASSERT_TRUE(window.messages.empty() && window.errors.empty());
    if (!scenario.orderIndex) RawExec(app / "shdic", "DROP INDEX HistoryOrder");
    // Every store inserts into the order index through its root.
    if (scenario.damagedIndex) {
        ASSERT_TRUE(support::DamagePage(app / "shdic", "HistoryOrder", support::PagePlace::Root,
                                        support::PageBytes::Noise));
    }
}

// The history's state (DatabaseState), then its words and results read
// through the table's own pages, so that a damaged index does not hide them.
std::vector<std::string> Entries(const TempFolder& app) {
    if (!std::filesystem::exists(app / "shdic")) return {"(no file)"};
    std::vector<std::string> entries = {DatabaseState(app / "shdic")};
    sqlite3* db = nullptr;
    sqlite3_open_v2((app / "shdic").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fld0, fld1 FROM tbl00 NOT INDEXED ORDER BY fld2, rowid", -1,
                           &rows, nullptr) != SQLITE_OK) {
        entries.push_back(std::string("unreadable: ") + sqlite3_errmsg(db));
    } else {
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW)
            for (int column : {0, 1}) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
                entries.push_back(text ? text : "(null)");
            }
        if (rc != SQLITE_DONE) entries.push_back(std::string("unreadable: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return entries;
}

// What the history holds after the store went through.
std::vector<std::string> EntriesAfterStore(const TempFolder& fixture, const Scenario& scenario) {
    TempFolder app(Base());
    if (scenario.fileThere) std::filesystem::copy_file(fixture / "shdic", app / "shdic");
    FakeWindow window;
    history::AddToHistory(window, app.Path(), scenario.word, "stored result",
                          ContextOf(scenario.word));
    EXPECT_TRUE(window.messages.empty() && window.errors.empty());
    return Entries(app);
}

// One store of the scenario under the plan, on a fresh copy of the fixture.
// False when the plan's call was never reached (the store made fewer).
bool StoreUnderPlan(const TempFolder& fixture, const Scenario& scenario, const InjectionPlan& plan,
                    const std::vector<std::string>& stored) {
    TempFolder app(Base());
    if (scenario.fileThere) std::filesystem::copy_file(fixture / "shdic", app / "shdic");
    const std::vector<std::string> before =
        scenario.fileThere ? Entries(app) : std::vector<std::string>{"(no file)"};
    FakeWindow window;
    bool fired = false;
    {
        const InjectedErrors injected(plan);
        history::AddToHistory(window, app.Path(), scenario.word, "stored result",
                              ContextOf(scenario.word));
        fired = injected.Fired();
    }
    if (!fired) return false;
    EXPECT_TRUE(window.messages.empty()) << "the history was thrown away";
    const std::vector<std::string> after = Entries(app);
    if (window.errors.empty()) {
        EXPECT_EQ(after, stored) << "stored without a box, so stored in full";
    } else {
        EXPECT_EQ(window.errors.size(), 1u);

        // Not stored, so every entry as it was; a damaged file may have
        // been rebuilt meanwhile.
        EXPECT_TRUE(after[0] == before[0] || after[0] == "sound") << after[0];
        EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
                  std::vector<std::string>(before.begin() + 1, before.end()))
            << "not stored, so the history as it was: " << window.errors[0];
    }
    // The disk mended, the next lookup is stored.
    FakeWindow next;
    history::AddToHistory(next, app.Path(), "later", "later result");
    EXPECT_TRUE(next.messages.empty() && next.errors.empty());
    const std::vector<history::testing::Row> rows = ReadRows(app.Path());
    EXPECT_TRUE(!rows.empty() && rows.back().word == "later");
    return true;
}

TEST(HistoryWriteError, NoWriteOfAStoreThrowsTheHistoryAway) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        TempFolder fixture(Base());
        MakeFixture(fixture, scenario);
        const std::vector<std::string> stored = EntriesAfterStore(fixture, scenario);
        for (const Errno& error : kWriteErrors) {
            for (const bool lasting : {false, true}) {
                int when = 1;
                for (;; ++when) {
                    SCOPED_TRACE(std::string(error.name) + (lasting ? " from" : " at") + " write " +
                                 std::to_string(when));
                    InjectionPlan plan;
                    plan.error = error.value;
                    plan.when = when;
                    plan.lasting = lasting;
                    if (!StoreUnderPlan(fixture, scenario, plan, stored)) break;
                }
                EXPECT_GT(when, 2) << "the store made a write or two only";
            }
        }
    }
}

TEST(HistoryWriteError, NoFailingReadOfAStoreThrowsTheHistoryAway) {
    for (const Scenario& scenario : kScenarios) {
        if (!scenario.fileThere) continue;
        SCOPED_TRACE(scenario.name);
        TempFolder fixture(Base());
        MakeFixture(fixture, scenario);
        const std::vector<std::string> stored = EntriesAfterStore(fixture, scenario);
        for (const bool lasting : {false, true}) {
            int when = 1;
            for (;; ++when) {
                SCOPED_TRACE(std::string(lasting ? "EIO from" : "EIO at") + " read " +
                             std::to_string(when));
                InjectionPlan plan;
                plan.call = InjectionPlan::Call::Read;
                plan.when = when;
                plan.lasting = lasting;
                if (!StoreUnderPlan(fixture, scenario, plan, stored)) break;
            }
            EXPECT_GT(when, 2);
        }
    }
}

// An older history of 100,000 entries gets the order index at its first
// store; the index's sort runs through a temporary file, which fails.
TEST(HistoryWriteError, AFailingSortFileKeepsALargeOlderHistory) {
    constexpr int kEntries = 100000;
    TempFolder fixture(Base());
    {
        FakeWindow window;
        history::AddToHistory(window, fixture.Path(), "seed", "seed");
        ASSERT_TRUE(window.messages.empty() && window.errors.empty());
    }
    RawExec(fixture / "shdic",
            "DROP INDEX HistoryOrder; DELETE FROM tbl00; "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
                std::to_string(kEntries) +
                ") INSERT INTO tbl00(fld0, fld1, fld2) SELECT 'word' || i, 'result ' || i, "
                "printf('2000-01-01 %02d:%02d:%02d.%03d', i / 3600000, i / 60000 % 60, "
                "i / 1000 % 60, i % 1000) FROM n");
    for (const Errno& error : kWriteErrors) {
        for (const bool lasting : {false, true}) {
            SCOPED_TRACE(std::string(error.name) + (lasting ? ", every write" : ", one write"));
            TempFolder app(Base());
            std::filesystem::copy_file(fixture / "shdic", app / "shdic");
            FakeWindow window;
            bool fired = false;
            {
                InjectionPlan plan;
                plan.error = error.value;
                plan.lasting = lasting;
                plan.fileNamePart = "etilqs_";
                const InjectedErrors injected(plan);
                history::AddToHistory(window, app.Path(), "newest", "newest result");
                fired = injected.Fired();
            }
            ASSERT_TRUE(fired) << "the sort never reached a temporary file";
            EXPECT_TRUE(window.messages.empty()) << "the history was thrown away";
            ASSERT_EQ(DatabaseState(app / "shdic"), "sound");
            const std::vector<history::testing::Row> rows = ReadRows(app.Path());
            EXPECT_EQ(rows.size(), window.errors.empty() ? kEntries + 1 : kEntries);
            EXPECT_EQ(rows.front().word, "word0");
        }
    }
}

}  // namespace
}  // namespace yomitor::faults
