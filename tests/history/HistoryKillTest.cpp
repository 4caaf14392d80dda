// A process storing lookups is killed at random points: the history must
// stay readable and keep every lookup whose store had returned, and the word
// book's rows must stay in step with the history's: each one with its
// history row, stored at the same moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "HistoryTestSupport.h"
#include "files/ComponentError.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "history/WordBook.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using testing::FakeWindow;
using testing::ReadRows;

constexpr int kWordCount = 40;
constexpr int32_t kResetReport = -1;

std::string WordOf(int32_t serial) { return "w" + std::to_string(serial % kWordCount); }

// Long enough to span several database pages, so a torn write would show.
std::string ResultOf(int32_t serial) {
    std::string text = WordOf(serial) + ":" + std::to_string(serial) + ":";
    for (int i = 0; i < 600; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text + ":end";
}

// The serial a stored result was made from, or -1 when the text is not one
// of ResultOf's, in full.
int32_t SerialOf(const std::string& word, const std::string& result) {
    const size_t colon = result.find(':');
    if (colon == std::string::npos || result.substr(0, colon) != word) return -1;
    const int32_t serial = std::atoi(result.c_str() + colon + 1);
    return ResultOf(serial) == result ? serial : -1;
}

// Where the lookup of a serial was met; the serial shows which store wrote it.
WordContext ContextOf(int32_t serial) {
    return {"sentence " + std::to_string(serial) + " of the document.", "doc.txt"};
}

// The child: stores serials from first on, reporting each one after its
// AddToHistory returned; a reset box is reported as kResetReport.
[[noreturn]] void StoreForever(const std::string& appDir, int32_t first, int reportFd) {
    FakeWindow window;
    for (int32_t serial = first;; ++serial) {
        AddToHistory(window, appDir, WordOf(serial), ResultOf(serial), ContextOf(serial));
        int32_t report = window.messages.empty() ? serial : kResetReport;
        window.messages.clear();
        if (::write(reportFd, &report, sizeof report) != sizeof report) ::_exit(3);
    }
}

// Every lookup here is stored with a context, so the two tables must hold
// the same words with the same times, each context written by the same
// store as its history row.
void ExpectWordBookInStep(const std::string& appDir) {
    std::map<std::string, std::pair<std::string, int32_t>> history;  // word -> time, serial
    for (const auto& row : ReadRows(appDir))
        history[row.word] = {row.time, SerialOf(row.word, row.result.value_or(""))};
    storage::Connection connection;
    connection.Open(storage::ConnectionString(HistoryPath(appDir)));
    ASSERT_TRUE(connection.HasTable(kWordBookTable));
    storage::Recordset recordset;
    recordset.Open("SELECT word, sentence, stored FROM wordbook", connection);
    size_t contexts = 0;
    for (; !recordset.Eof(); recordset.MoveNext(), ++contexts) {
        const std::string word = recordset.Fields("word").Value().value_or("");
        const auto found = history.find(word);
        ASSERT_NE(found, history.end()) << "context of " << word << " without its history row";
        EXPECT_EQ(recordset.Fields("stored").Value(), found->second.first) << word;
        EXPECT_EQ(recordset.Fields("sentence").Value(), ContextOf(found->second.second).sentence)
            << word;
    }
    recordset.Close();
    connection.Close();
    EXPECT_EQ(contexts, history.size()) << "history rows without their context";
}

// Starts child(write end of a pipe) in a process of its own, kills it
// after the delay, and returns the pipe's read end with what the child
// reported. -1, with a failure recorded, when the child could not be
// started or ended on its own.
template <typename Child>
int RunThenKill(std::chrono::microseconds delay, Child child) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(5);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        ADD_FAILURE() << "no child process";
        return -1;
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status)) {
        ::close(fds[0]);
        ADD_FAILURE() << "the child ended on its own: " << status;
        return -1;
    }
    return fds[0];
}

// The serial each word's stored result was made from, after a kill; one
// row a word. nullopt, with a failure recorded, when the history cannot be
// read or a result is not whole.
std::optional<std::map<std::string, int32_t>> StoredSerials(const std::string& appDir) {
    std::vector<testing::Row> rows;
    try {
        rows = ReadRows(appDir);
    } catch (const ComponentError& error) {
        ADD_FAILURE() << "history unreadable after kill: " << error.what();
        return std::nullopt;
    }
    std::map<std::string, int32_t> stored;
    for (const auto& row : rows) {
        const int32_t serial = SerialOf(row.word, row.result.value_or(""));
        if (serial < 0) {
            ADD_FAILURE() << "incomplete result for " << row.word;
            return std::nullopt;
        }
        EXPECT_TRUE(stored.emplace(row.word, serial).second) << "two rows " << row.word;
    }
    return stored;
}

// Every confirmed store is there, with its result or a newer one.
void ExpectConfirmedKept(const std::map<std::string, int32_t>& confirmed,
                         const std::map<std::string, int32_t>& stored) {
    for (const auto& [word, serial] : confirmed) {
        auto found = stored.find(word);
        if (found == stored.end()) {
            ADD_FAILURE() << word << " lost";
            continue;
        }
        EXPECT_GE(found->second, serial) << word << " went back to an older result";
    }
}

int32_t NextSerialAfter(int32_t next, const std::map<std::string, int32_t>& stored) {
    for (const auto& entry : stored) next = std::max(next, entry.second + 1);
    return next;
}

TEST(HistoryKill, StoredLookupsSurviveKillsAtRandomPoints) {
    constexpr int kGroups = 10;
    constexpr int kTrialsPerGroup = 22;
    std::mt19937 random(20240607);
    // Kills spread over the time of a few dozen stores on this build (a
    // sanitized one is several times slower), never less than 15 ms.
    int storeMicros = 0;
    {
        TempFolder probe;
        FakeWindow window;
        const auto start = std::chrono::steady_clock::now();
        for (int32_t serial = 0; serial < 10; ++serial)
            AddToHistory(window, probe.Path(), WordOf(serial), ResultOf(serial));
        storeMicros = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count() /
                                       10);
    }
    std::uniform_int_distribution<int> delayMicros(0, std::max(15000, 40 * storeMicros));
    int trialsWithStores = 0;

    for (int group = 0; group < kGroups; ++group) {
        TempFolder dir;                            // each group starts without a history
        std::map<std::string, int32_t> confirmed;  // word -> newest serial reported
        int32_t nextSerial = 0;
        for (int trial = 0; trial < kTrialsPerGroup; ++trial) {
            SCOPED_TRACE("group " + std::to_string(group) + " trial " + std::to_string(trial));
            const int reports =
                RunThenKill(std::chrono::microseconds(delayMicros(random)),
                            [&](int fd) { StoreForever(dir.Path(), nextSerial, fd); });
            ASSERT_GE(reports, 0);

            int32_t report;
            int stores = 0;
            while (::read(reports, &report, sizeof report) == sizeof report) {
                if (report == kResetReport) {
                    // Only a kill during the very first store can leave a
                    // file without its table; nothing was stored before it.
                    EXPECT_TRUE(confirmed.empty()) << "history thrown away after stores";
                    continue;
                }
                confirmed[WordOf(report)] = report;
                nextSerial = std::max(nextSerial, report + 1);
                ++stores;
            }
            ::close(reports);
            nextSerial += 1;  // a store may have finished unreported
            if (stores > 0) ++trialsWithStores;
            if (confirmed.empty()) continue;

            const auto stored = StoredSerials(dir.Path());
            ASSERT_TRUE(stored.has_value());
            nextSerial = NextSerialAfter(nextSerial, *stored);
            ExpectConfirmedKept(confirmed, *stored);
            ExpectWordBookInStep(dir.Path());
            // The surviving history still takes new lookups without a box.
            FakeWindow window;
            AddToHistory(window, dir.Path(), WordOf(nextSerial), ResultOf(nextSerial),
                         ContextOf(nextSerial));
            EXPECT_TRUE(window.messages.empty());
            confirmed[WordOf(nextSerial)] = nextSerial;
            ++nextSerial;
        }
    }
    // The kills must land in the middle of the work, not before it started.
    EXPECT_GT(trialsWithStores, kGroups * kTrialsPerGroup / 2);
}

// The child of the removal test: stores as StoreForever does, but every
// fourth serial removes its word from the popup instead ("X"), reporting
// the removal's start and its end as (kind, serial) pairs.
enum ReportKind : int32_t { kStored, kRemoving, kRemoved };
struct Report {
    int32_t kind;
    int32_t serial;
};

[[noreturn]] void StoreAndRemoveForever(const std::string& appDir, int32_t first, int reportFd) {
    FakeWindow window;
    auto report = [reportFd](ReportKind kind, int32_t serial) {
        const Report r{kind, serial};
        if (::write(reportFd, &r, sizeof r) != sizeof r) ::_exit(3);
    };
    for (int32_t serial = first;; ++serial) {
        if (serial % 4 == 3) {
            report(kRemoving, serial);
            window.word = WordOf(serial);
            Walk(window, appDir, HistoryMove::RemoveEntry);
            report(kRemoved, serial);
            continue;
        }
        AddToHistory(window, appDir, WordOf(serial), ResultOf(serial), ContextOf(serial));
        if (!window.messages.empty()) ::_exit(4);  // no reset once the history exists
        report(kStored, serial);
    }
}

TEST(HistoryKill, RemovalsKeepTheWordBookInStepThroughKills) {
    constexpr int kTrials = 60;
    std::mt19937 random(20260131);
    // Kills spread over the time of a few dozen stores and removals on this
    // build (a sanitized one is several times slower), never less than 30 ms.
    int operationMicros = 0;
    {
        TempFolder probe;
        FakeWindow window;
        const auto start = std::chrono::steady_clock::now();
        for (int32_t serial = 0; serial < 8; ++serial) {
            AddToHistory(window, probe.Path(), WordOf(serial), ResultOf(serial), ContextOf(serial));
            window.word = WordOf(serial);
            Walk(window, probe.Path(), HistoryMove::RemoveEntry);
        }
        operationMicros = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count() /
                                           16);
    }
    std::uniform_int_distribution<int> delayMicros(0, std::max(30000, 60 * operationMicros));
    TempFolder dir;
    {
        // Start from a history, so that the child never meets a missing file.
        FakeWindow window;
        for (int32_t serial = 0; serial < kWordCount; ++serial)
            AddToHistory(window, dir.Path(), WordOf(serial), ResultOf(serial), ContextOf(serial));
    }
    std::map<std::string, int32_t> confirmed;  // word -> newest serial stored and not removed since
    for (int32_t serial = 0; serial < kWordCount; ++serial) confirmed[WordOf(serial)] = serial;
    int32_t nextSerial = kWordCount;
    int removals = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int reports =
            RunThenKill(std::chrono::microseconds(delayMicros(random)),
                        [&](int fd) { StoreAndRemoveForever(dir.Path(), nextSerial, fd); });
        ASSERT_GE(reports, 0);
        Report report;
        while (::read(reports, &report, sizeof report) == sizeof report) {
            // A removal that started may or may not have happened.
            if (report.kind == kRemoving) confirmed.erase(WordOf(report.serial));
            if (report.kind == kRemoved) ++removals;
            if (report.kind == kStored) confirmed[WordOf(report.serial)] = report.serial;
            nextSerial = std::max(nextSerial, report.serial + 1);
        }
        ::close(reports);
        nextSerial += 1;

        const auto stored = StoredSerials(dir.Path());
        ASSERT_TRUE(stored.has_value());
        nextSerial = NextSerialAfter(nextSerial, *stored);
        ExpectConfirmedKept(confirmed, *stored);
        ExpectWordBookInStep(dir.Path());
    }
    EXPECT_GT(removals, kTrials / 2);  // the kills must land among removals, too
}

}  // namespace
}  // namespace yomitor::history
