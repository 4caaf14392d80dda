// A long run of lookups from real text, each stored in the history, in one
// process: no file handle is left open beyond the dictionaries' kept
// handles, memory stays flat after the first tenth, and (in the sanitized
// build) LeakSanitizer finds nothing at exit.
// The normal build makes 20,000 lookups; YOMITOR_LOAD_LOOKUPS sets another
// number (100000 for the full run).
#include <dirent.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "lookup/LookupDriver.h"
#include "storage/ConnectionPool.h"
#include "tests/faults/FaultSupport.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace yomitor::faults {
namespace {

using support::MakeDictionary;
using support::TempFolder;

// The words of the licence texts on this machine, lower case, in order.
std::vector<std::string> RealWords() {
    std::vector<std::string> words;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/usr/share/common-licenses", error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string word;
        for (char c; in.get(c);) {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
    return words;
}

int OpenFileHandles() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int Lookups() {
    const char* set = std::getenv("YOMITOR_LOAD_LOOKUPS");
    return set && std::atoi(set) > 0 ? std::atoi(set) : 20000;
}

TEST(Load, LookupsWithHistoryLeaveNoHandleAndFlatMemory) {
    const std::vector<std::string> words = RealWords();
    if (words.size() < 1000) GTEST_SKIP() << "no licence texts in /usr/share/common-licenses";

    // A small dictionary of every fourth distinct word, with a few forms,
    // so that lookups hit, miss and go through the inflection search.
    // In memory where the machine has it: the disk's flushes at every
    // commit would make the run long without telling anything here.
    std::error_code error;
    TempFolder app(std::filesystem::is_directory("/dev/shm", error) &&
                           ::access("/dev/shm", W_OK) == 0
                       ? "/dev/shm"
                       : "");
    std::vector<support::DictionaryRow> ej, ee;
    int n = 0;
    for (const std::string& word : std::set<std::string>(words.begin(), words.end())) {
        if (n++ % 4 != 0) continue;
        ej.push_back({word, word + " の意味 " + std::to_string(n)});
        ee.push_back({word, "the meaning of " + word});
        if (n % 3 == 0) ej.push_back({word + " of", "熟語 " + word});
    }
    MakeDictionary(app / "qmtDICEJ", ej);
    MakeDictionary(app / "qmtDICEE", ee);

    const int lookups = Lookups();
    const int handlesBefore = OpenFileHandles();
    const long rssStart = ResidentKilobytes();
    long rssWarm = 0;
    history::testing::FakeWindow window;
    std::set<std::string> found;
    for (int i = 0; i < lookups; ++i) {
        if (i == lookups / 10) rssWarm = ResidentKilobytes();
        const std::string& word = words[i % words.size()];
        const std::string result =
            lookup::LookUpWord(word, app / "qmtDICEJ", app / "qmtDICEE", i % 7 == 0, i % 5 == 0);
        if (result.empty()) continue;
        history::AddToHistory(window, app.Path(), word, result);
        found.insert(word);
    }
    const long rssEnd = ResidentKilobytes();
    // Between lookups each dictionary stays open through one kept handle
    // (one file each); nothing else stays open.
    const size_t kept = storage::PooledConnectionCount();
    const int handlesKept = OpenFileHandles();
    storage::ReleasePooledConnections();
    const int handlesAfter = OpenFileHandles();
    std::printf(
        "load: %d lookups, %zu words found; RSS start %ld kB, after warm-up %ld kB, end %ld kB; "
        "file handles before %d, after %d\n",
        lookups, found.size(), rssStart, rssWarm, rssEnd, handlesBefore, handlesAfter);

    EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;
    EXPECT_LE(kept, 2u);
    EXPECT_EQ(handlesKept, handlesBefore + static_cast<int>(kept));
    EXPECT_EQ(handlesAfter, handlesBefore);
    EXPECT_GT(found.size(), 100u);
    EXPECT_EQ(history::testing::ReadRows(app.Path()).size(), found.size());
    EXPECT_EQ(DatabaseState(history::HistoryPath(app.Path())), "sound");
    // The sanitizer holds freed memory in its quarantine, so resident memory
    // says nothing about leaks there; LeakSanitizer does at exit.
    if (!kSanitized) {
        EXPECT_LT(rssEnd - rssWarm, 8 * 1024) << "kB grown after warm-up";
    }
}

}  // namespace
}  // namespace yomitor::faults
