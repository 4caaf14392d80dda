// Two instances of the program on one program folder, as real processes: one
// stores lookups while the other starts and closes again and again. Every
// store that returned without a box is in the history afterwards, and the
// history is never thrown away because the other instance exists.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "files/InstanceLock.h"
#include "history/HistoryStore.h"
#include "storage/FreePages.h"
#include "storage/JetFiles.h"
#include "tests/faults/FaultSupport.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/TempFolder.h"

namespace yomitor::faults {
namespace {

using support::TempFolder;

constexpr int kStores = 250;
constexpr int kMinimumCloses = 50;
constexpr int32_t kResetBox = -1;
constexpr int32_t kErrorBox = -2;

std::string WordOf(int serial) { return "w" + std::to_string(serial); }

// Several database pages, so that a compaction has work to do.
std::string ResultOf(int serial) {
    std::string text = WordOf(serial) + ":";
    for (int i = 0; i < 40; ++i) text += "sense " + std::to_string(i) + "\r\n";
    return text;
}

void WriteAll(int fd, const void* data, size_t size) {
    if (::write(fd, data, size) != static_cast<ssize_t>(size)) ::_exit(kCannotSetUp + 3);
}

// The storing instance: at least kStores lookups, and on until the other
// instance has closed kMinimumCloses times (it says so on closerReadyFd),
// each reported after AddToHistory returned: its serial when no box was
// shown, else the kind of box.
[[noreturn]] void StoreLookups(const std::string& appDir, bool holdsInstanceLock, int startedFd,
                               int closerReadyFd, int reportFd) {
    std::optional<files::InstanceLock> running;
    if (holdsInstanceLock) running.emplace(appDir);
    WriteAll(startedFd, "x", 1);
    history::testing::FakeWindow window;
    bool closerReady = false;
    for (int32_t serial = 0; serial < kStores || !closerReady; ++serial) {
        char ready;
        if (::read(closerReadyFd, &ready, 1) == 1) closerReady = true;
        history::AddToHistory(window, appDir, WordOf(serial), ResultOf(serial));
        int32_t report = serial;
        if (!window.messages.empty()) report = kResetBox;
        if (!window.errors.empty()) report = kErrorBox;
        window.messages.clear();
        window.errors.clear();
        WriteAll(reportFd, &report, sizeof report);
    }
    ::_exit(0);
}

// The other instance: starts (takes its instance lock) and closes (the
// close step's compaction; with wholeCloseStep false, the compaction routine
// itself, which then compacts at every close) until told to stop, says on readyFd when it has
// closed kMinimumCloses times since the storing one started (it says so on
// startedFd), then reports how many closes it made in that time and how
// many of them compacted the history.
[[noreturn]] void StartAndClose(const std::string& appDir, bool wholeCloseStep, int startedFd,
                                int stopFd, int readyFd, int reportFd) {
    int32_t closes = 0, compactions = 0;
    bool started = false;
    for (bool stopped = false; !stopped;) {
        char signal;
        if (!started) started = ::read(startedFd, &signal, 1) == 1;
        bool compacted = false;
        {
            files::InstanceLock running(appDir);
            compacted =
                wholeCloseStep
                    ? history::CompactHistory(appDir)
                    : static_cast<bool>(storage::CompactJetFile(
                          history::HistoryPath(appDir), history::HistoryScratchPath(appDir)));
        }
        // Counted only when the storing instance ran before and still runs
        // after the close (its end closes the pipe).
        if (started && ::read(startedFd, &signal, 1) < 0) {
            compactions += compacted;
            if (++closes == kMinimumCloses) WriteAll(readyFd, "x", 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped = ::read(stopFd, &signal, 1) == 1;
    }
    const int32_t counts[2] = {closes, compactions};
    WriteAll(reportFd, counts, sizeof counts);  // one write: the reader takes it whole
    ::_exit(0);
}

struct Outcome {
    int stores = 0;
    std::set<std::string> confirmed;  // words whose store returned without a box
    int resetBoxes = 0;
    int errorBoxes = 0;
    int closes = 0;                // closes of the other instance while this one stored
    int compactions = 0;           // those of them that compacted
    std::set<std::string> stored;  // words in the history afterwards
};

Outcome RunTwoInstances(const TempFolder& app, bool storerHoldsInstanceLock) {
    int reports[2], started[2], stops[2], ready[2], closeReports[2];
    for (int* fds : {reports, started, stops, ready, closeReports})
        if (::pipe(fds) != 0) std::abort();
    for (int fd : {started[0], stops[0], ready[0]}) ::fcntl(fd, F_SETFL, O_NONBLOCK);
    const pid_t closer = ::fork();
    if (closer == 0) {
        for (int fd : {reports[0], reports[1], started[1], stops[1], ready[0], closeReports[0]})
            ::close(fd);
        StartAndClose(app.Path(), storerHoldsInstanceLock, started[0], stops[0], ready[1],
                      closeReports[1]);
    }
    const pid_t storer = ::fork();
    if (storer == 0) {
        for (int fd : {reports[0], started[0], stops[0], stops[1], ready[1], closeReports[0],
                       closeReports[1]})
            ::close(fd);
        StoreLookups(app.Path(), storerHoldsInstanceLock, started[1], ready[0], reports[1]);
    }
    for (int fd :
         {reports[1], started[0], started[1], stops[0], ready[0], ready[1], closeReports[1]})
        ::close(fd);

    Outcome outcome;
    for (int32_t report; ::read(reports[0], &report, sizeof report) == sizeof report;) {
        ++outcome.stores;
        if (report == kResetBox) ++outcome.resetBoxes;
        if (report == kErrorBox) ++outcome.errorBoxes;
        if (report >= 0) outcome.confirmed.insert(WordOf(report));
    }
    ::close(reports[0]);
    WriteAll(stops[1], "x", 1);
    int32_t counts[2] = {0, 0};
    if (::read(closeReports[0], counts, sizeof counts) == sizeof counts) {
        outcome.closes = counts[0];
        outcome.compactions = counts[1];
    }
    ::close(closeReports[0]);
    ::close(stops[1]);
    int status = 0;
    ::waitpid(storer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "storer " << Describe(status);
    ::waitpid(closer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "closer " << Describe(status);
    for (const auto& row : history::testing::ReadRows(app.Path())) outcome.stored.insert(row.word);
    return outcome;
}

// Entries from earlier runs, which must survive as well. Each is stored
// first with a long result and then again with its short one, so that most
// of the file's pages are free and a close finds it worth compacting.
void StoreEarlierEntries(const std::string& appDir) {
    history::testing::FakeWindow window;
    const std::string longResult(64 * 1024, 'x');
    for (const bool last : {false, true}) {
        for (int serial = 0; serial < 60; ++serial)
            history::AddToHistory(
                window, appDir, "old" + std::string(1, 'a' + serial % 26) + std::to_string(serial),
                last ? ResultOf(serial) : longResult);
    }
    ASSERT_TRUE(window.messages.empty() && window.errors.empty());
    const std::optional<double> free = storage::FreePageShare(history::HistoryPath(appDir));
    ASSERT_TRUE(free && *free > 0.5) << "the history should be worth compacting";
}

// The confirmed words not in the history afterwards.
std::vector<std::string> Missing(const Outcome& outcome) {
    std::vector<std::string> missing;
    for (const std::string& word : outcome.confirmed)
        if (!outcome.stored.count(word)) missing.push_back(word);
    return missing;
}

void Print(const char* what, int trial, const Outcome& outcome) {
    std::printf(
        "%s, trial %d: %zu of %d stores confirmed, %zu of them present afterwards "
        "(%d error boxes, %d reset boxes); %d closes, %d of them compacted\n",
        what, trial, outcome.confirmed.size(), outcome.stores,
        outcome.confirmed.size() - Missing(outcome).size(), outcome.errorBoxes, outcome.resetBoxes,
        outcome.closes, outcome.compactions);
}

// Both instances as the window runs them: each holds its instance lock, so
// the closing one leaves the history uncompacted while the other runs.
TEST(TwoInstances, AnotherInstancesClosesLoseNoStore) {
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempFolder app;
        StoreEarlierEntries(app.Path());
        const Outcome outcome = RunTwoInstances(app, true);
        Print("two instances", trial, outcome);
        EXPECT_GE(outcome.confirmed.size(), static_cast<size_t>(kStores));
        EXPECT_EQ(Missing(outcome), std::vector<std::string>{});
        EXPECT_EQ(outcome.resetBoxes, 0);
        EXPECT_EQ(outcome.errorBoxes, 0);
        EXPECT_GE(outcome.closes, kMinimumCloses);
        EXPECT_EQ(outcome.compactions, 0) << "compacted under a running instance";
        EXPECT_EQ(outcome.stored.size(), 60u + outcome.confirmed.size())
            << "an earlier entry went missing";
    }
}

// A storing process that holds no instance lock (nothing tells the closing
// one it is there): the compaction itself must still lose nothing, since it
// holds the database's write lock from the copy until the rename. A store
// caught on the replaced file fails with the error box (it was not
// confirmed); none is ever lost silently, and the history is never reset.
TEST(TwoInstances, CompactionUnderAnUnlockedStorerLosesNoStore) {
    int compactions = 0;
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempFolder app;
        StoreEarlierEntries(app.Path());
        const Outcome outcome = RunTwoInstances(app, false);
        Print("unlocked storer", trial, outcome);
        EXPECT_EQ(Missing(outcome), std::vector<std::string>{});
        EXPECT_EQ(outcome.resetBoxes, 0);
        EXPECT_EQ(outcome.stored.size(), 60u + outcome.confirmed.size());
        EXPECT_GE(outcome.closes, kMinimumCloses);
        compactions += outcome.compactions;
    }
    EXPECT_GT(compactions, 0) << "the closes never compacted: nothing was tried";
}

}  // namespace
}  // namespace yomitor::faults
